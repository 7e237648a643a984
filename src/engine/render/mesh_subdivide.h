// Refining a mesh for painting and shaping: every triangle split into smaller ones, with the new
// vertices interpolated from the old and shared between the triangles of an edge.
#pragma once

namespace dravik {

class Mesh;

namespace MeshHelper {

// Splits each triangle into about level² smaller ones: by three while the level divides by 3 (nine
// triangles), then by two while it is even (four); a level left above 3 is rounded up so that it
// factors. Nothing below level 2. Interpolates positions, normals, colours, tangents and both texture
// coordinate sets; a skinned mesh is left as it is. Calls Changed().
void Subdivide(Mesh& mesh, int level);

}  // namespace MeshHelper
}  // namespace dravik
