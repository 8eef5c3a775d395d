/*
 * Runs what happens when the hero uses a city character or a one-time level object. A quest giver
 * listens to quest and save events, caches its open quest in questId through RefreshQuest, and its
 * marks, CanTalk and Interact work from that. One-time objects go from Interact, which checks
 * their conditions, to InteractOnce, which starts the virtual ActivationRoutine; that ends in
 * ActivationFinished, where rewards, item exchanges or messages follow. The helpers at the top do
 * nothing, or report nothing found, when a manager, the hero or his equipment is absent.
 */
#include "world/NpcAndShrineInteractables.h"

#include <cmath>

#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

Quest* QuestOf(QuestId id) {
  QuestManager* manager = QuestManager::InstanceIfSet();
  return manager ? manager->GetQuest(id) : nullptr;
}

void ShowLootTab() {
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->ShowLootTab();
}

void GiveQuestItem(PlayerCharacter* hero, CustomItemType type) {
  // The item is generated only once there is equipment to receive it.
  if (PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr)
    equipment->AddLoot(CustomItemGenerator::GenerateQuestItem(type));
}

bool HeroHolds(PlayerCharacter* hero, CustomItemType type) {
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->HasItemType(type);
}

// Removes one item of the type: from the inventory first, else from the loot list.
void TakeOne(PlayerCharacter* hero, CustomItemType type) {
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  if (!equipment) return;
  if (auto item = equipment->GetInventoryItemByType(type)) equipment->RemoveItemFromInventory(item);
  else if (auto loot = equipment->GetLootItemByType(type)) equipment->RemoveItemFromLoot(loot, true);
}

void ReloadQuestObject(QuestId quest, CustomItemType dropped, engine::SceneObject* object) {
  if (QuestManager* manager = QuestManager::InstanceIfSet()) manager->ReloadQuestOnStart(quest, dropped, object);
}

void SetMark(const engine::Ref<engine::SceneObject>& mark, bool shown) { CustomUtils::SetActive(mark.Get(), shown); }

}  // namespace

// ---- Quest giver ----

bool QuestNPCInteractable::CanTalk() const {
  // Relies on the questId that RefreshQuest last stored, but reads the quest's state afresh. A
  // started quest that is not finished by talking gives nothing to talk about.
  if (questId == QuestId::NONE) return false;
  const Quest* quest = QuestOf(questId);
  if (!quest) return false;
  return quest->IsAvailable() || quest->IsFinished() || (quest->IsStarted() && quest->finishByInteraction);
}

void QuestNPCInteractable::Awake() {
  if (!newQuestMarkTransform && newQuestMark) newQuestMarkTransform = newQuestMark->GetComponent<engine::ui::RectTransform>();
  if (!finishMarkTransform && finishMark) finishMarkTransform = finishMark->GetComponent<engine::ui::RectTransform>();
  // The resting heights must be read before Update first moves the marks, or the bob would be
  // centred on a displaced position.
  if (const auto* rect = newQuestMarkTransform.Get()) newQuestMarkBaseY = rect->anchoredPosition().y;
  if (const auto* rect = finishMarkTransform.Get()) finishMarkBaseY = rect->anchoredPosition().y;
  Subscribe();
}

void QuestNPCInteractable::Start() {
  Init();
  // Awake has already tried this; the second call picks up a manager that did not exist then.
  Subscribe();
}

void QuestNPCInteractable::Subscribe() {
  auto refresh = [this](Quest* sender, const QuestEventArgs& args) { OnQuestUpdated(sender, args); };
  if (GameManager* game = GameManager::InstanceIfSet()) {
    // Removing this owner first makes Subscribe repeatable: however often it runs, one handler per
    // event remains.
    game->onSaveGame.RemoveOwner(this);
    game->onSaveGame.Add([this](GameManager&) { RefreshQuest(); }, this);
    // Remembered so that Unsubscribe detaches from the manager that was actually joined, even if
    // another instance has taken its place.
    subscribedGame_ = game;
  }
  if (QuestManager* quests = QuestManager::InstanceIfSet()) {
    for (auto* event : {&quests->OnQuestUpdated, &quests->OnQuestCompleted, &quests->OnQuestStarted,
                        &quests->OnQuestFailed}) {
      event->RemoveOwner(this);
      event->Add(refresh, this);
    }
    subscribedQuests_ = quests;
  }
}

// The handlers capture this object, so they have to be gone before it is destroyed. A reference
// that is null casts to null and is skipped.
void QuestNPCInteractable::Unsubscribe() {
  if (auto* game = dynamic_cast<GameManager*>(subscribedGame_.Get())) game->onSaveGame.RemoveOwner(this);
  if (auto* quests = dynamic_cast<QuestManager*>(subscribedQuests_.Get()))
    for (auto* event : {&quests->OnQuestUpdated, &quests->OnQuestCompleted, &quests->OnQuestStarted,
                        &quests->OnQuestFailed})
      event->RemoveOwner(this);
}

void QuestNPCInteractable::OnDestroy() { Unsubscribe(); }

void QuestNPCInteractable::OnEnable() { RefreshQuest(); }

// The sender is ignored because a change in any quest can alter which one this character has open.
void QuestNPCInteractable::OnQuestUpdated(Quest*, const QuestEventArgs&) { RefreshQuest(); }

void QuestNPCInteractable::RefreshQuest() {
  QuestManager* quests = QuestManager::InstanceIfSet();
  const Quest* quest = quests ? quests->GetNPCOpenQuest(npc) : nullptr;
  questId = quest ? quest->id : QuestId::NONE;
  // Finishing is tested before offering. A started quest that must be finished elsewhere keeps its
  // questId but shows no mark, as it matches neither test.
  if (quest && (quest->IsFinished() || (quest->IsStarted() && quest->finishByInteraction))) ShowFinishQuestMark();
  else if (quest && quest->IsAvailable()) ShowNewQuestMark();
  else HideQuestMarks();
}

void QuestNPCInteractable::ShowNewQuestMark() {
  SetMark(newQuestMark, true);
  SetMark(newMinimapMark, true);
  SetMark(finishMark, false);
  SetMark(finishMinimapMark, false);
}

void QuestNPCInteractable::ShowFinishQuestMark() {
  SetMark(newQuestMark, false);
  SetMark(newMinimapMark, false);
  SetMark(finishMark, true);
  SetMark(finishMinimapMark, true);
}

void QuestNPCInteractable::HideQuestMarks() {
  for (const auto* mark : {&newQuestMark, &newMinimapMark, &finishMark, &finishMinimapMark}) SetMark(*mark, false);
}

void QuestNPCInteractable::Update() {
  // With no time passing, as in a pause, the mark stays where it is.
  if (!CustomConstants::QUEST_NPC_MARKER_BOB_ENABLED || engine::Time::deltaTime() == 0.0f) return;
  engine::ui::RectTransform* rect = nullptr;
  float baseY = 0.0f;
  if (newQuestMark && newQuestMark->activeSelf()) {
    rect = newQuestMarkTransform.Get();
    baseY = newQuestMarkBaseY;
  } else if (finishMark && finishMark->activeSelf()) {
    rect = finishMarkTransform.Get();
    baseY = finishMarkBaseY;
  }
  if (!rect) return;
  // A smoothed triangle: up and down once every 2.4 s, 12 either side of the rest.
  const float u = std::fmod(engine::Time::time() / MARK_BOB_HALF_PERIOD_SECONDS, 2.0f);
  // Here u runs from 0 to 2 and w rises to 1 and falls back. At 0 s the mark is 12 below its rest,
  // at 0.6 s w and s are both 0.5 and it is at rest, and at 1.2 s it is 12 above.
  const float w = 1.0f - std::fabs(u - 1.0f);
  // This curve is flat at 0 and 1, so the mark slows into each turn instead of bouncing sharply.
  const float s = 3.0f * w * w - 2.0f * w * w * w;
  // Computed from the stored base and not from the current height, so errors cannot add up over
  // time.
  rect->SetAnchoredPosition({rect->anchoredPosition().x, baseY + 2.0f * MARK_BOB_AMPLITUDE * s - MARK_BOB_AMPLITUDE});
}

void QuestNPCInteractable::Interact() {
  if (questId == QuestId::NONE) return;
  if (Quest* quest = QuestOf(questId); quest && quest->IsStarted() && quest->finishByInteraction) {
    // Talking is itself the last step of such a quest, so it is completed before the window opens
    // and the window finds it finished. The marks need no refresh, since RefreshQuest shows the
    // finish mark for both states.
    quest->state = QuestState::FINISHED;
    quest->currentProgress = quest->endProgress;
  }
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowQuestWindow(questId, npc);
}

// ---- Shopkeeper ----

void ShopNPCInteractable::Interact() {
  if (TipManager* tips = TipManager::InstanceIfSet()) {
    tips->CompleteTip(TipId::CITY__VISIT_SHOPS);
    if (shopType == CustomSellingItemType::ACCESSORY_OR_POTION_ITEM || shopType == CustomSellingItemType::SCROLLS_OTHER)
      tips->HideElixirTipIfShowing();
  }
  GuiManager* gui = GuiManager::InstanceIfSet();
  if (!gui) return;
  // Both values are set before the tab is shown. showGemPrice is written on every visit, so a gem
  // shop's setting does not carry over to the next shop.
  gui->shopItemTypeToShow = shopType;
  gui->showGemPrice = shopType == CustomSellingItemType::SCROLLS_OTHER;
  if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->ShowShopTab();
}

// ---- One-use objects ----

void OneUseInteractable::InteractOnce() {
  engine::Log::Info("Interact");
  if (activated) return;
  PlayAtTransform(openSound);
  FireTriggers(activationStartedTriggers);
  // Marked before the routine starts, because a routine without waits may reach ActivationFinished
  // straight away.
  interactionInProgress = true;
  platform::Scheduler::RunBound(ActivationRoutine(), sceneObject());
}

engine::Routine OneUseInteractable::ActivationRoutine() {
  // The call is virtual, so the bookstand and altar reach their own finish through this routine.
  ActivationFinished();
  // With no wait in the body, this statement is what makes the function a coroutine.
  co_return;
}

// ---- Buff shrine ----

void ShrineInteractable::Start() {
  SetMark(minimapShrine, true);
  SetMark(minimapShrineUsed, false);
  Init();
  // Drawn once at start, replacing any buffType set beforehand; the blessing is therefore settled
  // before the hero uses the shrine.
  if (randomBuff) buffType = GetRandomShrineBuff();
}

ShrineBuffType ShrineInteractable::GetRandomShrineBuff() const {
  if (LevelManager::IsInstanceSet() && LevelManager::Instance().currentDifficulty == Difficulty::NORMAL) {
    switch (LevelManager::Instance().currentFloor) {
      case DungeonFloor::MINES_2: return ShrineBuffType::CRITICAL_CHANCE;
      case DungeonFloor::HALLS_1: return ShrineBuffType::ENERGY;
      case DungeonFloor::HALLS_2: return ShrineBuffType::DAMAGE;
      case DungeonFloor::HALLS_3: return ShrineBuffType::CRITICAL_CHANCE;
      // Other floors leave the switch and get a random draw, as do other difficulties and a scene
      // without a level manager.
      default: break;
    }
  }
  // The drawn number becomes the enum value directly, so reordering ShrineBuffType changes what a
  // draw means.
  return static_cast<ShrineBuffType>(Probability::RandomFromRange(0, 3));
}

void ShrineInteractable::Interact() {
  if (IsInteractable()) InteractOnce();
}

engine::Routine ShrineInteractable::ActivationRoutine() {
  Player();  // the hero who used the shrine is blessed
  co_await platform::Scheduler::WaitForSeconds(waitBeforeEffect);
  // The hero is looked up again after the wait, since he may no longer be there.
  if (PlayerCharacter* hero = Player(); hero && effectTemplate) {
    // Parented to the hero so that it follows him.
    engine::SceneObject& effect = engine::Instantiate(*effectTemplate.Get(), &hero->transform());
    effect.transform().SetPosition(hero->transform().position());
  }
  CustomUtils::Deactivate(buffObject.Get());
  // The blessing starts before the second wait; only the message in ActivationFinished comes after
  // it.
  ApplyBuff();
  SetMark(minimapShrine, false);
  SetMark(minimapShrineUsed, true);
  co_await platform::Scheduler::WaitForSeconds(waitAfterEffect);
  ActivationFinished();
}

void ShrineInteractable::ApplyBuff() {
  PlayerCharacter* hero = Player();
  if (!hero) return;
  // No time limit: the blessing lasts until the effect system removes it (the level's end).
  std::shared_ptr<CustomEffect> effect;
  switch (buffType) {
    case ShrineBuffType::DAMAGE: effect = std::make_shared<DamageBuff>(hero, 100, -1.0f); break;
    case ShrineBuffType::CRITICAL_CHANCE: effect = std::make_shared<CriticalChanceBuff>(hero, 50, -1.0f); break;
    case ShrineBuffType::HEALTH: effect = std::make_shared<HealthBuff>(hero, 50, -1.0f); break;
    case ShrineBuffType::ENERGY: effect = std::make_shared<EnergyBuff>(hero, 100, -1.0f); break;
  }
  // The pointer stays null if buffType matches none of the cases, and then nothing is applied.
  if (effect) effect->ApplyEffect();
}

void ShrineInteractable::ActivationFinished() {
  AbstractInteractable::ActivationFinished();
  GuiManager* gui = GuiManager::InstanceIfSet();
  InfoPanelScript* panel = gui ? gui->infoPanel.Get() : nullptr;
  if (Player() && panel)
    panel->ShowMessage(EnumUtils::GetShrineBuffTranslation(buffType), InfoPanelMessageDuration::LONG,
                       InfoPanelMessagePriority::NORMAL, false);
}

// ---- Fire shrine ----

void FireShrineInteractable::Start() {
  // The object's own parts must be taken before ReloadQuestObject below, which would otherwise be
  // handed the orb this copy was made with.
  CustomUtils::TakeOwnPart(sceneObject(), fireOrbObject);
  CustomUtils::TakeOwnPart(sceneObject(), explosionSpawnTransform);
  Init();
  ReloadQuestObject(QuestId::QUEST_13_ACT4_LIVING_FLAME, CustomItemType::NONE, fireOrbObject.Get());
}

void FireShrineInteractable::Interact() {
  // Without the empty orb the use is ignored silently, unlike at the blood portal, which tells the
  // hero what is needed.
  if (IsInteractable() && HeroHolds(Player(), CustomItemType::QUEST_ORB_EMPTY)) InteractOnce();
}

engine::Routine FireShrineInteractable::ActivationRoutine() {
  co_await platform::Scheduler::WaitForSeconds(waitBeforeEffect);
  // A missing template or spawn point costs only the visual; the waits and the exchange still
  // follow.
  if (explosionTemplate && explosionSpawnTransform)
    engine::Instantiate(*explosionTemplate.Get(), explosionSpawnTransform.Get());
  co_await platform::Scheduler::WaitForSeconds(waitAfterEffect);
  ActivationFinished();
}

void FireShrineInteractable::ActivationFinished() {
  AbstractInteractable::ActivationFinished();
  CustomUtils::Deactivate(fireOrbObject.Get());
  // The exchange takes place here, after both waits (1 s and 3 s by default), and not at the
  // moment of use.
  TakeOne(Player(), CustomItemType::QUEST_ORB_EMPTY);
  GiveQuestItem(Player(), CustomItemType::QUEST_ORB_LIVING_FLAME);
  ShowLootTab();
}

// ---- Blood portal ----

void BloodPortalInteractable::Start() {
  CustomUtils::TakeOwnPart(sceneObject(), portalPlane);
  CustomUtils::TakeOwnPart(sceneObject(), explosionSpawnTransform);
  Init();
  ReloadQuestObject(QuestId::QUEST_17_ACT5_BLOOD_PORTAL, CustomItemType::QUEST_DRAGON_HEART, portalPlane.Get());
}

void BloodPortalInteractable::Interact() {
  if (!IsInteractable()) return;
  // Tested after IsInteractable, so a portal that cannot be used shows no message about the key.
  // The heart's translated name is passed as the message's argument.
  if (!HeroHolds(Player(), CustomItemType::QUEST_DRAGON_HEART)) {
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowMessage("main__info_panel__locked", InfoPanelMessageDuration::NORMAL,
                                         InfoPanelMessagePriority::NORMAL,
                                         TextArgs{TomeLocalization::GetTranslationText("item__type__key_dragon_heart")});
    return;
  }
  InteractOnce();
}

engine::Routine BloodPortalInteractable::ActivationRoutine() {
  co_await platform::Scheduler::WaitForSeconds(waitBeforeEffect);
  if (explosionTemplate && explosionSpawnTransform) {
    engine::Transform* at = explosionSpawnTransform.Get();
    engine::SceneObject& explosion = engine::Instantiate(*explosionTemplate.Get(), at);
    // Once detached, the explosion is unaffected when parts of the portal are hidden or moved.
    explosion.transform().SetParent(nullptr);
  } else {
    // Only logged: the routine carries on, so the exits still open and the hero is not stuck for
    // want of an effect.
    engine::Log::Error("Blood portal without its explosion template or spawn point");
  }
  co_await platform::Scheduler::WaitForSeconds(waitAfterEffect);
  ActivationFinished();
}

void BloodPortalInteractable::ActivationFinished() {
  AbstractInteractable::ActivationFinished();
  CustomUtils::Deactivate(portalPlane.Get());
  TakeOne(Player(), CustomItemType::QUEST_DRAGON_HEART);
  // Opening the exits is the portal's real result; it needs a level manager that has a level
  // loaded.
  if (LevelManager::IsInstanceSet())
    if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->OpenExitInteractables();
}

// ---- Bookstand and altar ----

void QuestItemStandInteractable::Start() {
  // ItemRef yields the derived class's own field by reference, so the change made here is what
  // ItemObject returns two lines on.
  CustomUtils::TakeOwnPart(sceneObject(), ItemRef());
  Init();
  ReloadQuestObject(quest_, CustomItemType::NONE, ItemObject());
}

void QuestItemStandInteractable::Interact() {
  // MayUse is the derived object's extra condition: the altar overrides it, the bookstand keeps
  // the default of true.
  if (MayUse() && IsInteractable()) InteractOnce();
}

void QuestItemStandInteractable::ActivationFinished() {
  AbstractInteractable::ActivationFinished();
  CustomUtils::Deactivate(ItemObject());
  // The loot list advances the quest (and may open the exits) when the item arrives.
  GiveQuestItem(Player(), item_);
  // Shown last, so the new item is already in the list when the tab opens.
  ShowLootTab();
}

void DwarvenChronicleInteractable::Start() {
  CustomUtils::TakeOwnPart(sceneObject(), dwarvenChronicle);
  QuestItemStandInteractable::Start();
}

bool CupOfBloodAltarInteractable::MayUse() const {
  const Quest* quest = QuestOf(QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION);
  // An offered or already finished quest does not count, nor does a quest that cannot be found.
  return quest && quest->IsStarted();
}

}  // namespace game
