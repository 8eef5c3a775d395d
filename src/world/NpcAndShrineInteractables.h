#pragma once
// The people of the city and the floors' shrines, portals and quest objects.
//
// Quest givers show a mark over their head and on the minimap while they offer a quest or wait
// for one, and open the quest window; shopkeepers open the shop tab. The five one-use objects
// (buff shrine, fire shrine, blood portal, bookstand, altar) ignore every use once activated; the
// four quest objects are shown at level start only while their quest is started.
#include <string>

#include "engine/ui/RectTransform.h"
#include "types/CustomItemType.h"
#include "types/CustomSellingItemType.h"
#include "types/QuestId.h"
#include "types/QuestNPC.h"
#include "types/ShrineBuffType.h"
#include "world/AbstractInteractable.h"

namespace game {

struct Quest;
struct QuestEventArgs;

// A character the hero talks to. The HUD's buttons decide when it is offered, so neither kind
// asks IsInteractable when used.
class NPCInteractable : public AbstractInteractable {
 public:
  NPCInteractable() { newCellType = CellType::NPC; }
};

// A quest giver.
class QuestNPCInteractable : public NPCInteractable {
 public:
  static constexpr float MARK_BOB_HALF_PERIOD_SECONDS = 1.2f;
  static constexpr float MARK_BOB_AMPLITUDE = 12.0f;

  QuestNPC npc = QuestNPC::NONE;
  // The open quest currently offered; NONE when none.
  QuestId questId = QuestId::NONE;
  engine::Ref<engine::SceneObject> newQuestMark, finishMark;
  engine::Ref<engine::SceneObject> newMinimapMark, finishMinimapMark;
  engine::Ref<engine::ui::RectTransform> newQuestMarkTransform, finishMarkTransform;
  float newQuestMarkBaseY = 0.0f, finishMarkBaseY = 0.0f;

  // Its quest is available, finished, or started and finished by talking.
  bool CanTalk() const;
  void RefreshQuest();
  void ShowNewQuestMark();
  void ShowFinishQuestMark();
  void HideQuestMarks();
  void OnQuestUpdated(Quest* sender, const QuestEventArgs& args);
  void Interact() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  engine::Ref<engine::Component> subscribedGame_, subscribedQuests_;
};

// A shopkeeper; the scrolls-and-other shop sells for gems.
class ShopNPCInteractable : public NPCInteractable {
 public:
  CustomSellingItemType shopType = CustomSellingItemType::NONE;
  void Interact() override;
};

// A level object used once: the first use starts its activation routine, which waits
// `waitBeforeEffect`, shows the object's effect, waits `waitAfterEffect` and finishes; every
// later use is ignored.
class OneUseInteractable : public AbstractInteractable {
 public:
  float waitBeforeEffect = 1.0f;
  float waitAfterEffect = 3.0f;

 protected:
  explicit OneUseInteractable(CellType cellType) { newCellType = cellType; }
  // Logs the use; unless already activated: the open sound, the start triggers, the use in
  // progress and the activation routine started, bound to the object.
  void InteractOnce();
  // Without waits or effects of its own the use finishes at once.
  virtual engine::Routine ActivationRoutine();
};

// Blesses the hero for the rest of the level.
class ShrineInteractable : public OneUseInteractable {
 public:
  ShrineInteractable() : OneUseInteractable(CellType::SHRINE_BUFF) {
    waitBeforeEffect = 0.0f;
    waitAfterEffect = 1.0f;
  }
  engine::Ref<engine::SceneObject> effectTemplate;  // the visual placed on the hero
  engine::Ref<engine::SceneObject> buffObject;      // hidden when used
  bool randomBuff = true;
  ShrineBuffType buffType = ShrineBuffType::DAMAGE;
  engine::Ref<engine::SceneObject> minimapShrine, minimapShrineUsed;

  void Interact() override;
  void ActivationFinished() override;
  // On NORMAL four floors fix the blessing; elsewhere one of the four is drawn.
  ShrineBuffType GetRandomShrineBuff() const;
  void ApplyBuff();

 protected:
  void Start() override;
  engine::Routine ActivationRoutine() override;
};

// Turns the empty orb into the orb of living flame.
class FireShrineInteractable : public OneUseInteractable {
 public:
  FireShrineInteractable() : OneUseInteractable(CellType::FIRE_SHRINE) {}
  engine::Ref<engine::SceneObject> explosionTemplate;
  engine::Ref<engine::Transform> explosionSpawnTransform;
  engine::Ref<engine::SceneObject> fireOrbObject;

  void Interact() override;
  void ActivationFinished() override;

 protected:
  void Start() override;
  engine::Routine ActivationRoutine() override;
};

// Takes the dragon heart and opens the level's exits.
class BloodPortalInteractable : public OneUseInteractable {
 public:
  BloodPortalInteractable() : OneUseInteractable(CellType::BLOOD_PORTAL) {}
  engine::Ref<engine::SceneObject> explosionTemplate;
  engine::Ref<engine::Transform> explosionSpawnTransform;
  engine::Ref<engine::SceneObject> portalPlane;

  void Interact() override;
  void ActivationFinished() override;

 protected:
  void Start() override;
  engine::Routine ActivationRoutine() override;
};

// A quest object that hands over its quest item at once (its waits are not used).
class QuestItemStandInteractable : public OneUseInteractable {
 public:
  void Interact() override;
  void ActivationFinished() override;

 protected:
  QuestItemStandInteractable(CellType cellType, QuestId quest, CustomItemType item)
      : OneUseInteractable(cellType), quest_(quest), item_(item) {}
  void Start() override;
  virtual engine::SceneObject* ItemObject() const = 0;
  virtual engine::Ref<engine::SceneObject>& ItemRef() = 0;  // a tile's copy takes its own
  virtual bool MayUse() const { return true; }

 private:
  QuestId quest_;
  CustomItemType item_;
};

class DwarvenChronicleInteractable : public QuestItemStandInteractable {
 public:
  DwarvenChronicleInteractable()
      : QuestItemStandInteractable(CellType::DWARVEN_CHRONICLE_BOOKSTAND, QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE,
                                   CustomItemType::QUEST_DWARVEN_CHRONICLE) {}
  engine::Ref<engine::SceneObject> dwarvenChronicle;  // the book

 protected:
  // A copy of a template takes its own book first.
  void Start() override;
  engine::SceneObject* ItemObject() const override { return dwarvenChronicle.Get(); }
  engine::Ref<engine::SceneObject>& ItemRef() override { return dwarvenChronicle; }
};

class CupOfBloodAltarInteractable : public QuestItemStandInteractable {
 public:
  CupOfBloodAltarInteractable()
      : QuestItemStandInteractable(CellType::CUP_OF_BLOOD_ALTAR, QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION,
                                   CustomItemType::QUEST_CUP_OF_BLOOD) {}
  engine::Ref<engine::SceneObject> cupOfBlood;

 protected:
  engine::SceneObject* ItemObject() const override { return cupOfBlood.Get(); }
  engine::Ref<engine::SceneObject>& ItemRef() override { return cupOfBlood; }
  // Only while its quest is started.
  bool MayUse() const override;
};

}  // namespace game
