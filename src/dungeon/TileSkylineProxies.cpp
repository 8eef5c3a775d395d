/*
 * Finds props that rise above the walls of roofless tiles, copies their meshes and swaps the
 * copies in when the originals go inactive. BuildSkylineProxies runs the tests of
 * TileSkylineProxies over the created tiles and stores one record per tile that has candidates.
 * UpdateSkylineProxies then switches the record roots as the hero changes tile, and the single
 * copies as their originals come and go; a copy shows only while both switches are on. The ring
 * holds pointers into skylineRecords, so that vector must not grow or move while the ring is
 * filled.
 */
#include "dungeon/TileSkylineProxies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Display.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Stands for "no height", since 0 would be a possible height; it compares false with everything,
// so callers have to test it with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every object of the hierarchy, inactive ones included, depth first.
void Walk(engine::Transform* t, const std::function<void(engine::Transform&)>& visit) {
  if (!t) return;
  visit(*t);
  for (engine::Transform* child : t->children()) Walk(child, visit);
}

// The highest y of the union of the renderers' bounds in the hierarchy; false without renderer.
bool TopOfRenderers(engine::Transform* t, float& top) {
  bool any = false;
  // Stays at minus infinity when no renderer is found, so the result is usable only after a true
  // return.
  top = -std::numeric_limits<float>::infinity();
  Walk(t, [&](engine::Transform& o) {
    for (engine::Renderer* r : o.sceneObject().GetComponents<engine::Renderer>()) {
      top = std::max(top, r->bounds.max().y);
      any = true;
    }
  });
  return any;
}

}  // namespace

engine::Transform* TileSkylineProxies::FindGroup(const TileInfo* tile, const std::string& groupName) {
  if (!tile) return nullptr;
  // A set pivot reference decides alone, even when it has no such group; the lookups by name below
  // serve tiles without that reference.
  if (const engine::SceneObject* pivot = tile->pivot.Get()) return pivot->transform().Find(groupName);
  if (engine::Transform* pivot = tile->transform().Find("Pivot"))
    if (engine::Transform* group = pivot->Find(groupName)) return group;
  return tile->transform().Find(groupName);
}

float TileSkylineProxies::GetWallHeight(const TileInfo* tile) {
  engine::Transform* walls = FindGroup(tile, "Walls");
  if (!walls) return kNaN;
  std::vector<float> tops;
  for (engine::Transform* child : walls->children()) {
    float top;
    if (TopOfRenderers(child, top)) tops.push_back(top);
  }
  if (tops.empty()) return kNaN;
  std::sort(tops.begin(), tops.end());
  const std::size_t n = tops.size();
  // The median keeps one odd piece from setting the height: tops of 3, 3 and 9 give 3, where the
  // mean would be 5. With an even count the two middle tops are averaged, so 3 and 4 give 3.5.
  const float median = n % 2 == 1 ? tops[n / 2] : (tops[n / 2 - 1] + tops[n / 2]) * 0.5f;
  return median - tile->transform().position().y;
}

bool TileSkylineProxies::IsOpenSkyTile(const TileInfo* tile) {
  engine::Transform* roof = FindGroup(tile, "Roof");
  if (!roof) return true;
  for (engine::Transform* child : roof->children()) {
    if (!child->sceneObject().activeSelf()) continue;
    bool covered = false;
    // Walk cannot be used here because it also enters inactive objects. An inactive object ends
    // its whole branch, so a roof piece that is switched off does not cover the tile.
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& o) {
      if (!o.sceneObject().activeSelf() || covered) return;
      for (engine::Renderer* r : o.sceneObject().GetComponents<engine::Renderer>())
        if (r->enabled()) covered = true;
      for (engine::Transform* c : o.children()) visit(*c);
    };
    visit(*child);
    if (covered) return false;
  }
  return true;
}

// A list of what a prop may carry: any other component type, or a null, rules the prop out.
// Colliders and the last two types are tolerated although BuildProxy does not copy them.
bool TileSkylineProxies::IsAllowedComponent(const engine::Component* c) {
  if (!c) return false;
  return dynamic_cast<const engine::Transform*>(c) || dynamic_cast<const engine::MeshFilter*>(c) ||
         dynamic_cast<const engine::MeshRenderer*>(c) || dynamic_cast<const engine::LODGroup*>(c) ||
         dynamic_cast<const engine::Collider*>(c) || dynamic_cast<const RandomRotateOnStart*>(c) ||
         dynamic_cast<const IgnoreThemeSwitch*>(c);
}

bool TileSkylineProxies::IsProxyCandidate(engine::Transform* prop, float wallTopWorldY) {
  if (!prop) return false;
  float top;
  if (!TopOfRenderers(prop, top)) return false;
  // Written as a negated "greater than" so that a not-a-number wall top also rejects the prop.
  if (!(top > wallTopWorldY + CustomConstants::TILE_SKYLINE_MIN_OVERHANG)) return false;
  bool allowed = true, drawable = false;
  int lodGroups = 0;
  Walk(prop, [&](engine::Transform& o) {
    for (const auto& c : o.sceneObject().components()) {
      if (!IsAllowedComponent(c.get())) allowed = false;
      if (dynamic_cast<const engine::LODGroup*>(c.get())) ++lodGroups;
    }
    const auto* filter = o.sceneObject().GetComponent<engine::MeshFilter>();
    if (o.sceneObject().GetComponent<engine::MeshRenderer>() && filter && filter->sharedMesh) drawable = true;
  });
  // More than one LOD group is refused because BuildProxy mirrors just the first one it meets.
  return allowed && lodGroups <= 1 && drawable;
}

engine::Vec3 TileSkylineProxies::DivideScale(engine::Vec3 a, engine::Vec3 b) {
  // A zero divisor leaves the component as it is instead of producing infinity. A world scale of 6
  // under a parent scaled by 2 gives a local 3.
  return {b.x != 0.0f ? a.x / b.x : a.x, b.y != 0.0f ? a.y / b.y : a.y, b.z != 0.0f ? a.z / b.z : a.z};
}

void TileSkylineProxies::CopyWorldTransform(const engine::Transform& from, engine::Transform& to) {
  to.SetPosition(from.position());
  to.SetRotation(from.rotation());
  const engine::Transform* parent = to.parent();
  // The local scale is worked out from the present parent, so the object must be parented before
  // this call.
  to.SetLocalScale(parent ? DivideScale(from.lossyScale(), parent->lossyScale()) : from.lossyScale());
}

// Expresses src as seen from space. The result is right only if dst hangs under an object that
// stands for space, as the copies in BuildProxy do.
void TileSkylineProxies::SetRelativeTransform(const engine::Transform& src, const engine::Transform& space,
                                              engine::Transform& dst) {
  dst.SetLocalPosition(space.InverseTransformPoint(src.position()));
  dst.SetLocalRotation(space.rotation().Inverse() * src.rotation());
  dst.SetLocalScale(DivideScale(src.lossyScale(), space.lossyScale()));
}

bool TileSkylineProxies::ActiveWithin(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent()) {
    if (!t->sceneObject().activeSelf()) return false;
    // Tested after the active flag, so root's own state counts but nothing above it does. A prop
    // can therefore be judged even while its tile is switched off.
    if (t == root) return true;
  }
  return true;
}

engine::SceneObject* TileSkylineProxies::BuildProxy(engine::Transform* prop, engine::Transform* parent) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& proxy = rt.CreateObject(prop->sceneObject().GetName() + "_Skyline");
  proxy.transform().SetParent(parent, false);
  CopyWorldTransform(*prop, proxy.transform());

  engine::LODGroup* lod = nullptr;
  Walk(prop, [&](engine::Transform& o) {
    if (!lod) lod = o.sceneObject().GetComponent<engine::LODGroup>();
  });
  engine::Transform* lodObject = lod ? &lod->transform() : nullptr;
  engine::SceneObject* holder = nullptr;
  // A LOD group on a child gets its own holder with the same relative placement, because the size
  // and reference point copied below are measured in that object's space.
  if (lodObject && lodObject != prop) {
    holder = &rt.CreateObject(lodObject->sceneObject().GetName());
    holder->SetLayer(lodObject->sceneObject().layer());
    holder->transform().SetParent(&proxy.transform(), false);
    SetRelativeTransform(*lodObject, *prop, holder->transform());
  }

  std::map<const engine::Renderer*, engine::Renderer*> copies;
  Walk(prop, [&](engine::Transform& o) {
    auto* source = o.sceneObject().GetComponent<engine::MeshRenderer>();
    const auto* filter = o.sceneObject().GetComponent<engine::MeshFilter>();
    // The same mesh test as in IsProxyCandidate, plus activity up to the prop: a part switched off
    // inside the prop must not appear in the copy.
    if (!source || !filter || !filter->sharedMesh || !ActiveWithin(&o, prop)) return;
    engine::SceneObject& copy = rt.CreateObject(o.sceneObject().GetName());
    copy.SetLayer(o.sceneObject().layer());
    const bool underHolder = holder && o.IsChildOf(*lodObject);
    copy.transform().SetParent(underHolder ? &holder->transform() : &proxy.transform(), false);
    // The copies are laid out flat, without the objects in between, so each one takes its whole
    // offset from the prop or from the LOD object.
    SetRelativeTransform(o, underHolder ? *lodObject : *prop, copy.transform());
    copy.AddComponent<engine::MeshFilter>().sharedMesh = filter->sharedMesh;
    auto& r = copy.AddComponent<engine::MeshRenderer>();
    r.sharedMaterials = source->sharedMaterials;
    r.shadowCastingMode =
        CustomConstants::TILE_SKYLINE_SHADOWS ? source->shadowCastingMode : engine::ShadowCastingMode::Off;
    r.receiveShadows = source->receiveShadows;
    r.lightmapIndex = source->lightmapIndex;
    r.lightmapScaleOffset = source->lightmapScaleOffset;
    r.lightProbeUsage = source->lightProbeUsage;
    r.reflectionProbeUsage = source->reflectionProbeUsage;
    r.renderingLayerMask = source->renderingLayerMask;
    r.bounds = source->bounds;
    r.SetEnabled(source->enabled());
    // Remembered so that the LOD levels below can be pointed at the copies instead of the source
    // renderers.
    copies[source] = &r;
  });

  if (lod) {
    engine::SceneObject& owner = holder ? *holder : proxy;
    auto& group = owner.AddComponent<engine::LODGroup>();
    std::vector<engine::LOD> levels;
    for (const engine::LOD& level : lod->GetLODs()) {
      engine::LOD mirrored{level.screenRelativeTransitionHeight, level.fadeTransitionWidth, {}};
      // A renderer that was not copied drops out of its level, but the level itself stays, which
      // keeps the number of levels and their transition heights.
      for (const auto& ref : level.renderers)
        if (auto it = copies.find(ref.Get()); ref && it != copies.end()) mirrored.renderers.emplace_back(it->second);
      levels.push_back(std::move(mirrored));
    }
    group.SetLODs(std::move(levels));
    group.fadeMode = lod->fadeMode;
    group.animateCrossFading = lod->animateCrossFading;
    group.size = lod->size;
    group.localReferencePoint = lod->localReferencePoint;
    group.SetEnabled(lod->enabled() && ActiveWithin(lodObject, prop));
  }
  return &proxy;
}

bool TileSkylineProxies::TilesShareSide(const TileInfo* a, const TileInfo* b) {
  if (!a || !b || a == b) return false;
  // Negative values are overlap, positive ones a gap. Tiles at x 0 to 10 and 10 to 20, both with z
  // 0 to 10, give 0 and -10 and share a side; tiles touching at a corner give 0 and 0 and do not.
  const float ox = std::max(a->startPosition.x, b->startPosition.x) - std::min(a->endPosition.x, b->endPosition.x);
  const float oz = std::max(a->startPosition.z, b->startPosition.z) - std::min(a->endPosition.z, b->endPosition.z);
  return (std::fabs(ox) <= 0.5f && oz < -0.5f) || (ox < -0.5f && std::fabs(oz) <= 0.5f);
}

// ---- The factory's records ----

bool DungeonTileFactory::IsSkylineAllowed() {
  return CustomConstants::TILE_SKYLINE_PROXIES &&
         engine::QualitySettings::Current().globalTextureMipmapLimit <
             CustomConstants::TILE_SKYLINE_OFF_AT_TEXTURE_MIPMAP_LIMIT;
}

void DungeonTileFactory::HideSkylineRecord(TileSkylineProxies::TileRecord& record) {
  // The pairs keep their shown flags, so the copies are still in step with them when the root
  // comes back on.
  record.rootActive = false;
  if (engine::SceneObject* root = record.root.Get()) root->SetActive(false);
}

void DungeonTileFactory::BuildSkylineProxies() {
  // Existing records end the call, which keeps the copies from being built twice and the ring's
  // pointers valid.
  if (!disableTileEnabled || !IsSkylineAllowed() || createdTiles.empty() || !engine::IsAlive(createdTiles.front()) ||
      !skylineRecords.empty())
    return;
  try {
    for (TileInfo* tile : createdTiles) {
      if (!engine::IsAlive(tile) || !tile->disableAllowed || tile->activationChunkGroups.empty() ||
          !TileSkylineProxies::IsOpenSkyTile(tile))
        continue;
      const float wall = TileSkylineProxies::GetWallHeight(tile);
      if (std::isnan(wall)) continue;
      const float wallTop = wall + tile->transform().position().y;
      TileSkylineProxies::TileRecord record;
      record.tile = tile;
      for (const auto& groupRef : tile->activationChunkGroups) {
        engine::SceneObject* group = groupRef.Get();
        if (!group || group->GetName() != "Props") continue;
        for (engine::Transform* prop : group->transform().children()) {
          if (!prop->sceneObject().activeSelf() || !TileSkylineProxies::IsProxyCandidate(prop, wallTop)) continue;
          // Container and root are made on the first candidate, so tiles without one add no
          // objects to the scene.
          if (!record.root) {
            if (!skylineContainer) {
              skylineContainer = &engine::Runtime::Current().CreateObject("SkylineProxies");
              skylineContainer->transform().SetParent(createdTiles.front()->transform().parent(), false);
            }
            engine::SceneObject& root =
                engine::Runtime::Current().CreateObject("Skyline_" + std::to_string(tile->tileNumber));
            root.transform().SetParent(&skylineContainer->transform(), false);
            root.SetActive(false);
            record.root = &root;
          }
          engine::SceneObject* proxy = TileSkylineProxies::BuildProxy(prop, &record.root->transform());
          proxy->SetActive(false);
          record.pairs.push_back({&prop->sceneObject(), proxy, false});
        }
      }
      if (!record.pairs.empty()) skylineRecords.push_back(std::move(record));
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Building the skyline proxies failed: ") + e.what());
  }
}

void DungeonTileFactory::UpdateSkylineProxies() {
  if (skylineRecords.empty()) return;
  PlayerCharacter* hero = FindPlayer();
  TileInfo* current = hero ? hero->currentTile.Get() : nullptr;
  if (IsSkylineAllowed()) {
    // Without a current tile the last ring stays as it is until the hero stands on a tile again.
    if (!current) return;
    if (current != skylineRingTile.Get()) {
      skylineRingTile = current;
      skylineRing.clear();
      for (auto& record : skylineRecords)
        if (record.tile.Get() == current || TileSkylineProxies::TilesShareSide(record.tile.Get(), current))
          skylineRing.push_back(&record);
      for (auto& record : skylineRecords)
        if (record.rootActive && std::find(skylineRing.begin(), skylineRing.end(), &record) == skylineRing.end())
          HideSkylineRecord(record);
      for (auto* record : skylineRing)
        if (!record->rootActive) {
          record->rootActive = true;
          if (engine::SceneObject* root = record->root.Get()) root->SetActive(true);
        }
    }
    for (auto* record : skylineRing)
      for (auto& pair : record->pairs) {
        engine::SceneObject* proxy = pair.proxy.Get();
        if (!proxy) continue;
        const engine::SceneObject* original = pair.original.Get();
        // A destroyed original gives false, so its copy is hidden rather than left standing.
        const bool show = original && !original->activeInHierarchy();
        if (show == pair.shown) continue;
        pair.shown = show;
        // The original may have been turned or moved since the copy was built, so its placement is
        // taken again before the copy appears.
        if (show) TileSkylineProxies::CopyWorldTransform(original->transform(), proxy->transform());
        proxy->SetActive(show);
      }
    return;
  }
  // Runs once after the setting goes off; clearing the ring tile makes the next allowed update
  // build the ring afresh.
  if (skylineRingTile || !skylineRing.empty()) {
    for (auto& record : skylineRecords) HideSkylineRecord(record);
    skylineRing.clear();
    skylineRingTile = nullptr;
  }
}

}  // namespace game
