// Authoring operations on splines: the track editor's edits (keys added, split, cut, deleted, moved,
// aligned and straightened), even sampling, inserting keys with their channel values, and the road
// strip tessellated from a spline for its collider. Every edit keeps the points, one handle mode per
// key and one value per key in every channel consistent; refused edits log a warning and change
// nothing. Points are edited in the spline's local space.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "simulation/track/spline.h"

namespace dravik {

// Parameters splitting start..end into numSteps pieces of about equal chord length; at most
// numSteps + 1 of them. The walk runs in double with a step no finer than float resolution allows,
// so it ends on any length.
std::vector<float> GetEvenlySpacedPoints(const Spline& spline, int numSteps, float start, float end, int accuracy);

// Inserts keys (each: incoming handle, key, outgoing handle, in local space) after key `keyIndex`.
// Every channel gets one value per new key: from `values` when it names the channel, otherwise the
// value of the key the piece was inserted at, so channels always keep one value per key.
struct SplinePieceChannel {
  std::string name;
  std::vector<float> values;
};
void InsertKeysAfter(Spline& spline, int keyIndex, const std::vector<Vec3>& handlesAndKeys,
                     const std::vector<SplinePieceChannel>& values = {});

// The road strip of a spline in world space: two vertices per sample across the "Width" channel,
// banked by "Tilt", four samples a metre; triangles wound for the physics (front faces up).
// The sample parameters go to `samples` when given (two vertices each, in order).
MeshShape TessellateRoad(const Spline& spline, float widthScale = 1, std::vector<float>* samples = nullptr);

namespace SplineEdit {

enum class Axis : int { Undefined = 0, X = 1, Y = 2, Z = 3 };
enum class KeyAlignment : int { PreviousKey = 0, NextKey = 1 };

// Keeps the other handle of index's key in line with the one at index (or, for the key itself, the
// outgoing handle with the incoming one) by the key's mode. The first and last keys are left alone.
void EnforceMode(Spline& spline, int index);
// Moves a point; a key carries its handles along. Then enforces the key's mode.
void SetControlPoint(Spline& spline, int index, Vec3 point);
void SetControlPointMode(Spline& spline, int index, ControlPointMode mode);
// Every point, or the listed ones, by delta; nothing for a delta under 0.03 m.
void Translate(Spline& spline, Vec3 delta);
void TranslatePoints(Spline& spline, const std::vector<int>& indices, Vec3 delta);
// Handles of a key one unit either side along the spline's direction there.
void ResetTangents(Spline& spline, int keyIndex);
// Turns a key's handles onto the line from the previous key, or towards the next one.
void AlignTo(Spline& spline, int keyIndex, KeyAlignment alignment);

// One straight segment of `length` along `direction`, both keys mirrored.
void CreateInitial(Spline& spline, Vec3 direction, float length);
// The same for a track's centre line, with the track channels.
void CreateInitialTrack(Spline& spline, Vec3 direction, float length);
// Appends a segment that carries on the last one's direction.
void AddCurve(Spline& spline);
// Splits the segment that starts at key `selectedPoint` at its middle.
void AddCurve(Spline& spline, int selectedPoint);
// Removes a key with its handles, its mode and its channel values; a spline keeps at least one segment.
void DeleteCurve(Spline& spline, int selectedPoint);
// Duplicates (or removes) the channel values of the key at a point index; false for a handle's index.
bool AddMetadata(Spline& spline, int pointIndex);
bool DeleteMetadata(Spline& spline, int pointIndex);
// Puts a new key on the spline at t, outside the first segment and clear of other keys and their
// handles; false, with the reason logged, when refused.
bool CutTool(Spline& spline, float t);
// Adds each track channel the spline lacks, one value per key at the channel's minimum.
void InsertMissingMetadata(Spline& spline);
void FlattenToXAxis(Spline& spline);
// Lays a run of selected keys on one straight horizontal line from the first of them, keeping their
// heights, spacing and handle shapes; the rest of the spline follows the last selected key.
bool StraightenPoints(Spline& spline, std::vector<int> selectedPoints);

// The keys (every third point), in order.
std::vector<Vec3> ExtremePoints(const Spline& spline);
// The first key closer than threshold to point (the ignored axis zeroed on both); -1 with a warning.
int IndexOfExtremePoint(const Spline& spline, Vec3 point, float threshold, Axis ignoreAxis = Axis::Undefined);
// The largest distance along an axis between a key and the first key.
float LengthAlongAxis(const Spline& spline, Axis axis);

}  // namespace SplineEdit
}  // namespace dravik
