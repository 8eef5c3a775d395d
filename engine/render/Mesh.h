#pragma once
// Meshes as vertex positions and index lists per submesh, mesh filters, and mesh combination.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

// An affine 4x4 matrix (rows of 4); points are multiplied as columns.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(Vec3 t);
  // The object's local-to-world matrix, from its transform and its parents.
  static Matrix4x4 LocalToWorld(const Transform& t);
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Matrix4x4 operator*(const Matrix4x4& o) const;
  bool operator==(const Matrix4x4&) const = default;
};

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : name_(std::move(name)) {}
  static std::shared_ptr<Mesh> Create(std::string name = {}) { return std::make_shared<Mesh>(std::move(name)); }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  std::vector<Vec3> vertices;
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count) { submeshes_.resize(count < 0 ? 0 : count); }
  const std::vector<int>& GetIndices(int submesh) const { return submeshes_.at(submesh); }
  void SetIndices(std::vector<int> indices, int submesh);
  void Clear();

  struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform;
  };
  // Replaces this mesh by the given submeshes: one submesh in all (merge) or one per entry; with
  // matrices every entry's vertices are moved by its transform. Entries without a mesh or with a
  // submesh index out of range are skipped.
  void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true, bool useMatrices = true);

 private:
  std::string name_;
  std::vector<std::vector<int>> submeshes_;
};

using MeshPtr = std::shared_ptr<Mesh>;
using CombineInstance = Mesh::CombineInstance;

class MeshFilter : public Component {
 public:
  MeshPtr sharedMesh;
  const MeshPtr& mesh() const { return sharedMesh; }
  void SetMesh(MeshPtr m) { sharedMesh = std::move(m); }
};

}  // namespace engine
