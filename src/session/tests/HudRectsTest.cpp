// The HUD and the character sheet laid out on a floor, as the gameplay scene builds them: every
// part stands where a player looks for it (the bars top-left, the messages centre-top, the money,
// quest and bag top-right, the action and skill buttons bottom-right by the layout catalogue), at
// each screen size, and no two controls of one page lie over each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "items/PlayerEquipment.h"
#include "engine/Engine.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/render/DrawnFrame.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/NpcAndShrineInteractables.h"
#include "ui/framework/ControlSchemeButtonLayout.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/SettingPosition.h"
#include "ui/framework/tests/ScreenLayoutFaults.h"

namespace {

constexpr float kDelta = 0.02f;

// A rectangle in screen pixels from the top-left corner.
struct Area {
  float left, top, right, bottom;
};

// Where on the screen, as shares of its width and height.
enum class Region { TopLeft, TopCentre, TopRight, BottomRight, Middle };

// A phone's HUD fills the screen's height with the catalogue's 600 units: its highest skills
// stand a little higher than a desktop's.
bool Inside(const Area& a, Region region, float w, float h, bool phone) {
  switch (region) {
    case Region::TopLeft: return a.right <= w * 0.4f && a.bottom <= h * 0.3f;
    case Region::TopCentre: return a.left >= w * 0.3f && a.right <= w * 0.7f && a.bottom <= h * 0.3f;
    case Region::TopRight: return a.left >= w * 0.6f && a.bottom <= h * 0.3f;
    case Region::BottomRight: return a.left >= w * 0.5f && a.top >= h * (phone ? 0.2f : 0.25f);
    case Region::Middle: return a.left >= w * 0.25f && a.right <= w * 0.75f && a.top >= h * 0.2f && a.bottom <= h * 0.8f;
  }
  return false;
}

struct HudRects : session_test::BootedRuntime {
  HudRects() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // The desktop game: the HUD canvas takes the catalogue's desktop profile.
  bool HeroOnTheFloor(game::CharacterClass cls, bool desktop = true) {
    game::GameData::Instance().pcTest = desktop;
    if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", cls, false)) return false;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    for (int i = 0; i < 2000 && !Playing(); ++i) rt.Step(kDelta);
    return Playing();
  }
  // The display and the window (the desktop game keeps a maximized window at the display's size).
  void Resize(int width, int height) {
    engine::Display::Main().systemWidth = width;
    engine::Display::Main().systemHeight = height;
    engine::Screen::Current().width = width;
    engine::Screen::Current().height = height;
    rt.StepFrames(2, kDelta);
  }
  // The player's place of the attack button, `x` from the right edge, as the layout editor stores
  // it for the scheme played (nothing for 0); the HUD lays it out at the frame's end.
  void StoreAttackPlace(float x) {
    if (x <= 0) return;
    game::ControlSettingsService::Instance().CommitLayout(
        game::ControlSchemeRuntime::GetActive(),
        {game::SettingPosition(game::ControlSchemeButtonLayout::AttackInteractId, game::ControlSchemeButtonLayout::SideRight,
                               x, 200)});
    rt.StepFrames(2, kDelta);
  }
  const engine::SceneObject* Find(const char* name) const {
    for (const auto* r : rt.FindAll<engine::ui::RectTransform>(true))
      if (r->sceneObject().GetName() == name) return &r->sceneObject();
    return nullptr;
  }
  static bool OnTheSheet(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = o.parentObject(); p; p = p->parentObject())
      if (p->GetName() == "CharacterSheet") return true;
    return false;
  }
  // The object's rectangle on the screen, or nothing without one.
  bool AreaOf(const char* name, Area& out) const {
    // Hidden ones too (a closed sheet's tabs, the quest button before a quest). A HUD part's name
    // may come again on a page of the sheet (the message line and the character page's figures):
    // the HUD's is the one meant then.
    const engine::ui::RectTransform* rect = nullptr;
    for (const auto* r : rt.FindAll<engine::ui::RectTransform>(true))
      if (r->sceneObject().GetName() == name && (!rect || !OnTheSheet(r->sceneObject()))) rect = r;
    if (!rect) return false;
    out = AreaOf(*rect);
    return true;
  }
  static Area AreaOf(const engine::ui::RectTransform& rect) {
    const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(rect);
    const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x, r.y});
    const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x + r.width, r.y + r.height});
    const float height = static_cast<float>(engine::Screen::Current().height);
    return {low.x, height - high.y, high.x, height - low.y};
  }
};

std::string Str(const Area& a) {
  return "(" + std::to_string(static_cast<int>(a.left)) + "," + std::to_string(static_cast<int>(a.top)) + " to " +
         std::to_string(static_cast<int>(a.right)) + "," + std::to_string(static_cast<int>(a.bottom)) + ")";
}

TEST(HudRects, EveryPartOfTheHudStandsWhereAPlayerLooksForItAtEveryScreenSize) {
  const struct {
    const char* name;
    Region region;
  } parts[] = {
      {"AvatarButton", Region::TopLeft},        {"LevelBadge", Region::TopLeft},
      {"Energy", Region::TopLeft},              {"Absorb", Region::TopLeft},
      {"MeleeCombo", Region::TopLeft},          {"RangedPowerBar", Region::TopLeft},
      {"PlayerEffects", Region::TopLeft},       {"InfoPanel", Region::TopCentre},
      {"ImportantInfoPanel", Region::TopCentre}, {"QuestInfoPanel", Region::TopCentre},
      {"TipInfoPanel", Region::TopCentre},      {"LootIcon", Region::TopRight},
      {"Money", Region::TopRight},              {"QuestButton", Region::TopRight},
      {"StatusText", Region::Middle},           {"MenuInfoPanel", Region::Middle},
      {"InteractionBox", Region::Middle},       {"MeleeButton", Region::BottomRight},
      {"DefenseButton", Region::BottomRight},   {"HealingButton", Region::BottomRight},
      {"SkillSlot1Button", Region::BottomRight}, {"SkillSlot2Button", Region::BottomRight},
      {"SkillSlot3Button", Region::BottomRight}, {"SkillSlot4Button", Region::BottomRight},
      {"SkillSlot5Button", Region::BottomRight},
  };
  const struct {
    int width, height;
    bool desktop;  // else a phone's HUD, by the catalogue's phone profile
  } screens[] = {{1920, 1080, true}, {1280, 720, true}, {2560, 1080, true}, {1440, 1080, true},
                 {2400, 1080, false}, {1600, 720, false}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + (screen.desktop ? " desktop" : " phone"));
    HudRects game;
    game.Resize(screen.width, screen.height);
    ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::RANGER, screen.desktop));
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    std::vector<std::pair<std::string, Area>> panels;
    std::vector<std::pair<std::string, Area>> buttons;
    for (const auto& part : parts) {
      Area a{};
      ASSERT_TRUE(game.AreaOf(part.name, a)) << part.name << " has no rectangle";
      EXPECT_GE(a.right - a.left, 8.0f) << part.name;
      EXPECT_GE(a.bottom - a.top, 8.0f) << part.name;
      EXPECT_TRUE(a.left >= -0.5f && a.top >= -0.5f && a.right <= w + 0.5f && a.bottom <= h + 0.5f)
          << part.name << " off the screen " << Str(a);
      EXPECT_TRUE(Inside(a, part.region, w, h, !screen.desktop)) << part.name << " at " << Str(a);
      if (part.region != Region::BottomRight && part.region != Region::Middle) panels.emplace_back(part.name, a);
      if (part.region == Region::BottomRight) buttons.emplace_back(part.name, a);
    }
    // Nor does a button of the catalogue stand over a panel (a phone's highest skills come near
    // the top-right column).
    for (const auto& [button, b] : buttons)
      for (const auto& [panel, a] : panels) {
        const bool apart = a.right <= b.left + 0.5f || b.right <= a.left + 0.5f || a.bottom <= b.top + 0.5f ||
                           b.bottom <= a.top + 0.5f;
        EXPECT_TRUE(apart) << button << " " << Str(b) << " over " << panel << " " << Str(a);
      }
    // The panels and read-outs leave each other room.
    for (std::size_t i = 0; i < panels.size(); ++i)
      for (std::size_t j = i + 1; j < panels.size(); ++j) {
        const Area& a = panels[i].second;
        const Area& b = panels[j].second;
        const bool apart = a.right <= b.left + 0.5f || b.right <= a.left + 0.5f || a.bottom <= b.top + 0.5f ||
                           b.bottom <= a.top + 0.5f;
        EXPECT_TRUE(apart) << panels[i].first << " " << Str(a) << " over " << panels[j].first << " " << Str(b);
      }
    // The panels' own controls each have a place of their own.
    const engine::SceneObject* hud = game.Find("HudPanels");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(game::layout_test::LayoutFaults(*hud), "");
    EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "Layout: no"));
  }
}

// A window resized during a floor: the HUD's controls stand where the layout puts them on a
// floor started at the new size, inside the new screen (the canvas, its scale and the laid-out
// controls follow the screen, not the size the floor started with).
TEST(HudRects, AResizedWindowLaysTheControlsOutAsAFloorStartedAtTheNewSize) {
  const char* controls[] = {"MeleeButton",      "DefenseButton",    "HealingButton",    "SkillSlot1Button",
                            "SkillSlot2Button", "SkillSlot3Button", "SkillSlot4Button", "SkillSlot5Button",
                            "RotateCameraZone", "TurningRightStrafingJoystick"};
  const struct {
    int fromW, fromH, toW, toH;
    bool desktop;
    // The attack button's place the player stored, from the right edge; none: the catalogue's.
    float storedAttackX;
  } cases[] = {{1920, 1080, 1280, 720, true, 0},  {1920, 1080, 2560, 1080, true, 0}, {1920, 1080, 1440, 1080, true, 0},
               {1280, 720, 1920, 1080, true, 0},  {2400, 1080, 1600, 720, false, 0},
               // Stored far from the right edge of a wide HUD: on the narrower one it is kept inside.
               {2560, 1080, 1280, 720, true, 1400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.toW) + "x" +
                 std::to_string(c.toH) + (c.desktop ? " desktop" : " phone"));
    std::vector<Area> wanted;
    {
      HudRects fresh;
      fresh.Resize(c.toW, c.toH);
      ASSERT_TRUE(fresh.HeroOnTheFloor(game::CharacterClass::WARDEN, c.desktop));
      fresh.StoreAttackPlace(c.storedAttackX);
      for (const char* name : controls) {
        Area a{};
        ASSERT_TRUE(fresh.AreaOf(name, a)) << name;
        wanted.push_back(a);
      }
    }
    HudRects resized;
    resized.Resize(c.fromW, c.fromH);
    ASSERT_TRUE(resized.HeroOnTheFloor(game::CharacterClass::WARDEN, c.desktop));
    resized.StoreAttackPlace(c.storedAttackX);
    resized.Resize(c.toW, c.toH);
    const float w = static_cast<float>(c.toW), h = static_cast<float>(c.toH);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
      Area a{};
      ASSERT_TRUE(resized.AreaOf(controls[i], a)) << controls[i];
      const Area& want = wanted[i];
      EXPECT_TRUE(std::abs(a.left - want.left) < 0.5f && std::abs(a.top - want.top) < 0.5f &&
                  std::abs(a.right - want.right) < 0.5f && std::abs(a.bottom - want.bottom) < 0.5f)
          << controls[i] << " at " << Str(a) << ", laid out at this size " << Str(want);
      EXPECT_TRUE(a.left >= -0.5f && a.top >= -0.5f && a.right <= w + 0.5f && a.bottom <= h + 0.5f)
          << controls[i] << " off the screen " << Str(a);
    }
  }
}

// The sheet: its tabs in a row across the top, each page under them and inside the screen, the
// gold and gem panels under the page, no two controls of the strip or a page over each other.
TEST(HudRects, TheSheetsTabsRunAcrossTheTopOverTheirPages) {
  HudRects game;
  ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::WARDEN));
  game.Resize(1920, 1080);
  const char* tabs[] = {"InventoryTab", "CharacterTab", "SkillsTab", "InAppTab", "QuestTab", "ShopTab", "MapTab", "LootTab"};
  float lastRight = -1;
  float stripBottom = 0;
  for (const char* tab : tabs) {
    SCOPED_TRACE(tab);
    Area a{};
    ASSERT_TRUE(game.AreaOf(tab, a));
    EXPECT_GE(a.right - a.left, 40.0f);
    EXPECT_LE(a.bottom, 1080 * 0.15f) << Str(a);
    EXPECT_GE(a.left, lastRight) << "tabs run left to right without overlapping " << Str(a);
    lastRight = a.right;
    stripBottom = std::max(stripBottom, a.bottom);
  }
  for (const char* tab : tabs) {
    const std::string page = std::string(tab) + "Content";
    SCOPED_TRACE(page);
    Area a{};
    ASSERT_TRUE(game.AreaOf(page.c_str(), a));
    EXPECT_GE(a.top, stripBottom) << Str(a);
    EXPECT_TRUE(a.left >= 0 && a.right <= 1920 && a.bottom <= 1080) << Str(a);
    EXPECT_GE(a.right - a.left, 1000.0f);
  }
  Area page{}, gold{}, gems{};
  ASSERT_TRUE(game.AreaOf("InventoryTabContent", page) && game.AreaOf("MoneyPanel", gold) && game.AreaOf("GemPanel", gems));
  EXPECT_GE(gold.top, page.bottom);
  EXPECT_GE(gems.left, gold.right);
  EXPECT_LE(gems.bottom, 1080.0f);
  // The plus buttons stand inside their panels, clear of the counts.
  for (const char* panel : {"MoneyPanel", "GemPanel"}) {
    SCOPED_TRACE(panel);
    const engine::SceneObject* object = game.Find(panel);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(game::layout_test::LayoutFaults(*object), "");
  }
}

}  // namespace

// Each page of the sheet and the quest window lays out its own parts: every control, text and
// picture has a rectangle of its own inside its page, and no two controls of one page (a dialog
// over the page is a page of its own) lie over each other.
TEST(HudRects, EveryPageOfTheSheetLaysOutItsOwnParts) {
  const struct {
    const char* page;
    const char* shows;  // a path below the page that must be laid out too
  } pages[] = {
      {"CharacterTabContent", "Strength/AddButton"},
      {"CharacterTabContent", "InfoPanel/MagicFind"},
      {"SkillsTabContent", "SelectedSkill/PlusButton"},
      {"SkillsTabContent", "SkillSlots/SkillSlot5"},
      {"QuestTabContent", "QuestDescription/Rewards/ItemReward2"},
      {"InventoryTabContent", "Description/Equip"},
      {"InventoryTabContent", "EnchantDialog/EnchantButton"},
      {"InventoryTabContent", "DisenchantInsertBagDialog/InsertButton"},
      {"InventoryTabContent", "UnlockDialog/BuyButton"},
      {"InventoryTabContent", "NotEnoughGemsDialog/GetMoreGemsButton"},
      {"QuestWindow", "ConfirmButton"},
      {"ShopTabContent", "ShopRow/Price"},
      {"ShopTabContent", "BuyDiscountDialog/DiscountSlider"},
      {"ShopTabContent", "NotEnoughGoldDialog/GetMoreGoldButton"},
  };
  HudRects game;
  ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::MAGE));
  game.Resize(1920, 1080);
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    engine::SceneObject* page = const_cast<engine::SceneObject*>(game.Find(p.page));
    ASSERT_NE(page, nullptr);
    const engine::SceneObject* shown = game::layout::FindPath(*page, p.shows);
    ASSERT_NE(shown, nullptr) << p.shows;
    EXPECT_NE(shown->GetComponent<engine::ui::RectTransform>(), nullptr) << p.shows;
    EXPECT_EQ(game::layout_test::PageFaults(*page), "");
  }
  EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "Layout: no"));
}

// The HUD's clear touch surfaces (the swipe zones, the camera-turn zone) take touches but are not
// seen: drawn with the sheet open, the page's pixels are the same with and without them.
TEST(HudRects, TheClearTouchZonesLeaveNoMarkOnAnOpenSheet) {
  HudRects game;
  game.Resize(1280, 720);
  ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::WARDEN, false));
  game::GuiManager& gui = game::GuiManager::Instance();
  ASSERT_NE(gui.characterTabs.Get(), nullptr);
  gui.characterTabs->ShowInventoryTab();
  game.rt.StepFrames(2, kDelta);
  engine::SceneObject* zones = nullptr;
  for (auto* r : game.rt.FindAll<engine::ui::RectTransform>(true))
    if (r->sceneObject().GetName() == "SwipeZones") zones = &r->sceneObject();
  ASSERT_NE(zones, nullptr);
  // Every zone shown, as the schemes that use them show one at a time.
  for (const auto& zone : zones->childObjects()) zone->SetActive(true);
  Area page{};
  ASSERT_TRUE(game.AreaOf("InventoryTabContent", page));
  const auto draw = [&] {
    engine::draw::FrameDrawer::Current().DrawNow();
    const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
    std::vector<std::uint32_t> pixels;
    for (int y = static_cast<int>(page.top) + 2; y < static_cast<int>(page.bottom) - 2; y += 3)
      for (int x = static_cast<int>(page.left) + 2; x < static_cast<int>(page.right) - 2; x += 3) pixels.push_back(frame.Pixel(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> with = draw();
  zones->SetActive(false);
  const std::vector<std::uint32_t> without = draw();
  ASSERT_EQ(with.size(), without.size());
  ASSERT_FALSE(with.empty());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < with.size(); ++i) differing += with[i] != without[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u) << "of " << with.size() << " pixels of the page";
}

// The character page's figures are drawn from doubled fonts at half scale, for sharper small text:
// once the page is open each keeps the box the page's layout gave it, and its text is drawn at the
// size it had (the ink of a figure the same within a pixel as with the sharpening undone).
TEST(HudRects, TheCharacterPagesSharpenedFiguresKeepTheirBoxesAndTheSizeOfTheirText) {
  HudRects game;
  game.Resize(1920, 1080);
  ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::WARDEN));
  engine::SceneObject* page = const_cast<engine::SceneObject*>(game.Find("CharacterTabContent"));
  ASSERT_NE(page, nullptr);
  engine::SceneObject* info = game::layout::FindPath(*page, "InfoPanel");
  ASSERT_NE(info, nullptr);
  struct Figure {
    engine::ui::Text* text;
    int fontSize;
    Area area;
  };
  std::vector<Figure> figures;
  for (engine::ui::Text* text : info->GetComponentsInChildren<engine::ui::Text>(true))
    figures.push_back({text, text->fontSize, HudRects::AreaOf(*text->sceneObject().GetComponent<engine::ui::RectTransform>())});
  ASSERT_GE(figures.size(), 15u);

  game::GuiManager::Instance().characterTabs->ShowCharacterTab();
  game.rt.StepFrames(3, kDelta);
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.text->sceneObject().GetName());
    EXPECT_EQ(f.text->fontSize, 2 * f.fontSize);
    EXPECT_EQ(f.text->transform().localScale().y, 0.5f);
    const Area now = HudRects::AreaOf(*f.text->sceneObject().GetComponent<engine::ui::RectTransform>());
    EXPECT_NEAR(now.left, f.area.left, 0.5f) << Str(now) << " was " << Str(f.area);
    EXPECT_NEAR(now.top, f.area.top, 0.5f) << Str(now) << " was " << Str(f.area);
    EXPECT_NEAR(now.right, f.area.right, 0.5f) << Str(now) << " was " << Str(f.area);
    EXPECT_NEAR(now.bottom, f.area.bottom, 0.5f) << Str(now) << " was " << Str(f.area);
  }
  EXPECT_EQ(game::layout_test::PageFaults(*page), "");

  // The ink of one figure, drawn sharpened and then with the sharpening undone.
  engine::ui::Text& armor = *game::layout::FindPath(*info, "Armor")->GetComponent<engine::ui::Text>();
  ASSERT_FALSE(armor.text.empty());
  const Area area = HudRects::AreaOf(*armor.sceneObject().GetComponent<engine::ui::RectTransform>());
  const auto ink = [&] {
    engine::draw::FrameDrawer::Current().DrawNow();
    const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
    // The figures are written in white: their ink is what is near white (the page, the plates
    // beside them and the frames are darker).
    const auto light = [](std::uint32_t p) { return (p >> 24 & 255) > 170 && (p >> 16 & 255) > 170 && (p >> 8 & 255) > 170; };
    Area box{1e9f, 1e9f, -1, -1};
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
      for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
        if (light(frame.Pixel(x, y))) {
          const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
          box = {std::min(box.left, fx), std::min(box.top, fy), std::max(box.right, fx + 1), std::max(box.bottom, fy + 1)};
        }
    return box;
  };
  const Area sharpened = ink();
  ASSERT_GT(sharpened.bottom - sharpened.top, 8.0f) << engine::draw::FrameDrawer::Current().textProblem();
  armor.fontSize /= 2;
  armor.transform().SetLocalScale({1, 1, 1});
  auto& wish = *armor.sceneObject().GetComponent<engine::ui::LayoutElement>();
  wish.preferredWidth = wish.minWidth = area.right - area.left;
  wish.preferredHeight = wish.minHeight = area.bottom - area.top;
  game.rt.Step(kDelta);
  const Area plain = ink();
  EXPECT_NEAR(sharpened.left, plain.left, 1) << Str(sharpened) << " plain " << Str(plain);
  EXPECT_NEAR(sharpened.top, plain.top, 1) << Str(sharpened) << " plain " << Str(plain);
  EXPECT_NEAR(sharpened.right, plain.right, 1) << Str(sharpened) << " plain " << Str(plain);
  EXPECT_NEAR(sharpened.bottom, plain.bottom, 1) << Str(sharpened) << " plain " << Str(plain);
}

// A shopkeeper's list: the rows the list makes as it fills stand one under the other from the top
// of its view, each with its parts inside it, and the page with its rows keeps every part in a
// place of its own, for each of the shops' kinds.
TEST(HudRects, TheShopsRowsStandOneUnderTheOtherInTheirList) {
  HudRects game;
  ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::RANGER));
  game.Resize(1920, 1080);
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_TRUE(hero && hero->equipment.Get());
  hero->equipment->GenerateNewShopItems(false);
  engine::SceneObject& keeper = game.rt.CreateObject("Shopkeeper");
  game::ShopNPCInteractable& shop = keeper.AddComponent<game::ShopNPCInteractable>();
  for (game::CustomSellingItemType kind : game::kShopCategories) {
    SCOPED_TRACE(static_cast<int>(kind));
    shop.shopType = kind;
    shop.Interact();
    game.rt.StepFrames(2, kDelta);
    const engine::SceneObject* page = game.Find("ShopTabContent");
    ASSERT_TRUE(page && page->activeInHierarchy());
    game::UIShopList* list = page->GetComponent<game::UIShopList>();
    ASSERT_NE(list, nullptr);
    const std::vector<game::UIItemShopSlot*> rows = list->Rows();
    ASSERT_GE(rows.size(), 2u);
    Area view{};
    ASSERT_TRUE(game.AreaOf("ShopList", view));
    float lastBottom = view.top - 0.5f;
    for (const game::UIItemShopSlot* row : rows) {
      SCOPED_TRACE(game::layout_test::PathOf(row->sceneObject()));
      const auto* rect = row->sceneObject().GetComponent<engine::ui::RectTransform>();
      ASSERT_NE(rect, nullptr);
      const Area r = HudRects::AreaOf(*rect);
      EXPECT_NEAR(r.left, view.left, 0.5f) << Str(r);
      EXPECT_LE(r.right, view.right + 0.5f) << Str(r);
      EXPECT_GE(r.top, lastBottom) << Str(r) << " under the last row";
      EXPECT_LT(r.top, lastBottom + 40.0f) << Str(r) << " right under the last row";
      EXPECT_GT(r.bottom - r.top, 20.0f) << Str(r);
      lastBottom = r.bottom;
      for (const char* part : {"Name", "Price", "Icon"}) {
        const engine::SceneObject* o = row->Part(part);
        ASSERT_NE(o, nullptr) << part;
        const auto* partRect = o->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(partRect, nullptr) << part;
        const Area p = HudRects::AreaOf(*partRect);
        EXPECT_TRUE(p.left >= r.left - 0.5f && p.top >= r.top - 0.5f && p.right <= r.right + 0.5f &&
                    p.bottom <= r.bottom + 0.5f)
            << part << " " << Str(p) << " outside its row " << Str(r);
      }
    }
    EXPECT_EQ(game::layout_test::PageFaults(*page), "");
  }
}
