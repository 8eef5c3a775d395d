// The HUD and the character sheet laid out on a floor, as the gameplay scene builds them: every
// part stands where a player looks for it (the bars top-left, the messages centre-top, the money,
// quest and bag top-right, the action and skill buttons bottom-right by the layout catalogue), at
// each screen size, and no two controls of one page lie over each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "ui/framework/tests/ScreenLayoutFaults.h"

namespace {

constexpr float kDelta = 0.02f;

// A rectangle in screen pixels from the top-left corner.
struct Area {
  float left, top, right, bottom;
};

// Where on the screen, as shares of its width and height.
enum class Region { TopLeft, TopCentre, TopRight, UpperRight, BottomRight, Middle };

bool Inside(const Area& a, Region region, float w, float h) {
  switch (region) {
    case Region::TopLeft: return a.right <= w * 0.4f && a.bottom <= h * 0.3f;
    case Region::TopCentre: return a.left >= w * 0.3f && a.right <= w * 0.7f && a.bottom <= h * 0.3f;
    case Region::TopRight: return a.left >= w * 0.6f && a.bottom <= h * 0.3f;
    case Region::UpperRight: return a.left >= w * 0.6f && a.bottom <= h * 0.45f;
    case Region::BottomRight: return a.left >= w * 0.5f && a.top >= h * 0.25f;
    case Region::Middle: return a.left >= w * 0.25f && a.right <= w * 0.75f && a.top >= h * 0.2f && a.bottom <= h * 0.8f;
  }
  return false;
}

struct HudRects : session_test::BootedRuntime {
  HudRects() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // The desktop game: the HUD canvas takes the catalogue's desktop profile.
  bool HeroOnTheFloor(game::CharacterClass cls) {
    game::GameData::Instance().pcTest = true;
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
  const engine::SceneObject* Find(const char* name) const {
    for (const auto* r : rt.FindAll<engine::ui::RectTransform>(true))
      if (r->sceneObject().GetName() == name) return &r->sceneObject();
    return nullptr;
  }
  // The object's rectangle on the screen, or nothing without one.
  bool AreaOf(const char* name, Area& out) const {
    // Hidden ones too (a closed sheet's tabs, the quest button before a quest).
    const engine::ui::RectTransform* rect = nullptr;
    for (const auto* r : rt.FindAll<engine::ui::RectTransform>(true))
      if (r->sceneObject().GetName() == name) rect = r;
    if (!rect) return false;
    const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
    const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x, r.y});
    const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width, r.y + r.height});
    const float height = static_cast<float>(engine::Screen::Current().height);
    out = {low.x, height - high.y, high.x, height - low.y};
    return true;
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
      {"Minimap", Region::UpperRight},
      {"StatusText", Region::Middle},           {"MenuInfoPanel", Region::Middle},
      {"InteractionBox", Region::Middle},       {"MeleeButton", Region::BottomRight},
      {"DefenseButton", Region::BottomRight},   {"HealingButton", Region::BottomRight},
      {"SkillSlot1Button", Region::BottomRight}, {"SkillSlot2Button", Region::BottomRight},
      {"SkillSlot3Button", Region::BottomRight}, {"SkillSlot4Button", Region::BottomRight},
      {"SkillSlot5Button", Region::BottomRight},
  };
  const struct {
    int width, height;
  } screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1440, 1080}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.width);
    HudRects game;
    game.Resize(screen.width, screen.height);
    ASSERT_TRUE(game.HeroOnTheFloor(game::CharacterClass::RANGER));
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    std::vector<std::pair<std::string, Area>> panels;
    for (const auto& part : parts) {
      Area a{};
      ASSERT_TRUE(game.AreaOf(part.name, a)) << part.name << " has no rectangle";
      EXPECT_GE(a.right - a.left, 8.0f) << part.name;
      EXPECT_GE(a.bottom - a.top, 8.0f) << part.name;
      EXPECT_TRUE(a.left >= -0.5f && a.top >= -0.5f && a.right <= w + 0.5f && a.bottom <= h + 0.5f)
          << part.name << " off the screen " << Str(a);
      EXPECT_TRUE(Inside(a, part.region, w, h)) << part.name << " at " << Str(a);
      if (part.region != Region::BottomRight && part.region != Region::Middle) panels.emplace_back(part.name, a);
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
