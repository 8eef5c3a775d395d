/*
 * Affine matrices and mesh editing, joined where meshes are combined. Each combined entry has its
 * vertices moved by its matrix, appended to one shared list, and its indices shifted to match. The
 * result is built apart and replaces the mesh's contents at the end.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Transform.h"

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vec3 t) {
  Matrix4x4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::LocalToWorld(const Transform& t) {
  // Columns are the images of the unit axes; the translation is the image of the origin.
  Vec3 o = t.TransformPoint(Vec3::zero());
  // Taking off the origin's image leaves only the linear part; otherwise the translation would be
  // counted in every column.
  Vec3 x = t.TransformPoint(Vec3::right()) - o;
  Vec3 y = t.TransformPoint(Vec3::up()) - o;
  Vec3 z = t.TransformPoint(Vec3::forward()) - o;
  Matrix4x4 r;
  r.m[0][0] = x.x;
  r.m[1][0] = x.y;
  r.m[2][0] = x.z;
  r.m[0][1] = y.x;
  r.m[1][1] = y.y;
  r.m[2][1] = y.z;
  r.m[0][2] = z.x;
  r.m[1][2] = z.y;
  r.m[2][2] = z.z;
  r.m[0][3] = o.x;
  r.m[1][3] = o.y;
  r.m[2][3] = o.z;
  return r;
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// For points as columns, a * b applies b first, then a.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

void Mesh::SetIndices(std::vector<int> indices, int submesh) {
  if (submesh < 0) return;
  // Growing leaves the slots between empty: index 2 on a mesh with one submesh gives three, the
  // middle one without indices.
  if (submesh >= subMeshCount()) SetSubMeshCount(submesh + 1);
  submeshes_[submesh] = std::move(indices);
}

void Mesh::Clear() {
  vertices.clear();
  submeshes_.clear();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
  std::vector<Vec3> outVertices;
  std::vector<std::vector<int>> outSubmeshes;
  if (mergeSubMeshes) outSubmeshes.emplace_back();
  for (const auto& entry : combine) {
    if (!entry.mesh || entry.subMeshIndex < 0 || entry.subMeshIndex >= entry.mesh->subMeshCount()) continue;
    // Indices count from the entry's own first vertex: after a mesh of 4 vertices, its index 2
    // becomes 6. The whole vertex list is appended, even if the chosen submesh uses only part of
    // it.
    const int base = static_cast<int>(outVertices.size());
    for (const Vec3& v : entry.mesh->vertices)
      outVertices.push_back(useMatrices ? entry.transform.MultiplyPoint3x4(v) : v);
    if (!mergeSubMeshes) outSubmeshes.emplace_back();
    for (int i : entry.mesh->GetIndices(entry.subMeshIndex)) outSubmeshes.back().push_back(base + i);
  }
  // Assigned last, so this mesh may itself be one of the entries.
  vertices = std::move(outVertices);
  submeshes_ = std::move(outSubmeshes);
}

}  // namespace engine
