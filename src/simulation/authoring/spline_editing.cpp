#include "simulation/authoring/spline_editing.h"

#include <algorithm>
#include <cmath>

#include "simulation/track/spline_object.h"

namespace dravik {

namespace {
// The finest parameter step a float t still resolves near 1.
constexpr double MIN_PARAMETER_STEP = 1e-7;

bool RoughlyEqual(float a, float b) { return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-9f); }
}  // namespace

std::vector<float> GetEvenlySpacedPoints(const Spline& spline, int numSteps, float start, float end, int accuracy) {
  std::vector<float> out;
  if (numSteps <= 0 || Clamp01(end) < Clamp01(start)) return out;
  float length = spline.CalculateSegmentDistance(start, end, std::max(50 * numSteps, 100));
  if (!(length > 0)) return out;
  double piece = double(length) / numSteps;
  // Accuracy is capped at 4000 samples a call: finer walks buy nothing at float resolution.
  accuracy = std::clamp(accuracy, 1, std::max(1, 4000 / numSteps));
  double step = (double(end) - start) / (double(numSteps) * accuracy);
  // A step below float resolution would never move the point: the walk would not end.
  step = std::max(step, MIN_PARAMETER_STEP);
  out.push_back(start);
  Vec3 last = spline.GetPoint(start);
  for (double t = start + step;; t += step) {
    bool done = t >= 1 || t >= double(end);
    Vec3 p = spline.GetPoint(static_cast<float>(std::min(t, 1.0)));
    if (done || Magnitude(p - last) >= piece) {
      out.push_back(static_cast<float>(std::min(t, 1.0)));
      last = p;
    }
    if (done || static_cast<int>(out.size()) > numSteps) break;
  }
  out.erase(std::unique(out.begin(), out.end(), RoughlyEqual), out.end());
  return out;
}

void InsertKeysAfter(Spline& spline, int keyIndex, const std::vector<Vec3>& piece, const std::vector<SplinePieceChannel>& values) {
  int keys = spline.CurveCount() + 1;
  if (keyIndex < 0 || keyIndex >= keys || piece.empty() || piece.size() % 3 != 0) return;
  size_t added = piece.size() / 3;
  auto& pts = spline.MutablePoints();
  if (keyIndex == keys - 1) {
    // Appended: the last key gets an outgoing handle mirroring its incoming one; the piece's final
    // outgoing handle has no segment to shape.
    Vec3 key = pts.back();
    Vec3 out = pts.size() >= 2 ? 2.0f * key - pts[pts.size() - 2] : key;
    pts.push_back(out);
    pts.insert(pts.end(), piece.begin(), piece.end() - 1);
  } else {
    // Between the key's outgoing handle and the next key's incoming one.
    pts.insert(pts.begin() + 3 * keyIndex + 2, piece.begin(), piece.end());
  }
  auto& modes = spline.MutableModes();
  modes.insert(modes.begin() + keyIndex + 1, added, modes.empty() ? ControlPointMode::Free : modes[static_cast<size_t>(keyIndex)]);
  for (auto& channel : spline.Channels()) {
    std::vector<float> fill;
    for (auto& v : values)
      if (v.name == channel.name) fill = v.values;
    float replaced = channel.values.empty() ? 0 : channel.values[std::min(static_cast<size_t>(keyIndex), channel.values.size() - 1)];
    fill.resize(added, replaced);
    size_t pos = std::min(static_cast<size_t>(keyIndex + 1), channel.values.size());
    channel.values.insert(channel.values.begin() + static_cast<long>(pos), fill.begin(), fill.end());
  }
  spline.RecalculateSplineDistance();
  spline.ClearApproxPoints();
}

MeshShape TessellateRoad(const Spline& spline, float widthScale, std::vector<float>* sampleOut) {
  MeshShape mesh;
  int n = spline.CurveCount();
  std::vector<float> samples;
  for (int c = 0; c < n; ++c) {
    float a = static_cast<float>(c) / n, b = static_cast<float>(c + 1) / n;
    float length = spline.CalculateSegmentDistance(a, b, 100);
    int pieces = static_cast<int>(std::floor(std::max(length * 4, 2.0f)));
    auto s = GetEvenlySpacedPoints(spline, pieces, a, b, std::max(100 * pieces, 100));
    if (s.size() < 2) continue;
    samples.insert(samples.end(), s.begin() + (samples.empty() ? 0 : 1), s.end());
  }
  for (float t : samples) {
    Vec3 p = spline.GetPoint(t);
    Vec3 d = spline.GetDirection(t);
    Quat r = AngleAxis(-spline.ChannelValue(TrackSpline::CHANNEL_TILT, t), d) * LookRotation(d, axis::UP);
    Vec3 h = r * Vec3{-spline.ChannelValue(TrackSpline::CHANNEL_WIDTH, t) * widthScale * 0.5f, 0, 0};
    mesh.vertices.push_back(p + h);
    mesh.vertices.push_back(p - h);
  }
  if (sampleOut) *sampleOut = samples;
  for (uint32_t k = 0; k + 3 < mesh.vertices.size(); k += 2)
    mesh.indices.insert(mesh.indices.end(), {k, k + 3, k + 1, k, k + 2, k + 3});
  return mesh;
}

}  // namespace dravik
