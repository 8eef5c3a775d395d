/*
 * Answers questions about one placed tile and changes its entrance type. SetEntranceType switches
 * the side markers, turns the pivot by GetRotation and stores the type, while GetEntrance and
 * IsPositionInTile read markers and corners without changing them. The fields are public and
 * filled from outside, so markers, corners and tile number have to be set before these methods
 * give useful results.
 */
#include "dungeon/TileInfo.h"

#include "dungeon/GeneratorUtils.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomUtils.h"
#include "world/CustomInteractable.h"

namespace game {

// Turning NWE by 270 degrees takes N to W, W to S and E to N, which is why NSW stands under 270.
float TileInfo::GetRotation(EntranceType type) {
  switch (type) {
    case EntranceType::S:
    case EntranceType::SW:
    case EntranceType::SEW: return 180.0f;
    case EntranceType::W:
    case EntranceType::NW:
    case EntranceType::NSW: return 270.0f;
    case EntranceType::E:
    case EntranceType::SE:
    case EntranceType::EW:
    case EntranceType::NSE: return 90.0f;
    default: return 0.0f;
  }
}

void TileInfo::SetEntranceType(EntranceType target, bool rotate) {
  // A repeated call with the stored type must not get past here, or the pivot would gain the turn
  // a second time.
  if (target != entranceType && rotate) {
    const engine::Ref<TileEntrance>* sides[] = {&northEntrance, &southEntrance, &westEntrance, &eastEntrance};
    for (const auto* side : sides)
      if (TileEntrance* e = side->Get()) e->sceneObject().SetActive(false);
    for (CustomDirection d : GeneratorUtils::GetDirections(target)) {
      const engine::Ref<TileEntrance>& side = d == CustomDirection::N   ? northEntrance
                                              : d == CustomDirection::S ? southEntrance
                                              : d == CustomDirection::W ? westEntrance
                                                                        : eastEntrance;
      if (TileEntrance* e = side.Get()) e->sceneObject().SetActive(true);
    }
    if (engine::SceneObject* p = pivot.Get()) {
      engine::Vec3 euler = p->transform().localEulerAngles();
      euler.y += GetRotation(target);
      p->transform().SetLocalEulerAngles(euler);
    }
  }
  entranceType = target;
}

TileEntrance* TileInfo::GetEntrance(Orientation orientation) const {
  switch (orientation) {
    case Orientation::NORTH: return northEntrance.Get();
    case Orientation::EAST: return eastEntrance.Get();
    case Orientation::WEST: return westEntrance.Get();
    case Orientation::SOUTH: return southEntrance.Get();
    default: return nullptr;
  }
}

bool TileInfo::IsPositionInTile(engine::Vec3 position) const {
  // Only the position is rounded, not the corners: with an end corner at 15, an x of 15.4 is
  // inside and 15.6 is outside.
  const float x = CustomUtils::Round(position.x), z = CustomUtils::Round(position.z);
  return startPosition.x <= x && x <= endPosition.x && startPosition.z <= z && z <= endPosition.z;
}

void TileInfo::SetInteractables(std::vector<CustomInteractable*> list) {
  interactables = std::move(list);
  // Hands over the number as it is now, so tileNumber must be set first; null entries stay in the
  // list and are skipped.
  for (CustomInteractable* interactable : interactables)
    if (interactable) interactable->SetTileNumber(tileNumber);
}

std::string TileInfo::ToString() const {
  return "TileInfo[tileNumber=" + std::to_string(tileNumber) + ",tileType=" + GeneratorUtils::Name(tileType) +
         ", entranceType" + GeneratorUtils::Name(entranceType) + "] - pos(" + engine::ToStringInvariant(startPosition.x) +
         ", " + engine::ToStringInvariant(startPosition.y) + ", " + engine::ToStringInvariant(startPosition.z) + ")";
}

}  // namespace game
