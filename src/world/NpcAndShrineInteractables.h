#pragma once
// The people of the city and the floors' shrines, portals and quest objects that the HUD offers
// an interaction for. So far each carries its cell type and what the HUD asks of it; their
// dialogs, marks and effects join with their own features.
#include "types/CustomSellingItemType.h"
#include "types/QuestId.h"
#include "world/AbstractInteractable.h"

namespace game {

// A character the hero talks to.
class NPCInteractable : public AbstractInteractable {
 public:
  NPCInteractable() { newCellType = CellType::NPC; }
};

// A quest giver.
class QuestNPCInteractable : public NPCInteractable {
 public:
  // The open quest currently offered; NONE when none.
  QuestId questId = QuestId::NONE;
  // Its quest is available, finished, or started and finished by talking.
  bool CanTalk() const;
};

// A shopkeeper; the scrolls-and-other shop sells for gems.
class ShopNPCInteractable : public NPCInteractable {
 public:
  CustomSellingItemType shopType = CustomSellingItemType::NONE;
};

class BloodPortalInteractable : public AbstractInteractable {
 public:
  BloodPortalInteractable() { newCellType = CellType::BLOOD_PORTAL; }
};

// A shrine that grants a buff.
class ShrineInteractable : public AbstractInteractable {
 public:
  ShrineInteractable() { newCellType = CellType::SHRINE_BUFF; }
};

// The quest objects: each is offered only while its quest is started.
class FireShrineInteractable : public AbstractInteractable {
 public:
  FireShrineInteractable() { newCellType = CellType::FIRE_SHRINE; }
};

class DwarvenChronicleInteractable : public AbstractInteractable {
 public:
  DwarvenChronicleInteractable() { newCellType = CellType::DWARVEN_CHRONICLE_BOOKSTAND; }
};

class CupOfBloodAltarInteractable : public AbstractInteractable {
 public:
  CupOfBloodAltarInteractable() { newCellType = CellType::CUP_OF_BLOOD_ALTAR; }
};

}  // namespace game
