#include "foundation/MeshCombiner.h"

#include <vector>

#include "engine/render/Render.h"

namespace game {

void MeshCombiner::Awake() {
  engine::Runtime& rt = engine::Runtime::Current();
  // 1. The filters of this object and its active descendants.
  std::vector<engine::MeshFilter*> filters = sceneObject().GetComponentsInChildren<engine::MeshFilter>(false);

  // 2. Group every submesh of the usable parts by the name of its material.
  std::vector<engine::MaterialPtr> materials;
  std::vector<std::vector<engine::CombineInstance>> groups;
  for (engine::MeshFilter* filter : filters) {
    auto* meshRenderer = filter->GetComponent<engine::MeshRenderer>();
    const engine::MeshPtr& mesh = filter->sharedMesh;
    if (!meshRenderer || !mesh) continue;
    // A part whose renderer lacks a material for some submesh cannot be drawn right: left out.
    if (mesh->subMeshCount() != static_cast<int>(meshRenderer->sharedMaterials.size())) continue;
    const engine::Matrix4x4 toWorld = engine::Matrix4x4::LocalToWorld(filter->transform());
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
      const engine::MaterialPtr& material = meshRenderer->sharedMaterials[i];
      const std::string name = material ? material->name() : std::string();
      std::size_t slot = 0;
      while (slot < materials.size() && (materials[slot] ? materials[slot]->name() : std::string()) != name) ++slot;
      if (slot == materials.size()) {
        materials.push_back(material);
        groups.emplace_back();
      }
      groups[slot].push_back({mesh, i, toWorld});
    }
  }

  // 3. The combining object draws the result.
  auto* ownFilter = GetComponent<engine::MeshFilter>();
  if (!ownFilter) ownFilter = &sceneObject().AddComponent<engine::MeshFilter>();
  auto* ownRenderer = GetComponent<engine::MeshRenderer>();
  if (!ownRenderer) ownRenderer = &sceneObject().AddComponent<engine::MeshRenderer>();

  // 4. One mesh per material, in world coordinates.
  std::vector<engine::MeshPtr> perMaterial;
  for (auto& group : groups) {
    auto merged = engine::Mesh::Create();
    merged->CombineMeshes(group, true, true);
    perMaterial.push_back(merged);
  }
  // 5. Those meshes as the submeshes of one, without moving them again.
  std::vector<engine::CombineInstance> submeshes;
  for (auto& m : perMaterial) submeshes.push_back({m, 0, engine::Matrix4x4::identity()});
  auto combined = engine::Mesh::Create(sceneObject().GetName());
  combined->CombineMeshes(submeshes, false, false);
  ownFilter->sharedMesh = combined;
  for (auto& m : perMaterial) m->Clear();

  // 6. The materials in the order first seen.
  ownRenderer->SetMaterials(materials);

  // 7. Every collected part goes, also those left out of the mesh.
  std::vector<engine::Ref<engine::SceneObject>> parts;
  for (engine::MeshFilter* filter : filters) parts.emplace_back(&filter->sceneObject());
  for (auto& part : parts)
    if (engine::SceneObject* o = part.Get()) rt.DestroyImmediate(o);
}

}  // namespace game
