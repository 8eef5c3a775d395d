// The interface owner's own rules: its start-up (hit-effect pickers, the HUD scale, the
// hit-direction layer), the touch hints, the cursors, the look-ups, the store's spinners and the
// quest dialog.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioManager.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "player/ButtonController.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/combat/HitDirectionIndicator.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "types/QuestState.h"
#include "world/QuestManager.h"

namespace game {
namespace {

// Every option except the data path keeps its default, so a runtime built from this differs only
// in where it stores its files.
engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

// The object is switched off before it is returned, so a component the caller adds lands on an
// inactive object and does not wake there. Start-up then waits for a later SetActive(true), which
// leaves room to fill in fields first. The runtime owns the object; callers only hold a reference.
engine::SceneObject& Inactive(engine::Runtime& rt, const std::string& name) {
  engine::SceneObject& o = rt.CreateObject(name);
  o.SetActive(false);
  return o;
}

// A HUD canvas with its scaler and the sheet window; the owner starts once `Start` is called, as
// the scene sets its values before it wakes.
struct Hud {
  // Members are initialised in declaration order and each one uses those above it: the runtime
  // needs the folder's path, and every object needs the runtime. Destruction runs the other way,
  // so the runtime is gone before its folder is. Keep this order when adding members.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  GameData& data = rt.CreateObject("GameData").AddComponent<GameData>();
  engine::SceneObject& canvas = rt.CreateObject("HUD");
  engine::ui::CanvasScaler& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
  engine::SceneObject& tabsWindow = rt.CreateObject("TabsWindow");
  engine::SceneObject& guiObject = Inactive(rt, "GuiManager");
  GuiManager& gui = guiObject.AddComponent<GuiManager>();
  Hud() {
    // The hit-direction layer is measured against this size. The scaler's own reference resolution
    // is not set here, although some tests expect the same 800 by 600 from it.
    canvas.AddComponent<engine::ui::RectTransform>().SetSize({800, 600});
    // One child is present before start-up, so a child count of 1 means nothing was added and 2
    // means one layer was. It also gives the layer something to be placed behind.
    rt.CreateObject("Button").transform().SetParent(&canvas.transform(), false);
    gui.hudCanvasScaler = &scaler;
    gui.tabsWindowTransform = &tabsWindow.transform();
  }
  void Start() { guiObject.SetActive(true); }
};

// The effects go into the lists before Start, since the pickers are made at start-up. The order
// within a round is left free; only the contents of each round are fixed.
TEST(GuiManagerStart, PickersHandOutEveryEffectOnceBeforeAnyRepeats) {
  Hud h;
  std::vector<engine::SceneObject*> slashes;
  for (int i = 0; i < 4; ++i) {
    slashes.push_back(&Inactive(h.rt, "Slash" + std::to_string(i)));
    h.gui.slashEffects.emplace_back(slashes.back());
  }
  h.gui.scratchEffects.emplace_back(&Inactive(h.rt, "Scratch"));
  h.Start();
  for (int round = 0; round < 3; ++round) {
    // Four draws can fill a set of four only if none repeats, so equality with the full list
    // proves that the round used each effect exactly once. The set is new in each of the three
    // rounds, so a repeat across rounds is allowed.
    std::set<engine::SceneObject*> seen;
    for (int i = 0; i < 4; ++i) seen.insert(h.gui.GetHitEffect(HitEffectType::SLASH));
    EXPECT_EQ(seen, std::set<engine::SceneObject*>(slashes.begin(), slashes.end())) << round;
  }
  EXPECT_EQ(h.gui.GetHitEffect(HitEffectType::SCRATCH)->GetName(), "Scratch");
  EXPECT_EQ(h.gui.GetHitEffect(HitEffectType::RED), nullptr);  // a family without effects
  EXPECT_EQ(h.gui.GetHitEffect(HitEffectType::NONE), nullptr);
  // A value cast from a plain number must give null, just like a family without effects, and not
  // reach past the pickers.
  EXPECT_EQ(h.gui.GetHitEffect(static_cast<HitEffectType>(42)), nullptr);
}

TEST(GuiManagerStart, TheHitDirectionLayerStretchesBehindTheHudOnce) {
  {
    Hud h;
    // These fields are given non-default values so that their reset by start-up can be seen. The
    // host at the end of the test sets the same shop type and expects it to survive.
    h.gui.shopItemTypeToShow = CustomSellingItemType::ARMOR_ITEM;
    h.gui.mapTabShow = h.gui.questTabShow = true;
    h.Start();
    EXPECT_EQ(h.gui.shopItemTypeToShow, CustomSellingItemType::NONE);
    EXPECT_FALSE(h.gui.mapTabShow || h.gui.questTabShow);
    ASSERT_EQ(h.canvas.transform().childCount(), 2);
    // Index 0 puts the layer ahead of the button among the siblings. Earlier siblings are drawn
    // first, so the layer lies behind the rest of the HUD.
    engine::SceneObject& layer = h.canvas.transform().GetChild(0)->sceneObject();
    EXPECT_EQ(layer.GetName(), "HitDirectionIndicator");
    ASSERT_NE(layer.GetComponent<HitDirectionIndicator>(), nullptr);
    const auto* rect = layer.GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors at opposite corners of the parent make the layer follow the canvas size, which is
    // why its rectangle comes out as the canvas's 800 by 600.
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    EXPECT_EQ(rect->rectSize(), (engine::Vec2{800, 600}));
  }
  // A HUD that carries one already (an inactive one counts) gets no second; a message host only
  // does no start-up work at all.
  {
    Hud again;
    // With the button this makes two children before Start, so a count still at 2 afterwards shows
    // that no further layer was created. The indicator's object is inactive, so a search that
    // skipped inactive children would miss it and add a third.
    Inactive(again.rt, "Own").AddComponent<HitDirectionIndicator>().transform().SetParent(&again.canvas.transform(), false);
    again.Start();
    EXPECT_EQ(again.canvas.transform().childCount(), 2);
  }
  Hud host;
  // The flag has to be set before Start, because it decides whether the start-up work runs. The
  // kept shop type and the single child, the button, show that both the resets and the layer were
  // skipped.
  host.gui.onlyInfoPanel = true;
  host.gui.shopItemTypeToShow = CustomSellingItemType::ARMOR_ITEM;
  host.Start();
  EXPECT_EQ(host.gui.shopItemTypeToShow, CustomSellingItemType::ARMOR_ITEM);
  EXPECT_EQ(host.canvas.transform().childCount(), 1);
}

// The first two rows differ only in width: 2560/1080 is about 2.37 and gets a match of 0.5, while
// 1920/1080 is about 1.78 and gets the configured 0.25. The third row repeats the wide screen on a
// phone and keeps 0.75, so the aspect matters on the desktop only. The exact limit between the two
// aspects is not pinned down here.
TEST(GuiManagerStart, TheHudScaleFollowsThePlatformAndTheDesktopAspect) {
  struct Case {
    bool desktop;
    int width, height;
    engine::Vec2 resolution;
    float match;
    float tabsScale;
  };
  for (Case c : {Case{true, 2560, 1080, {1280, 768}, 0.5f, 0.55f}, Case{true, 1920, 1080, {1280, 768}, 0.25f, 0.55f},
                 Case{false, 2560, 1080, {800, 600}, 0.75f, 0.44f}}) {
    Hud h;
    // Platform and screen size must be in place before Start, as the scale is worked out there and
    // checked straight after.
    h.data.pcTest = c.desktop;
    engine::Screen::Current().width = c.width;
    engine::Screen::Current().height = c.height;
    // The configured match, the scene's match and the wide-screen match are three different
    // numbers, so the result tells which source was used.
    h.gui.defaultMatchWidthOrHeight = 0.25f;
    h.scaler.matchWidthOrHeight = 0.75f;  // phones keep the scene's match
    // The depth of 3 differs from the other two axes to show that start-up scales x and y and
    // leaves z alone.
    h.tabsWindow.transform().SetLocalScale({1, 1, 3});
    h.Start();
    EXPECT_EQ(h.scaler.referenceResolution, c.resolution) << c.width;
    EXPECT_EQ(h.scaler.matchWidthOrHeight, c.match) << c.width;
    EXPECT_EQ(h.tabsWindow.transform().localScale(), (engine::Vec3{c.tabsScale, c.tabsScale, 3})) << c.width;
  }
  // Without the sheet window the engine's scaling stays.
  Hud bare;
  bare.data.pcTest = true;
  // The scaler is still assigned and the desktop flag is on, so the missing window alone is what
  // keeps the scaling from being applied.
  bare.gui.tabsWindowTransform = nullptr;
  bare.Start();
  EXPECT_EQ(bare.scaler.referenceResolution, (engine::Vec2{800, 600}));
  EXPECT_EQ(bare.scaler.matchWidthOrHeight, 0.0f);
}

// The base part is built first, so the runtime and the interface owner are ready for the member
// initialisers below. The constructor wires everything and then starts the owner, so a test using
// this fixture can only change values after start-up.
struct Icons : Hud {
  // The hub's own object stands for the open sheet: inactive while it is closed.
  UISwitchMenu& tabs = Inactive(rt, "Tabs").AddComponent<UISwitchMenu>();
  engine::SceneObject& sheet = Inactive(rt, "Sheet");
  engine::SceneObject& menu = Inactive(rt, "PauseMenu");
  UIIngameMenu& pauseMenu = menu.AddComponent<UIIngameMenu>();
  ButtonController& buttons = Inactive(rt, "Buttons").AddComponent<ButtonController>();
  // The healing button begins hidden and the defence button visible, which gives one refused and
  // one accepted hint without further set-up.
  engine::SceneObject& healButton = Inactive(rt, "HealButton");
  engine::SceneObject& defendButton = rt.CreateObject("DefendButton");
  std::map<TouchIconId, engine::SceneObject*> icon;
  Icons() {
    tabs.characterSheet = &sheet;
    tabs.gameMenu = &pauseMenu;
    gui.characterTabs = &tabs;
    buttons.healingButton = &healButton;
    buttons.defenseButton = &defendButton;
    gui.buttonController = &buttons;
    // The position in this array must equal the numeric value of the matching TouchIconId, because
    // the loop uses one index for both. Index 3, for example, fills touchIconHeal and is stored
    // under the enumerator with value 3. If the enum is reordered, this list must follow, or Lit
    // would look at another hint's object.
    engine::Ref<engine::SceneObject>* fields[] = {&gui.touchIconAvatar, &gui.touchIconInventory, &gui.touchIconDefend,
                                                   &gui.touchIconHeal, &gui.touchIconSkills, &gui.touchIconStats};
    for (int id = 0; id < 6; ++id) {
      // Each icon starts inactive, so a lit one can only come from a ChangeStateTouchIcon call.
      icon[static_cast<TouchIconId>(id)] = &Inactive(rt, "Icon" + std::to_string(id));
      *fields[id] = icon[static_cast<TouchIconId>(id)];
    }
    Start();
  }
  // Accepts only the six ids filled in the constructor; for another id the map would insert a null
  // pointer, which is then dereferenced.
  bool Lit(TouchIconId id) { return icon[id]->activeSelf(); }
};

TEST(TouchIcons, EnablingIsRefusedWhileTheControlIsNotOfferedDisablingNever) {
  Icons s;
  s.gui.ChangeStateTouchIcon(TouchIconId::HEAL, true);  // the healing button is hidden
  EXPECT_FALSE(s.Lit(TouchIconId::HEAL));
  s.healButton.SetActive(true);
  s.gui.ChangeStateTouchIcon(TouchIconId::HEAL, true);
  s.gui.ChangeStateTouchIcon(TouchIconId::DEFEND, true);
  s.gui.ChangeStateTouchIcon(TouchIconId::AVATAR, true);
  s.gui.ChangeStateTouchIcon(TouchIconId::SKILLS, true);  // the sheet is closed
  EXPECT_TRUE(s.Lit(TouchIconId::HEAL) && s.Lit(TouchIconId::DEFEND) && s.Lit(TouchIconId::AVATAR));
  EXPECT_FALSE(s.Lit(TouchIconId::SKILLS));

  // Opening the sheet turns the conditions round: the inventory hint is now refused as the avatar
  // hint would be, while the stats hint is accepted where the skills hint was refused a moment
  // ago.
  s.sheet.SetActive(true);
  s.tabs.sceneObject().SetActive(true);
  s.gui.ChangeStateTouchIcon(TouchIconId::INVENTORY, true);  // the overlay is up
  s.gui.ChangeStateTouchIcon(TouchIconId::STATS, true);
  // Both hints were lit earlier, so finding them dark shows that switching off works even while
  // the overlay would refuse to switch the avatar hint on.
  s.gui.ChangeStateTouchIcon(TouchIconId::AVATAR, false);
  s.gui.ChangeStateTouchIcon(TouchIconId::HEAL, false);
  EXPECT_FALSE(s.Lit(TouchIconId::INVENTORY));
  EXPECT_TRUE(s.Lit(TouchIconId::STATS));
  EXPECT_FALSE(s.Lit(TouchIconId::AVATAR) || s.Lit(TouchIconId::HEAL));
  s.sheet.SetActive(false);
  s.tabs.sceneObject().SetActive(false);
  // Two separate reasons apply here: the avatar hint is refused because an overlay is up, the
  // skills hint because the sheet is closed. Both were dark beforehand, so staying dark means the
  // calls were refused.
  s.menu.SetActive(true);  // the pause menu counts as the overlay, not as the sheet
  s.gui.ChangeStateTouchIcon(TouchIconId::AVATAR, true);
  s.gui.ChangeStateTouchIcon(TouchIconId::SKILLS, true);
  EXPECT_FALSE(s.Lit(TouchIconId::AVATAR) || s.Lit(TouchIconId::SKILLS));
  // There is no check after this call; it only has to return normally for an id that has no icon.
  s.gui.ChangeStateTouchIcon(TouchIconId::NONE, true);  // nothing
}

// The set count is followed all the way: 0 on the phone, 1 after two click switches, still 1 after
// the unset defend cursor, 2 after attack and 3 when interact falls back to click.
TEST(Cursors, OnlyTheDesktopSwitchesAndOnlyToANewImage) {
  Hud h;
  h.Start();
  auto click = engine::Texture2D::Create("click", 32, 32);
  auto attack = engine::Texture2D::Create("attack", 32, 32);
  // Only the click and attack images are assigned. The defend and interact ones stay empty on
  // purpose, as their fallbacks differ: defend leaves the cursor alone, interact uses the click
  // image.
  h.gui.cursorClick = click;
  h.gui.cursorClickHotspot = {2, 3};
  h.gui.cursorAttack = attack;
  auto& cursor = engine::ui::Cursor::Current();
  h.gui.SwitchCursorToClick();  // a phone draws no cursor
  EXPECT_EQ(cursor.setCount, 0);
  // The platform flag changes after start-up and still takes effect, so it is read at each switch
  // and must not be cached at start.
  h.data.pcTest = true;
  h.gui.SwitchCursorToClick();
  h.gui.SwitchCursorToClick();
  EXPECT_EQ(cursor.setCount, 1);
  EXPECT_EQ(cursor.texture, click);
  EXPECT_EQ(cursor.hotspot, (engine::Vec2{2, 3}));
  h.gui.SwitchCursorToDefend();  // no defend cursor set: unchanged
  EXPECT_EQ(h.gui.currentCursorIcon, click);
  h.gui.SwitchCursorToAttack();
  EXPECT_EQ(cursor.texture, attack);
  h.gui.SwitchCursorToInteract();  // no interact cursor: the click one
  EXPECT_EQ(cursor.texture, click);
  EXPECT_EQ(cursor.setCount, 3);
}

TEST(GuiLookups, ElementIconsAndDamageIcons) {
  Hud h;
  h.Start();
  // The sprites are assigned after Start and the static look-up still returns them, so it reaches
  // the running owner and reads its fields at call time.
  h.gui.fireDamage = engine::Sprite::Create("fire", nullptr);
  h.gui.physicalDamage = engine::Sprite::Create("physical", nullptr);
  h.gui.poisonDamage = engine::Sprite::Create("poison", nullptr);
  h.gui.infinityIcon = engine::Sprite::Create("infinity", nullptr);
  CustomWeapon weapon;
  // A physical weapon gets no element icon, although GetIcon further down returns the physical
  // sprite for the same damage type. The two look-ups must not be merged.
  weapon.damageType = AttackDamageType::PHYSICAL;
  EXPECT_EQ(GuiManager::GetElementIconColor(&weapon), nullptr);
  weapon.damageType = AttackDamageType::FIRE;
  EXPECT_EQ(GuiManager::GetElementIconColor(&weapon), h.gui.fireDamage);
  weapon.damageType = AttackDamageType::HEAL;  // no element icon for healing weapons
  EXPECT_EQ(GuiManager::GetElementIconColor(&weapon), nullptr);
  CustomPotion potion;
  EXPECT_EQ(GuiManager::GetElementIconColor(&potion), h.gui.infinityIcon);
  CustomArmor armor;
  EXPECT_EQ(GuiManager::GetElementIconColor(&armor), nullptr);
  EXPECT_EQ(GuiManager::GetElementIconColor(nullptr), nullptr);
  EXPECT_EQ(h.gui.GetIcon(AttackDamageType::POISON), h.gui.poisonDamage);
  EXPECT_EQ(h.gui.GetIcon(AttackDamageType::NONE), h.gui.physicalDamage);
  EXPECT_EQ(h.gui.GetIcon(AttackDamageType::PHYSICAL), h.gui.physicalDamage);
}

// Stands in for the real panel by recording each request in order. It does not call the base
// class, so no button is needed.
class StorePanel : public UIInaAppPurchasePanel {
 public:
  std::vector<bool> calls;
  void SetButtonSelectedLoadingCircle(bool enabled) override { calls.push_back(enabled); }
};

TEST(PurchaseSpinners, StoreIdsAndDisplayNamesReachTheSameSpinner) {
  Hud h;
  h.Start();
  engine::SceneObject& daily = Inactive(h.rt, "DailySpinner");
  h.gui.purchaseDailyGemsLoadingCircle = &daily;
  // Capturing begins after Start, so the checked messages come from the spinner calls and not from
  // start-up.
  engine::LogCapture log;
  h.gui.SetLoadingCircleEnabled("Daily Gems", true);
  EXPECT_TRUE(daily.activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SetLoadingCircleEnabled Daily Gems enabled: True"));
  // No panel is assigned yet. The missing panel is only logged, and the product's own spinner is
  // switched on all the same.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SetButtonSelectedLoadingCircle not called, is null"));
  h.gui.SetLoadingCircleEnabled("com.quillfarrow.gems100daily", false);
  EXPECT_FALSE(daily.activeSelf());
  auto& panel = h.rt.CreateObject("Store").AddComponent<StorePanel>();
  h.gui.inappPurchasePanel = &panel;
  h.gui.SetLoadingCircleEnabled("Unknown Product", true);  // only the panel's button
  h.gui.SetLoadingCircleEnabled("com.quillfarrow.gems100daily", true);
  // The two entries come from the unknown product and the daily gems. The earlier calls ran before
  // the panel was assigned and so left no entry, and the daily spinner, last switched off, is on
  // again through its store id alone.
  EXPECT_EQ(panel.calls, (std::vector<bool>{true, true}));
  EXPECT_TRUE(daily.activeSelf());
}

// The HUD object and the sheet start active and the window inactive, the reverse of what an open
// dialog shows, so each check sees a real change.
struct QuestDialog : Hud {
  UISwitchMenu& tabs = rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
  engine::SceneObject& hudObject = rt.CreateObject("HudObject");
  engine::SceneObject& sheet = rt.CreateObject("Sheet");
  UIQuestWindow& window = Inactive(rt, "QuestWindow").AddComponent<UIQuestWindow>();
  QuestManager& quests = rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  AudioManager& audio = rt.CreateObject("AudioManager").AddComponent<AudioManager>();
  QuestDialog() {
    tabs.hud = &hudObject;
    tabs.characterSheet = &sheet;
    gui.characterTabs = &tabs;
    gui.questWindow = &window;
    // Both quests have the innkeeper as giver and receiver, so either can follow the other in one
    // conversation. They are stored in this order, which is why the tests reach the first-visit
    // quest as quests[0].
    for (QuestId id : {QuestId::QUEST_01_ACT1_FIRST_VISIT, QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT}) {
      QuestManager::Quest quest;
      quest.id = id;
      quest.npcGiver = quest.npcReceiver = QuestNPC::INNKEEPER;
      quest.titleKey = "title_" + std::to_string(static_cast<int>(id));
      quests.quests.push_back(quest);
    }
    Start();
    // Time scale is set through a static call, so it is put back to normal speed for each fixture
    // and play is running when a test begins.
    engine::Time::SetTimeScale(1.0f);
  }
};

TEST(QuestDialogs, NoneChangesNothingAShownQuestPausesAndClosingResumes) {
  QuestDialog d;
  // Asking for no quest must leave the pause state, the remembered giver and the count of open
  // click-cursor forms as they were, even though a valid giver is passed.
  d.gui.ShowQuestWindow(QuestId::NONE, QuestNPC::INNKEEPER);
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_EQ(d.gui.questNPC, QuestNPC::NONE);
  EXPECT_EQ(d.gui.cursorClickFormCount, 0);

  d.gui.ShowQuestWindow(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, QuestNPC::INNKEEPER);
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_EQ(d.gui.questNPC, QuestNPC::INNKEEPER);
  EXPECT_TRUE(d.window.IsShown());
  EXPECT_EQ(d.window.selectedQuestId, QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT);
  EXPECT_FALSE(d.hudObject.activeSelf() || d.sheet.activeSelf());
  EXPECT_EQ(d.gui.cursorClickFormCount, 1);

  d.gui.HideQuestWindow();  // the giver stays
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FALSE(d.window.IsShown());
  EXPECT_TRUE(d.hudObject.activeSelf());
  EXPECT_EQ(d.gui.questNPC, QuestNPC::INNKEEPER);
  // The window's own sound as it opened, then the close's.
  EXPECT_EQ(d.audio.requestedSounds(), (std::vector<std::string>{"INVENTORY_NEXT", "INVENTORY_NEXT"}));
}

// The dialog opens on the second quest, moves to the first and then runs out, so the follow-up is
// found by its state and giver, not by going forward through the list.
TEST(QuestDialogs, TheGiversNextQuestFollowsStillPausedThenPlayResumes) {
  QuestDialog d;
  d.quests.quests[0].state = QuestState::FINISHED;  // waits to be handed in at the innkeeper
  d.gui.ShowQuestWindow(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, QuestNPC::INNKEEPER);
  d.gui.NextQuestOrHideQuestWindow();
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_TRUE(d.window.IsShown());
  EXPECT_EQ(d.window.selectedQuestId, QuestId::QUEST_01_ACT1_FIRST_VISIT);
  // Only the window's own opening sounds: going on to the next quest plays none of its own.
  EXPECT_EQ(d.audio.requestedSounds(), (std::vector<std::string>{"INVENTORY_NEXT", "INVENTORY_NEXT"}));
  // With the first quest completed, the innkeeper has nothing left to offer and the same call now
  // closes the window. Unlike HideQuestWindow, this way out also clears the giver.
  d.quests.quests[0].state = QuestState::COMPLETED;
  d.gui.NextQuestOrHideQuestWindow();
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FALSE(d.window.IsShown());
  EXPECT_TRUE(d.hudObject.activeSelf());
  EXPECT_EQ(d.gui.questNPC, QuestNPC::NONE);
  // The third sound belongs to the close; the first two came from the window opening for each
  // quest.
  EXPECT_EQ(d.audio.requestedSounds(), (std::vector<std::string>{"INVENTORY_NEXT", "INVENTORY_NEXT", "INVENTORY_NEXT"}));
}

}  // namespace
}  // namespace game
