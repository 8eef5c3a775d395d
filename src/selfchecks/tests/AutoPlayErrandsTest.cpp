// The driver's errands through the screens, in the city the game loads for a hero that skipped
// the tutorial: it sells the loot it has no use for on the loot tab, walks to the shopkeeper,
// talks to it and buys the best healing potion its gold pays for on the shop tab, spends its stat
// points with the character tab's add buttons and its skill points on the skills tab. Every press is a key or a focused button's UI
// submit of the virtual source; one seed gives one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "items/CustomEquipment.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "stats/PlayerStats.h"
#include "types/ControlScheme.h"
#include "types/CustomSellingItemType.h"
#include "types/QuestState.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"

namespace {

using game::CharacterClass;
using ItemPtr = std::shared_ptr<game::CustomItem>;

constexpr float kFrame = game::testing::kAutoPlayFrame;
// The errands take a few hundred frames; the test's city leads nowhere past its gate.
constexpr int kFrames = 3000;

struct Outcome {
  std::string summary;
  std::int64_t goldBefore = 0, goldAfter = 0;
  std::int32_t healBefore = 0, healBought = 0;  // the best potion the hero had, and the bought one
  std::int32_t potionPrice = 0;
  bool soldItemGone = false;
  std::int32_t soldPrice = 0;
  std::int32_t pointsLeft = -1;
  std::int32_t skillPointsBefore = 0, skillPointsLeft = -1;
  int skillsInSlots = 0;  // learned active skills the HUD's slots hold
  int learnedOutsideSlots = 0;  // learned active skills no slot holds
  std::int32_t strength = 0, dexterity = 0, intelligence = 0, vitality = 0;  // base values gained
  int uiSubmits = 0;
  int questSubmits = 0;  // presses in the quest window, counted apart from the shop's and sheet's
  // The quest the first giver with something to say offered when the hero came, and its state
  // after the visit.
  game::QuestId firstOffered = game::QuestId::NONE;
  game::QuestState firstOfferedAfter = game::QuestState::UNAVAILABLE;
  bool reachedGate = false;
  game::QuestId leftToSay = game::QuestId::NONE;  // a giver's quest still on offer after the visit
  int forwardSteps = 0;  // taps of the grid's step forward
  bool stickHeld = false;  // the movement stick off its centre at some frame
};

// The quest of the first giver, in the order they stand, with something to say (none: NONE).
game::QuestId FirstOffered() {
  for (const game::QuestNPCInteractable* giver : engine::Runtime::Current().FindAll<game::QuestNPCInteractable>(false))
    if (giver->cell && giver->CanTalk()) return giver->questId;
  return game::QuestId::NONE;
}

std::int32_t BestHeal(const game::PlayerEquipment& gear) {
  std::int32_t best = 0;
  const auto note = [&](const ItemPtr& item) {
    if (auto* potion = dynamic_cast<const game::CustomPotion*>(item.get()); potion)
      best = std::max(best, potion->healAmount);
  };
  for (const auto& worn : gear.WornItems()) note(worn);
  for (const auto& item : gear.inventoryItems) note(item);
  return best;
}

struct Attributes {
  std::int32_t strength = 0, dexterity = 0, intelligence = 0, vitality = 0;
};

Attributes BaseAttributes(game::PlayerStats& s) {
  return {s.StrengthStat()->StatBaseValue(), s.DexterityStat()->StatBaseValue(), s.IntelligenceStat()->StatBaseValue(),
          s.VitalityStat()->StatBaseValue()};
}

// A sellable thing for a slot the hero fills already, stripped of what would make it worth wearing:
// from the armour or the weapon shop, so that the shop the driver visits keeps its own goods.
std::pair<ItemPtr, game::CustomSellingItemType> SpareItem(game::PlayerEquipment& gear) {
  for (const auto shop : {game::CustomSellingItemType::ARMOR_ITEM, game::CustomSellingItemType::WEAPON_OR_SHIELD_ITEM})
    for (const ItemPtr& item : gear.GetShopItems(shop)) {
      auto* e = dynamic_cast<game::CustomEquipment*>(item.get());
      if (!e || !item->IsSellable() || !gear.EquippedItem(e->slotType)) continue;
      if (auto* armor = dynamic_cast<game::CustomArmor*>(e)) armor->armor = armor->armorBonus = 0;
      if (auto* weapon = dynamic_cast<game::CustomWeapon*>(e))
        weapon->minDamage = weapon->maxDamage = weapon->bonusMinDamage = weapon->bonusMaxDamage = weapon->absorbAmount =
            weapon->absorbBonus = 0;
      e->strengthBonus = e->dexterityBonus = e->intelligenceBonus = e->vitalityBonus = 0;
      e->criticalChanceBonus = e->dodgeBonus = e->magicResistanceBonus = 0;
      return {item, shop};
    }
  return {nullptr, game::CustomSellingItemType::ARMOR_ITEM};
}

bool QuestWindowShown() {
  const game::GuiManager* gui = game::GuiManager::InstanceIfSet();
  const game::UIQuestWindow* window = gui ? gui->questWindow.Get() : nullptr;
  return window && window->sceneObject().activeInHierarchy();
}

bool GateDialogShown() {
  const game::GuiManager* gui = game::GuiManager::InstanceIfSet();
  const game::UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  const game::UIIngameMenu* menu = tabs ? tabs->gameMenu.Get() : nullptr;
  const engine::SceneObject* dialog = menu ? menu->entryCityDialog.Get() : nullptr;
  return dialog && dialog->activeInHierarchy();
}

// What a test adds to the hero once it stands in the city.
using Prepare = std::function<void(game::PlayerCharacter&)>;

// Under the control scheme given, or the game's default without.
Outcome Visit(CharacterClass cls, std::uint32_t seed, std::int64_t gold, std::int32_t points,
              const Prepare& prepare = {}, std::optional<game::ControlScheme> scheme = std::nullopt) {
  game::testing::AutoPlayTestGame game(seed);
  engine::Runtime& rt = game.rt;
  if (scheme) game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(*scheme));
  Outcome out;
  game::GameData& data = game::GameData::Instance();
  game::FillNewCharacterLoadFields(data, "Hero", cls, false, true);
  data.ClearPlayerData();
  ItemPtr spare;
  Attributes start;
  bool prepared = false;
  const auto step = [&] {
    game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
    if (!prepared && hero && hero->charLevelsFinished > 0) {
      // Once the skipped tutorial is made up for, what the hero brings to the city besides: gold,
      // a spare piece of armour in the loot, points.
      prepared = true;
      game::PlayerEquipment& gear = *hero->equipment;
      gear.money = gold;
      const auto [item, shop] = SpareItem(gear);
      spare = item;
      if (spare) {
        std::erase(gear.GetShopItems(shop), spare);
        gear.AddLoot(spare);
        out.soldPrice = spare->SellPrice();
      }
      out.goldBefore = gear.money;
      out.healBefore = BestHeal(gear);
      hero->Stats()->pointsToSpent = points;
      out.firstOffered = FirstOffered();
      if (prepare) prepare(*hero);
      out.skillPointsBefore = hero->skills->pointsToSpent;
      start = BaseAttributes(*hero->Stats());
    }
    // The errands' presses; those on the gate's dialog, which the test's city leads nowhere from,
    // are the driver's last stop and not counted.
    const bool atGate = GateDialogShown();
    out.reachedGate = out.reachedGate || atGate;
    if (game::AutoTestVirtualActions::GetButton(game::PlayerControls::ACTION_MOVE_FORWARD)) ++out.forwardSteps;
    for (const char* axis : {game::PlayerControls::ACTION_MOVE_HORIZONTAL, game::PlayerControls::ACTION_MOVE_VERTICAL})
      out.stickHeld = out.stickHeld || game::AutoTestVirtualActions::GetAxis(axis) != 0.0f;
    const bool atGiver = QuestWindowShown();
    rt.Step(kFrame);
    if (game::AutoTestVirtualActions::GetButtonDown(game::PlayerControls::ACTION_UI_SUBMIT) && !atGate)
      ++(atGiver ? out.questSubmits : out.uiSubmits);
  };
  const game::AutoPlayResult result = game::RunAutoPlay(rt, step, kFrames, [] { return false; }, {});
  out.summary = game::AutoPlaySummary(seed, result);
  if (game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter()) {
    game::PlayerEquipment& gear = *hero->equipment;
    out.goldAfter = gear.money;
    out.healBought = BestHeal(gear);
    // The bought potion heals more than the worn one: the driver puts it on.
    if (const auto* potion = dynamic_cast<const game::CustomPotion*>(gear.EquippedItem(game::CustomSlotType::POTION));
        potion && potion->healAmount == out.healBought && out.healBought > out.healBefore)
      out.potionPrice = potion->price;
    out.soldItemGone = spare && std::find(gear.lootedItems.begin(), gear.lootedItems.end(), spare) == gear.lootedItems.end();
    out.leftToSay = FirstOffered();
    if (game::QuestManager* quests = game::QuestManager::InstanceIfSet())
      if (const game::Quest* quest = quests->GetQuest(out.firstOffered)) out.firstOfferedAfter = quest->state;
    out.pointsLeft = hero->Stats()->pointsToSpent;
    out.skillPointsLeft = hero->skills->pointsToSpent;
    for (int slot = 1; slot <= 5; ++slot)
      if (const game::CustomSkill* skill = hero->skills->GetSelectedSkill(slot); skill && skill->IsLearned())
        ++out.skillsInSlots;
    for (const auto& ref : hero->skills->skills)
      if (const game::CustomSkill* skill = ref.Get(); skill && skill->active && skill->IsLearned() && skill->slot == -1) ++out.learnedOutsideSlots;
    const Attributes now = BaseAttributes(*hero->Stats());
    out.strength = now.strength - start.strength;
    out.dexterity = now.dexterity - start.dexterity;
    out.intelligence = now.intelligence - start.intelligence;
    out.vitality = now.vitality - start.vitality;
  }
  return out;
}

TEST(AutoPlayErrands, InTheCityTheLootIsSoldAPotionBoughtAndThePointsSpentThroughTheScreens) {
  const struct {
    CharacterClass cls;
    std::int32_t mainGain;  // of 6 points: two in three to the class's main attribute
    std::int32_t Outcome::*main;
  } cases[] = {{CharacterClass::WARDEN, 4, &Outcome::strength},
               {CharacterClass::RANGER, 4, &Outcome::dexterity},
               {CharacterClass::MAGE, 4, &Outcome::intelligence}};
#ifdef DUNGEON_SANITIZED
  const std::size_t played = 1;  // a visit takes seconds under the sanitizers
#else
  const std::size_t played = std::size(cases);
#endif
  for (std::size_t i = 0; i < played; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(game::ToString(c.cls));
    const Outcome out = Visit(c.cls, 1, 5000, 6);
    ASSERT_GT(out.soldPrice, 0) << "no spare item for the loot";
    EXPECT_TRUE(out.soldItemGone);
    EXPECT_GT(out.healBought, out.healBefore) << out.summary;
    EXPECT_GT(out.potionPrice, 0);
    // Gold: what the sale brought in, less the potion's full price (no discount, no gems).
    EXPECT_EQ(out.goldAfter, out.goldBefore + out.soldPrice - out.potionPrice);
    EXPECT_EQ(out.pointsLeft, 0);
    EXPECT_EQ(out.*c.main, c.mainGain);
    EXPECT_EQ(out.vitality, 2);
    // The level's skill point learnt a skill, which the tab put in a slot.
    ASSERT_GT(out.skillPointsBefore, 0);
    EXPECT_EQ(out.skillPointsLeft, 0);
    EXPECT_GE(out.skillsInSlots, 1);
    // Sell, buy, confirm and six add buttons at least (a row already described needs no press):
    // all pressed by the UI submit.
    EXPECT_GE(out.uiSubmits, 9);
  }
}

TEST(AutoPlayErrands, OnlyTheSalesGoldIsSpentWithoutGoldAndTheRunRepeats) {
  const Outcome poor = Visit(CharacterClass::WARDEN, 2, 0, 0);
  ASSERT_GT(poor.soldPrice, 0) << "no spare item for the loot";
  EXPECT_TRUE(poor.soldItemGone);
  EXPECT_EQ(poor.goldAfter, poor.soldPrice - poor.potionPrice);
  EXPECT_GE(poor.goldAfter, 0);
  const Outcome first = Visit(CharacterClass::MAGE, 3, 5000, 3);
  const Outcome second = Visit(CharacterClass::MAGE, 3, 5000, 3);
  EXPECT_EQ(first.summary, second.summary);
  EXPECT_EQ(first.goldAfter, second.goldAfter);
  EXPECT_EQ(first.healBought, second.healBought);
  EXPECT_EQ(first.uiSubmits, second.uiSubmits);
  EXPECT_EQ(first.questSubmits, second.questSubmits);
}

TEST(AutoPlayErrands, ALearnedSkillOutsideTheSlotsIsPlacedInAnEmptyOne) {
  bool learned = false;
  const Outcome out = Visit(CharacterClass::RANGER, 1, 0, 0, [&learned](game::PlayerCharacter& hero) {
    // Learnt away from the tab (an older save), so that no slot holds it.
    game::PlayerSkills& tree = *hero.skills;
    for (game::CustomSkill* skill : {tree.skill1_1.Get(), tree.skill1_2.Get(), tree.skill1_3.Get(), tree.skill1_4.Get()})
      if (!learned && skill && skill->active && skill->CanLearnSkill()) {
        skill->unlocked = true;
        tree.AddSkillPoint(skill);
        learned = skill->slot == -1;
      }
  });
  ASSERT_TRUE(learned);
  EXPECT_EQ(out.learnedOutsideSlots, 0);
  EXPECT_GE(out.skillsInSlots, 1);
}

TEST(AutoPlayErrands, AFullBagBuysNothing) {
  const Outcome out = Visit(CharacterClass::WARDEN, 1, 5000, 0, [](game::PlayerCharacter& hero) {
    game::PlayerEquipment& gear = *hero.equipment;
    // Filled with copies of a piece the hero would not put on, so that no opening of the sheet
    // comes between.
    const game::CustomEquipment* model = nullptr;
    for (const ItemPtr& item : gear.GetShopItems(game::CustomSellingItemType::WEAPON_OR_SHIELD_ITEM))
      if (const auto* e = dynamic_cast<const game::CustomEquipment*>(item.get());
          !model && e && !game::AutoPlayBetterGear(game::CustomEquipment(*e), gear.WornItems(), hero.characterClass))
        model = e;
    ASSERT_NE(model, nullptr);
    while (gear.GetEmptyInventorySlotCount() > 0) {
      auto copy = std::make_shared<game::CustomEquipment>(*model);
      copy->inventorySlot = game::CustomItem::SLOT_NOT_ASSIGNED;
      gear.AddItemToInventory(copy);
    }
  });
  EXPECT_EQ(out.potionPrice, 0);
  EXPECT_EQ(out.healBought, out.healBefore);
  EXPECT_EQ(out.goldAfter, out.goldBefore + out.soldPrice);
  // The loot's row and its sale, the level's skill point (its icon and plus); no press at a buy
  // the shop would refuse.
  EXPECT_LE(out.uiSubmits, 4);
}

// The givers' errand under each kind of scheme: the grid hero walks up to the giver by cell steps
// and quarter turns and talks to it facing it, the free hero by the stick; both take the quest
// offered, or hand in the one finished before they came, and then go on to the gate.
TEST(AutoPlayErrands, UnderEitherSchemeTheHeroTakesTheFirstGiversQuestAndHandsAFinishedOneIn) {
  const struct {
    const char* name;
    game::ControlScheme scheme;
    bool finishedBefore;  // the offered quest taken and finished before the hero comes
    game::QuestState after;
  } cases[] = {{"grid, offered", game::ControlScheme::BUTTONS_STRAFING_BOTTOM, false, game::QuestState::STARTED},
               {"grid, finished", game::ControlScheme::BUTTONS_STRAFING_BOTTOM, true, game::QuestState::COMPLETED},
               {"free, offered", game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, false, game::QuestState::STARTED},
               {"free, finished", game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true, game::QuestState::COMPLETED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::QuestId finished = game::QuestId::NONE;
    const auto finish = [&](game::PlayerCharacter&) {
      game::Quest* quest = game::QuestManager::Instance().GetQuest(FirstOffered());
      ASSERT_NE(quest, nullptr);
      ASSERT_TRUE(quest->StartQuest());
      ASSERT_TRUE(quest->FinishQuest());
      finished = quest->id;
    };
    const Outcome out =
        Visit(CharacterClass::WARDEN, 1, 0, 0, c.finishedBefore ? Prepare(finish) : Prepare{}, c.scheme);
    ASSERT_NE(out.firstOffered, game::QuestId::NONE) << "no giver offers a quest";
    if (c.finishedBefore) {
      EXPECT_EQ(finished, out.firstOffered);
    }
    EXPECT_EQ(out.firstOfferedAfter, c.after) << out.summary;
    // Every giver with something to say was talked to before the gate.
    EXPECT_EQ(out.leftToSay, game::QuestId::NONE);
    // The window's confirm at least, pressed by the UI submit; then the way down.
    EXPECT_GE(out.questSubmits, 1);
    EXPECT_TRUE(out.reachedGate) << out.summary;
    // Each walks its own way: cell steps on the grid, the stick held under scheme eight.
    const bool grid = c.scheme != game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    EXPECT_EQ(out.stickHeld, !grid);
    EXPECT_EQ(out.forwardSteps > 0, grid);
  }
}

// The shop's errands walked by cell steps: the spare piece sold on the loot tab, the shopkeeper
// talked to facing it, the potion bought at its full price.
TEST(AutoPlayErrands, UnderTheGridSchemeTheLootIsSoldAndAPotionBoughtFromTheShopkeeperFaced) {
  const Outcome out = Visit(CharacterClass::MAGE, 1, 5000, 0, {}, game::ControlScheme::BUTTONS_STRAFING_BOTTOM);
  ASSERT_GT(out.soldPrice, 0) << "no spare item for the loot";
  EXPECT_TRUE(out.soldItemGone);
  EXPECT_GT(out.healBought, out.healBefore) << out.summary;
  EXPECT_GT(out.potionPrice, 0);
  EXPECT_EQ(out.goldAfter, out.goldBefore + out.soldPrice - out.potionPrice);
  EXPECT_FALSE(out.stickHeld);
  EXPECT_TRUE(out.reachedGate) << out.summary;
}

}  // namespace
