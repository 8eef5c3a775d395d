// The game in a window under SDL's offscreen video driver (no display needed; CI installs SDL, so
// a window that does not open fails the test): the main menu drawn with its buttons where their
// rectangles put them, a click there pressing the button, keys reaching the named actions, and a
// change of resolution resizing the window and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include "engine/ui/EventSystem.h"
#include <string>
#include <vector>
#include <utility>

#include "apps/dungeon/DesktopSession.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "player/PlayerController.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/draw/UiPlacement.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/core/Transform.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UIWindowModeScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "types/CustomScene.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Canvas.h"
#include "platform/input/InputMapping.h"
#include "platform/input/RemappingScreen.h"
#include "player/PlayerControls.h"
#include "session/GameBoot.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "world/AbstractDestructable.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/StepTriggers.h"
#include "world/Traps.h"

namespace dungeon_app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DesktopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the focus, and SDL drops a gamepad's buttons without it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    rt = std::make_unique<engine::Runtime>(std::move(options));
    engine::Screen::Current().SetResolution(960, 540, engine::FullScreenMode::Windowed, 60);
    // The game applies the saved display when its first scene comes up; a fresh folder's is
    // maximised at the desktop's size. These tests play a person who keeps the game in a window
    // of the size it opened at.
    if (savedWindowed_) game::UIWindowModeScript::SaveMode(game::UIWindowModeScript::WindowMode::Windowed);
    game::BootGame(*rt);
    std::string error;
    desktop = DesktopSession::Open(*rt, &error);
    ASSERT_TRUE(desktop) << "the offscreen window did not open: " << error;
    for (int i = 0; i < 600 && !(game::StartupWorkCoordinator::IsReady() && rt->FindByName("PlayButton")); ++i) Frame();
    ASSERT_TRUE(rt->FindByName("PlayButton"));
  }
  void TearDown() override {
    desktop.reset();
    if (rt) rt->SendQuit();
    game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs);
  }
  void Frame() {
    desktop->BeforeFrame();
    rt->Step(kFrame);
    desktop->AfterFrame();
  }
  engine::testing::ScratchFolder scratch;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<DesktopSession> desktop;
  bool savedWindowed_ = true;
};

// A first start in a fresh folder: nothing saved yet.
class DesktopFirstStartTest : public DesktopSessionTest {
 protected:
  DesktopFirstStartTest() { savedWindowed_ = false; }
};

TEST_F(DesktopSessionTest, TheMenusPlayButtonIsDrawnAtItsRectangleAndAClickThereReachesIt) {
  engine::SceneObject* play = rt->FindByName("PlayButton");
  auto* rect = play->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr) << "the drawn menu places its buttons";
  const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
  const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x, r.y});
  const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width, r.y + r.height});
  const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
  ASSERT_EQ(frame.width, 960);
  // A corner of the plate inside the frame of focus, in the plate's colour under the focus tint.
  const int x = static_cast<int>(low.x) + 6, y = 540 - static_cast<int>(high.y) + 6;
  const std::uint32_t plate = frame.Pixel(x, y);
  EXPECT_NEAR(static_cast<int>(plate >> 24), 44, 4);
  EXPECT_NEAR(static_cast<int>(plate >> 16 & 255), 56, 4);
  EXPECT_NEAR(static_cast<int>(plate >> 8 & 255), 79, 4);
  EXPECT_EQ(frame.Pixel(static_cast<int>(low.x) - 3, y), frame.Pixel(2, 2)) << "outside it the background";

  int clicks = 0;
  play->GetComponent<game::UINavigationButton>()->onClick.Add([&clicks] { ++clicks; });
  const int cx = static_cast<int>((low.x + high.x) / 2), cyFromTop = 540 - static_cast<int>((low.y + high.y) / 2);
  desktop->window().PushMouseButton(0, true, cx, cyFromTop);
  desktop->window().PushMouseButton(0, false, cx, cyFromTop);
  desktop->BeforeFrame();
  EXPECT_EQ(clicks, 1);
}

// The saved display is applied once the game runs in its window: with nothing saved, maximised at
// the desktop's size, the drawn frame with it; a saved window keeps the size it opened at.
TEST_F(DesktopFirstStartTest, AFreshFolderOpensMaximisedAtTheDesktopsSize) {
  const engine::Display& display = engine::Display::Main();
  ASSERT_GT(display.systemWidth, 0);
  ASSERT_NE(display.systemWidth, 960) << "the offscreen desktop differs from the window's first size";
  Frame();
  EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::FullScreenWindow);
  EXPECT_EQ(desktop->window().width(), display.systemWidth);
  EXPECT_EQ(desktop->window().height(), display.systemHeight);
  EXPECT_EQ(engine::DrawnFrame::Current().width, display.systemWidth);
  EXPECT_EQ(game::UIWindowModeScript::GetSavedMode(), game::UIWindowModeScript::WindowMode::Maximized);
}

TEST_F(DesktopSessionTest, ASavedWindowKeepsTheSizeItOpenedAt) {
  Frame();
  EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::Windowed);
  EXPECT_EQ(desktop->window().width(), 960);
  EXPECT_EQ(desktop->window().height(), 540);
}

TEST_F(DesktopSessionTest, KeysReachTheNamedActionsOfTheirMaps) {
  platform::InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  ASSERT_NE(player, nullptr);
  player->SetMapsEnabled(true, 0);
  player->SetMapsEnabled(true, 1);
  struct Case {
    int key;
    const char* action;
  };
  for (const Case c : {Case{'w', game::PlayerControls::ACTION_MOVE_FORWARD}, Case{13, game::PlayerControls::ACTION_UI_SUBMIT},
                       Case{'i', game::PlayerControls::ACTION_OPEN_INVENTORY}}) {
    SCOPED_TRACE(c.action);
    desktop->window().PushKey(c.key, true);
    Frame();
    EXPECT_TRUE(player->GetButton(c.action));
    desktop->window().PushKey(c.key, false);
    Frame();
    EXPECT_FALSE(player->GetButton(c.action));
  }
}

// The session tells the game data once that the game runs on a desktop; a later change of the
// flag (a setting, a test) is not overwritten frame after frame.
TEST_F(DesktopSessionTest, TheDesktopFlagIsSetOnceOnTheGameData) {
  game::GameData& data = game::GameData::Instance();
  EXPECT_TRUE(data.pcTest);
  data.pcTest = false;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(data.pcTest);
}

TEST_F(DesktopSessionTest, AChangeOfResolutionResizesTheWindowAndTheDrawnFrame) {
  engine::Screen::Current().SetResolution(800, 600, engine::FullScreenMode::Windowed, 60);
  Frame();
  EXPECT_EQ(desktop->window().width(), 800);
  EXPECT_EQ(desktop->window().height(), 600);
  EXPECT_EQ(engine::DrawnFrame::Current().width, 800);
  EXPECT_EQ(engine::DrawnFrame::Current().height, 600);
  EXPECT_GT(desktop->window().presentedFrames(), 0);
}

// The cursor on the main menu as the window's mouse and gamepads use it, in real time on the fixed
// step (2.5 s are 150 frames): each case runs its steps in order, and after each the window's
// cursor is shown or not as the step says. Gamepads come as SDL's virtual ones, through the same
// events a real one gives.
TEST_F(DesktopSessionTest, TheCursorFollowsTheMouseAndTheGamepadsAsTheyAreUsed) {
  enum class Do { Rest, Move, Hold, Release, Wheel, Plug, Unplug, PlugBuiltIn, Prevent, Allow, NotDesktop };
  struct Step {
    Do what;
    int amount;  // frames to rest, pixels to move, or which gamepad
    bool shown;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"the mouse drives the menus: shown however long it rests", {{Do::Rest, 300, true}, {Do::Move, 5, true}}},
      {"a gamepad plugged in hides it at once and until the mouse really moves",
       {{Do::Plug, 0, false}, {Do::Rest, 60, false}, {Do::Move, 1, false}, {Do::Move, 2, true}}},
      {"under a gamepad it hides 2.5 s after the last mouse activity",
       {{Do::Plug, 0, false},
        {Do::Move, 5, true},
        {Do::Rest, 140, true},
        {Do::Rest, 15, false},
        {Do::Move, 1, false},
        {Do::Move, 2, true}}},
      {"a held button keeps it shown however long",
       {{Do::Plug, 0, false},
        {Do::Move, 5, true},
        {Do::Hold, 0, true},
        {Do::Rest, 400, true},
        {Do::Release, 0, true},
        {Do::Rest, 140, true},
        {Do::Rest, 15, false}}},
      {"the wheel is mouse activity too",
       {{Do::Plug, 0, false}, {Do::Move, 5, true}, {Do::Rest, 155, false}, {Do::Wheel, 1, true}, {Do::Rest, 140, true},
        {Do::Rest, 15, false}}},
      {"one of two gamepads unplugged shows it, then the gamepad's rule again",
       {{Do::Plug, 0, false}, {Do::Plug, 1, false}, {Do::Move, 5, true}, {Do::Rest, 155, false}, {Do::Unplug, 1, true},
        {Do::Rest, 140, true}, {Do::Rest, 15, false}}},
      {"the last gamepad unplugged gives the menus back to the mouse",
       {{Do::Plug, 0, false}, {Do::Rest, 10, false}, {Do::Unplug, 0, true}, {Do::Rest, 300, true}}},
      {"built-in hardware posing as a gamepad changes nothing", {{Do::PlugBuiltIn, 0, true}, {Do::Rest, 300, true}}},
      {"a scene handing over holds it hidden whatever the mouse does",
       {{Do::Prevent, 0, false}, {Do::Move, 20, false}, {Do::Wheel, 1, false}, {Do::Allow, 0, true}}},
      {"outside the desktop version it never shows",
       {{Do::NotDesktop, 0, false}, {Do::Move, 20, false}, {Do::Hold, 0, false}, {Do::Release, 0, false},
        {Do::Plug, 0, false}, {Do::Unplug, 0, false}, {Do::Rest, 30, false}}},
  };
  engine::window::DesktopWindow& window = desktop->window();
  game::UINavigationManager& navigation = game::UINavigationManager::Instance();
  // Along the menu's lower edge, where no widget takes a click.
  const int yFromTop = 530;
  int x = 40;
  for (const int at : {40, 240})
    ASSERT_EQ(engine::ui::PointerInput::Current().Raycast({static_cast<float>(at), 540.0f - yFromTop}), nullptr) << at;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, int> pads;  // the case's gamepads by their number
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      switch (step.what) {
        case Do::Rest: break;
        case Do::Move:
          x += step.amount;
          window.PushMouseMotion(x, yFromTop, step.amount, 0);
          break;
        case Do::Hold: window.PushMouseButton(0, true, x, yFromTop); break;
        case Do::Release: window.PushMouseButton(0, false, x, yFromTop); break;
        case Do::Wheel: window.PushMouseWheel(0, step.amount); break;
        case Do::Plug:
        case Do::PlugBuiltIn:
          pads[step.amount] = window.PlugPad(step.what == Do::Plug ? "Pad " + std::to_string(step.amount) : "uinput-fpc");
          ASSERT_GE(pads[step.amount], 0) << "SDL took no virtual gamepad";
          break;
        case Do::Unplug:
          window.UnplugPad(pads[step.amount]);
          pads.erase(step.amount);
          break;
        case Do::Prevent: navigation.preventCursorVisible = true; break;
        case Do::Allow: navigation.preventCursorVisible = false; break;
        case Do::NotDesktop: game::GameData::Instance().pcTest = false; break;
      }
      for (int f = 0; f < (step.what == Do::Rest ? step.amount : 1); ++f) Frame();
      EXPECT_EQ(window.cursorShown(), step.shown);
    }
    for (const auto& [number, pad] : pads) window.UnplugPad(pad);
    navigation.preventCursorVisible = false;
    game::GameData::Instance().pcTest = true;
    Frame();
    EXPECT_TRUE(platform::InputSystem::Get().Joysticks().empty()) << "every gamepad unplugged";
    ASSERT_TRUE(window.cursorShown()) << "the mouse drives the menus again";
  }
}

// The wheel's steps reach the menus' scroll action for the frame they came in: turned up, a
// list scrolls towards its start.
TEST_F(DesktopSessionTest, TheWheelScrollsTheMenusForTheFrameItTurned) {
  platform::InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  ASSERT_NE(player, nullptr);
  player->SetMapsEnabled(true, 1);
  desktop->window().PushMouseWheel(0, 1);
  Frame();
  EXPECT_EQ(player->GetAxis(game::PlayerControls::ACTION_UI_SCROLL), -1.0f);
  Frame();
  EXPECT_EQ(player->GetAxis(game::PlayerControls::ACTION_UI_SCROLL), 0.0f);
}

// The pixel rectangle (top-left origin) of a rectangle as the canvas lays it out.
struct Box {
  int x0, y0, x1, y1;
};
Box BoxOf(const engine::ui::RectTransform& rect, int imageHeight) {
  const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(rect);
  const engine::Vec2 low = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x, r.y});
  const engine::Vec2 high = engine::ui::RectTransformUtility::ScreenPointOf(rect, {r.x + r.width, r.y + r.height});
  return {static_cast<int>(low.x), imageHeight - static_cast<int>(high.y), static_cast<int>(high.x),
          imageHeight - static_cast<int>(low.y)};
}

TEST_F(DesktopSessionTest, InAFloorTheHudsEnergyBarShowsItsFillAndTheHerosRingItsHealth) {
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false), std::nullopt);
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  auto loaded = [] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; };
  for (int i = 0; i < 1500 && !loaded(); ++i) Frame();
  ASSERT_TRUE(loaded());
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_NE(hero, nullptr);
  game::CharacterStats* stats = hero->Stats();
  ASSERT_NE(stats, nullptr);
  // A fight's toll: a quarter of the energy and half of the health left (health regenerates a little).
  stats->EnergyStat()->SetStatCurrentValue(stats->EnergyStat()->StatValue() / 4);
  stats->HealthStat()->SetStatCurrentValue(stats->HealthStat()->StatValue() / 2);
  for (int i = 0; i < 120; ++i) Frame();

  engine::SceneObject* bar = rt->FindByName("EnergyBar");
  ASSERT_NE(bar, nullptr);
  const auto* image = bar->GetComponent<engine::ui::Image>();
  ASSERT_NEAR(image->fillAmount, 0.25f, 0.02f);
  const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
  const Box b = BoxOf(*bar->GetComponent<engine::ui::RectTransform>(), frame.height);
  const int y = (b.y0 + b.y1) / 2, w = b.x1 - b.x0;
  EXPECT_NE(frame.Pixel(b.x0 + w / 8, y), frame.Pixel(b.x0 + w * 7 / 8, y)) << "filled at the left, empty at the right";
  EXPECT_EQ(frame.Pixel(b.x0 + w / 16, y), frame.Pixel(b.x0 + w * 3 / 16, y)) << "one colour across the filled part";

  // The hero's ring: lit on the right (clockwise from the top, half way), dark on the left.
  const engine::draw::TopView& view = engine::draw::FrameDrawer::Current().topView();
  ASSERT_TRUE(view.shown);
  const engine::Vec2 at = view.ToPixel(hero->transform().position());
  const auto* hint = hero->sceneObject().GetComponent<engine::draw::DrawHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->health);
  const float share = hint->health();
  EXPECT_GT(share, 0.45f);
  EXPECT_LT(share, 0.7f);
  // The ring's colour at that share (red to green), searched along the row through the hero's centre.
  const auto red = static_cast<std::uint32_t>(std::lround(230 * (1 - share)));
  const auto green = static_cast<std::uint32_t>(std::lround(200 * share + 30));
  const std::uint32_t halfLit = red << 24 | green << 16 | 40u << 8 | 255u;
  auto found = [&](int direction) {
    for (int d = 1; d < 80; ++d)
      if (frame.Pixel(static_cast<int>(at.x) + direction * d, static_cast<int>(at.y)) == halfLit) return true;
    return false;
  };
  EXPECT_TRUE(found(1)) << "lit on the right";
  EXPECT_FALSE(found(-1)) << "dark on the left";
}

// A person's way through the game with the window's devices only: every press below is an SDL
// event in the window's queue, clicks at the places the drawn layout gives.
class DesktopPlayTest : public DesktopSessionTest {
 protected:
  // The first shown object of a path of names ("Window/Button"), nearest descendants first.
  engine::SceneObject* Find(const std::string& path) const {
    std::size_t end = path.find('/');
    engine::SceneObject* found = rt->FindByName(path.substr(0, end));
    while (found && end != std::string::npos) {
      const std::size_t begin = end + 1;
      end = path.find('/', begin);
      const std::string name = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      std::vector<engine::Transform*> open{&found->transform()};
      found = nullptr;
      for (std::size_t i = 0; i < open.size() && !found; ++i)
        for (engine::Transform* child : open[i]->children()) {
          if (!child->sceneObject().activeInHierarchy()) continue;
          if (child->sceneObject().GetName() == name) {
            found = &child->sceneObject();
            break;
          }
          open.push_back(child);
        }
    }
    return found && found->activeInHierarchy() ? found : nullptr;
  }
  bool Until(const std::function<bool()>& done, int frames = 1500) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  // A left click at the middle of the object's drawn rectangle, once a frame has shown it.
  ::testing::AssertionResult Click(const std::string& path) {
    Frame();
    engine::SceneObject* object = Find(path);
    if (!object) return ::testing::AssertionFailure() << path << " is not shown";
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect) return ::testing::AssertionFailure() << path << " has no rectangle";
    const Box b = BoxOf(*rect, engine::DrawnFrame::Current().height);
    const int x = (b.x0 + b.x1) / 2, y = (b.y0 + b.y1) / 2;
    desktop->window().PushMouseButton(0, true, x, y);
    Frame();
    desktop->window().PushMouseButton(0, false, x, y);
    Frame();
    return ::testing::AssertionSuccess();
  }
  void Tap(int sdlKey) {
    desktop->window().PushKey(sdlKey, true);
    Frame();
    desktop->window().PushKey(sdlKey, false);
    Frame();
  }
  static float Apart(const engine::Vec3 a, const engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  static bool Alive(game::EnemyCharacter* e) {
    return e && e->isAlive && e->Stats() && e->Stats()->HealthStat()->CurrentHealth() > 0;
  }
  // The living enemy the grid's path reaches in the fewest steps from the hero.
  static game::EnemyCharacter* NearestEnemy(const game::PlayerCharacter& hero) {
    game::DataModel* grid = game::DataModel::InstanceIfSet();
    game::Cell* start = hero.lastCellPosition;
    game::EnemyCharacter* best = nullptr;
    std::size_t steps = 0;
    if (!grid || !start) return nullptr;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
      game::EnemyCharacter* e = ref.Get();
      game::Cell* at = e ? e->lastOccupiedCell : nullptr;
      if (!Alive(e) || e->friendly || !at) continue;
      const std::size_t n = grid->FindPath(start, at, true, kSearchLimit).size();
      if (n > 0 && (!best || n < steps)) best = e, steps = n;
    }
    return best;
  }
  // The movement keys held now, pressed and let go as a person does: only on a change.
  void HoldMovementKeys(const std::string& wanted) {
    for (const char key : std::string("wasd")) {
      const bool want = wanted.find(key) != std::string::npos, held = heldKeys_.find(key) != std::string::npos;
      if (want != held) desktop->window().PushKey(key, want);
    }
    heldKeys_ = wanted;
  }
  // The keys that walk the hero towards a point: up on the screen is the camera's heading.
  std::string KeysTowards(const game::PlayerCharacter& hero, engine::Vec3 point) {
    const engine::Vec3 h = hero.transform().position();
    const engine::SceneObject* rig = hero.cameraBack.Get();
    const engine::Vec3 ahead = rig ? rig->transform().forward() : hero.transform().forward();
    const float len = std::hypot(ahead.x, ahead.z), wx = point.x - h.x, wz = point.z - h.z, far = std::hypot(wx, wz);
    if (len <= 0 || far <= 0) return "";
    const float fx = ahead.x / len, fz = ahead.z / len;
    const float up = (wx * fx + wz * fz) / far, right = (wx * fz - wz * fx) / far;
    constexpr float kSlant = 0.38f;  // about a sixteenth of a turn off a key's own direction
    std::string keys;
    if (up > kSlant) keys += 'w';
    if (up < -kSlant) keys += 's';
    if (right < -kSlant) keys += 'a';
    if (right > kSlant) keys += 'd';
    return keys;
  }
  // Walks the hero to the enemy along the grid's path with the movement keys, then strikes it
  // (Space, or the left mouse button) until its health is at most `health` (0: until it falls);
  // false when it is not after the frames given.
  bool WalkToAndStrike(game::PlayerCharacter& hero, game::EnemyCharacter& enemy, bool byClick, std::int32_t health,
                       int frames = 3600) {
    auto above = [&] { return Alive(&enemy) && enemy.Stats()->HealthStat()->CurrentHealth() > health; };
    constexpr float kReach = 2.4f;  // beside the hero: cells are 2 units apart
    constexpr int kDecideEvery = 4;
    game::DataModel* grid = game::DataModel::InstanceIfSet();
    for (int frame = 0; frame < frames && above() && hero.isAlive; frame += kDecideEvery) {
      const engine::Vec3 at = enemy.transform().position();
      if (Apart(at, hero.transform().position()) > kReach) {
        // Along the path from cell to cell; a hero beside the line from its cell to the next
        // (a corner's wall would catch it) first goes back to the middle of its own cell.
        engine::Vec3 next = at;
        game::Cell* here = hero.lastCellPosition;
        const engine::Vec3 h = hero.transform().position();
        if (grid && here && enemy.lastOccupiedCell) {
          const game::CardinalSearch::Path& path = grid->FindPath(here, enemy.lastOccupiedCell, true, kSearchLimit);
          if (!path.empty()) {
            next = path.front()->position;
            const float lx = next.x - here->position.x, lz = next.z - here->position.z, len = std::hypot(lx, lz);
            const float aside = len > 0 ? std::abs(lx * (h.z - here->position.z) - lz * (h.x - here->position.x)) / len : 0;
            if (aside > 0.45f) next = here->position;
          }
        }
        HoldMovementKeys(KeysTowards(hero, next));
        for (int i = 0; i < kDecideEvery; ++i) Frame();
        continue;
      }
      HoldMovementKeys("");
      Strike(at, byClick);
      for (int i = 2; i < kDecideEvery; ++i) Frame();
    }
    HoldMovementKeys("");
    Frame();
    return !above();
  }
  // Space, or a left click where the last frame drew the point (the window counts from the top).
  void Strike(engine::Vec3 at, bool byClick) {
    if (!byClick) return Tap(' ');
    const engine::Vec2 p = engine::draw::FrameDrawer::Current().topView().ToPixel(at);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    desktop->window().PushMouseButton(0, true, x, y);
    Frame();
    desktop->window().PushMouseButton(0, false, x, y);
    Frame();
  }
  // A new Warden's first floor (scheme eight), loaded as the menu's Play ends; its hero once the
  // floor is up with the camera's rig, else none.
  game::PlayerCharacter* EnterAFloor() {
    if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false)) return nullptr;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    if (!Until([] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }))
      return nullptr;
    game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
    return hero && hero->cameraBack.Get() ? hero : nullptr;
  }
  static constexpr int kSearchLimit = 4096;
  std::string heldKeys_;
};

TEST_F(DesktopPlayTest, APersonCreatesAHeroWithKeyboardAndMouseWalksTheFloorAndFights) {
  ASSERT_TRUE(Click("PlayButton"));
  // The consent: the consent service's form or the menu's own dialog, as the remote values choose.
  const char* const answers[] = {"ConsentForm/ConsentButton", "EuConsentDialog/YesButton"};
  const char* yes = nullptr;
  ASSERT_TRUE(Until([&] {
    for (const char* a : answers)
      if (Find(a)) yes = a;
    return yes != nullptr;
  })) << "the consent";
  ASSERT_TRUE(Click(yes));
  ASSERT_TRUE(Until([this] { return Find("NewCharacterWindow/CreateButton") != nullptr; })) << "the new-character screen";
  Frame();

  // The name typed: the field clicked, its generated name erased, the new one typed.
  ASSERT_TRUE(Click("NewCharacterWindow/CharacterName"));
  auto* field = Find("NewCharacterWindow/CharacterName")->GetComponent<engine::ui::InputField>();
  ASSERT_NE(field, nullptr);
  for (int i = 0; i < 40 && !field->text.empty(); ++i) Tap(8);
  ASSERT_EQ(field->text, "");
  desktop->window().PushText("Alrik");
  Frame();
  ASSERT_EQ(field->text, "Alrik");

  ASSERT_TRUE(Click("NewCharacterWindow/WardenButton"));
  ASSERT_TRUE(Click("NewCharacterWindow/CreateButton"));
  // The control question of a first hero: the modern scheme, confirmed.
  ASSERT_TRUE(Until([this] { return Find("ConfirmButton") != nullptr; })) << "the control question";
  ASSERT_TRUE(Click("ModernButton"));
  ASSERT_TRUE(Click("ConfirmButton"));
  ASSERT_TRUE(Until([this] { return Find("IntroLoadingWindow/ContinueButton") != nullptr; })) << "the intro's Continue";
  Tap(' ');
  ASSERT_TRUE(Until([this] { return Find("ContinueButton") != nullptr && !Find("IntroLoadingWindow/ContinueButton"); }))
      << "the loading screen's Continue";
  Tap(' ');
  ASSERT_TRUE(Until([] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }))
      << "the floor";
  EXPECT_EQ(game::GameData::Instance().loadedCharacterName, "Alrik");
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_NE(hero, nullptr);

  // Walking: W held moves the hero a cell step or more.
  const engine::Vec3 start = hero->transform().position();
  desktop->window().PushKey('w', true);
  for (int i = 0; i < 90; ++i) Frame();
  desktop->window().PushKey('w', false);
  Frame();
  const engine::Vec3 end = hero->transform().position();
  EXPECT_GT(std::hypot(end.x - start.x, end.z - start.z), 1.0f) << "W walked the hero";

  // A fight: the hero walks to the nearest enemy with the movement keys, strikes it with Space
  // until half its health is gone, then with the left mouse button until it falls.
  game::EnemyCharacter* enemy = NearestEnemy(*hero);
  ASSERT_NE(enemy, nullptr) << "an enemy the hero can walk to";
  // The balance model gives the tutorial's goblin 88 health against a bare hand's 5 a blow, and
  // it wins that fight: this is a test of the keys and the mouse striking, so the goblin starts it
  // at 30.
  game::Health* enemyHealth = enemy->Stats()->HealthStat();
  enemyHealth->SetStatCurrentValue(std::min<std::int32_t>(enemyHealth->CurrentHealth(), 30));
  const std::int32_t full = enemy->Stats()->HealthStat()->CurrentHealth();
  ASSERT_TRUE(WalkToAndStrike(*hero, *enemy, false, full / 2)) << "Space struck it";
  const std::int32_t half = enemy->Stats()->HealthStat()->CurrentHealth();
  EXPECT_GT(half, 0);
  EXPECT_TRUE(WalkToAndStrike(*hero, *enemy, true, 0)) << "clicks struck it down from " << half;
  EXPECT_FALSE(enemy->isAlive);
  ASSERT_TRUE(hero->isAlive);

  // The character sheet and the inventory open and close with their keys.
  game::GuiManager& gui = game::GuiManager::Instance();
  game::UISwitchMenu* sheet = gui.characterTabs.Get();
  ASSERT_NE(sheet, nullptr);
  struct Page {
    int key;
    engine::SceneObject* content;
  };
  for (const Page page : {Page{'c', sheet->characterTabContent.Get()}, Page{'i', sheet->inventoryTabContent.Get()}}) {
    SCOPED_TRACE(static_cast<char>(page.key));
    ASSERT_NE(page.content, nullptr);
    Tap(page.key);
    EXPECT_TRUE(Until([&] { return sheet->IsGuiOverlayShown() && page.content->activeInHierarchy(); }, 120)) << "opened";
    Tap(page.key);
    EXPECT_TRUE(Until([&] { return !sheet->IsGuiOverlayShown() && !sheet->IsClosing(); }, 120)) << "closed";
    // The sheet ignores opens for 0.15 s after an open or a close; a person's next key comes later.
    for (int i = 0; i < 30; ++i) Frame();
  }

  // The pause menu with Escape.
  Tap(27);
  ASSERT_TRUE(Until([this] { return game::GameManager::IsGamePaused() && Find("PauseMenu/Menu/ResumeButton"); }, 120))
      << "Escape opened the pause menu";
  // A setting changed there with the mouse: the window mode picked with its arrow and applied
  // by Back, which returns to the pause menu; the window takes the new mode's size.
  ASSERT_TRUE(Click("PauseMenu/Menu/SettingsButton"));
  ASSERT_TRUE(Until([this] { return Find("GeneralSettings/WindowMode/ArrowRight") != nullptr; }, 120))
      << "the settings page's window-mode picker";
  const engine::FullScreenMode modeBefore = engine::Screen::Current().fullScreenMode;
  const int widthBefore = desktop->window().width(), heightBefore = desktop->window().height();
  ASSERT_TRUE(Click("GeneralSettings/WindowMode/ArrowLeft"));
  ASSERT_TRUE(Click("GeneralSettings/BackButton"));
  ASSERT_TRUE(Until([this] { return Find("PauseMenu/Menu/ResumeButton") != nullptr; }, 120)) << "Back to the menu";
  Frame();
  EXPECT_NE(engine::Screen::Current().fullScreenMode, modeBefore) << "the window mode changed";
  EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::FullScreenWindow);
  // From a window of its own size to a full-screen window: the display's size.
  EXPECT_NE(std::make_pair(desktop->window().width(), desktop->window().height()),
            std::make_pair(widthBefore, heightBefore))
      << "the window took the new mode's size";
  EXPECT_EQ(desktop->window().width(), engine::Display::Main().systemWidth);
  EXPECT_EQ(desktop->window().height(), engine::Display::Main().systemHeight);
  EXPECT_EQ(desktop->window().width(), engine::DrawnFrame::Current().width);
  EXPECT_EQ(desktop->window().height(), engine::DrawnFrame::Current().height);

  // Its buttons are drawn over the HUD and take the mouse: Resume goes back to play.
  ASSERT_TRUE(Click("PauseMenu/Menu/ResumeButton"));
  EXPECT_TRUE(Until([] { return !game::GameManager::IsGamePaused(); }, 120)) << "Resume clicked";
  desktop->window().PushClose();
  EXPECT_FALSE(desktop->BeforeFrame()) << "closing the window quits";
}

// Keyboard and mouse without a gamepad on a floor under scheme eight: the menus show the cursor;
// the floor hides and locks it, and the mouse's motion turns the camera; Escape opens the pause
// menu (the cursor back) and Escape closes it again; the sheet opened with C closes with Escape.
TEST_F(DesktopPlayTest, OnAFloorTheMouseLooksAndEscapeOpensAndClosesWhatIsOpen) {
  Frame();
  EXPECT_TRUE(desktop->window().cursorShown()) << "the main menu";
  EXPECT_FALSE(desktop->window().mouseLocked());
  game::PlayerCharacter* hero = EnterAFloor();
  ASSERT_NE(hero, nullptr);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(desktop->window().cursorShown()) << "mouse look";
  EXPECT_TRUE(desktop->window().mouseLocked());

  // The mouse moved right, a few pixels a frame: the camera turns right (its heading grows).
  auto heading = [&] { return hero->cameraBack->transform().eulerAngles().y; };
  const float before = heading();
  for (int i = 0; i < 10; ++i) {
    desktop->window().PushMouseMotion(480, 270, 12, 0);
    Frame();
  }
  const float turned = std::remainder(heading() - before, 360.0f);
  EXPECT_GT(turned, 1.0f) << "from " << before << " to " << heading();

  struct Case {
    int openKey;
    const char* what;
    std::function<bool()> open;
  };
  game::UISwitchMenu* sheet = game::GuiManager::Instance().characterTabs.Get();
  ASSERT_NE(sheet, nullptr);
  for (const Case& c : {Case{27, "the pause menu", [] { return game::GameManager::IsGamePaused(); }},
                        Case{'c', "the sheet", [sheet] { return sheet->IsGuiOverlayShown(); }}}) {
    SCOPED_TRACE(c.what);
    Tap(c.openKey);
    ASSERT_TRUE(Until(c.open, 120)) << "opened";
    Frame();
    EXPECT_TRUE(desktop->window().cursorShown()) << "the cursor back over the open window";
    EXPECT_FALSE(desktop->window().mouseLocked());
    // The sheet and the pause menu ignore a key for a moment after they open, as a person's next
    // key comes later.
    for (int i = 0; i < 30; ++i) Frame();
    Tap(27);
    EXPECT_TRUE(Until([&] { return !c.open() && !sheet->IsClosing(); }, 120)) << "Escape closed it";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(desktop->window().cursorShown()) << "mouse look again";
    EXPECT_TRUE(desktop->window().mouseLocked());
  }
}

// A floor drawn in the window marks what it holds: every container, trap and shrine of the level
// gets its kind's hint, and the frame shows each kind where its objects stand (a container's
// square, a trap's ring, a shrine's bright core), read at the places the top view gives.
TEST_F(DesktopSessionTest, AFloorsContainersTrapsAndShrineAreMarkedAndDrawnWhereTheyStand) {
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false), std::nullopt);
  game::GameData::Instance().loadFloorNumber = game::DungeonFloor::HALLS_3;  // it has all three
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  auto loaded = [] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; };
  for (int i = 0; i < 1500 && !loaded(); ++i) Frame();
  ASSERT_TRUE(loaded());
  // The whole floor in view, so that every object is on the frame.
  engine::draw::FrameDrawer::Current().viewHeightUnits = 120;
  Frame();
  const engine::draw::TopView& view = engine::draw::FrameDrawer::Current().topView();
  ASSERT_TRUE(view.shown);
  const engine::DrawnFrame& frame = engine::DrawnFrame::Current();
  using engine::draw::DrawKind;
  struct Seen {
    int marked = 0, drawn = 0;
  };
  std::map<DrawKind, Seen> seen;
  auto check = [&](engine::Component& c, DrawKind kind) {
    if (!c.sceneObject().activeInHierarchy()) return;
    const auto* hint = c.sceneObject().GetComponent<engine::draw::DrawHint>();
    ASSERT_NE(hint, nullptr) << c.sceneObject().GetName();
    EXPECT_EQ(hint->kind, kind) << c.sceneObject().GetName();
    ++seen[kind].marked;
    // Where its colour shows: a trap's ring beside its centre, the others at it.
    const float r = std::max(2.0f, (hint->radius > 0 ? hint->radius : 0.5f) * view.pixelsPerUnit);
    const engine::Vec2 p = view.ToPixel(c.transform().position());
    const int x = static_cast<int>(p.x + (kind == DrawKind::Trap ? r * 0.8f : 0)), y = static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    const std::uint32_t want = kind == DrawKind::Container ? 0xA56E3CFFu : kind == DrawKind::Trap ? 0xEB551EFFu : 0xFFFADCFFu;
    if (frame.Pixel(x, y) == want) ++seen[kind].drawn;
  };
  for (auto* c : rt->FindAll<game::ContainerDestructable>(false)) check(*c, DrawKind::Container);
  for (auto* c : rt->FindAll<game::ShrineInteractable>(false)) check(*c, DrawKind::Shrine);
  for (auto* c : rt->FindAll<game::ActivateTrap>(false)) check(*c, DrawKind::Trap);
  for (auto* c : rt->FindAll<game::ActivateTrapRepeat>(false)) check(*c, DrawKind::Trap);
  for (auto* c : rt->FindAll<game::TrapStepTrigger>(false)) check(*c, DrawKind::Trap);
  for (const DrawKind kind : {DrawKind::Container, DrawKind::Trap, DrawKind::Shrine}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_GT(seen[kind].marked, 0) << "the floor holds one";
    EXPECT_GT(seen[kind].drawn, 0) << "drawn where it stands";
  }
}


// A binding rebound on the settings' action-mapping page, opened by clicks: a click on a row's
// keyboard or gamepad binding (the wheel scrolls the list down to it) waits for the next key or
// gamepad button, which takes that binding's place; Escape during the wait leaves the binding and
// the page as they are; Escape after it leaves the page, which stores the maps.
TEST_F(DesktopPlayTest, AClickOnABindingAndAKeyRebindTheActionAndLeavingThePageStoresIt) {
  for (const char* button : {"SettingsButton", "GeneralSettings/ControlsButton", "ControlsSettings/ActionMappingButton"}) {
    ASSERT_TRUE(Until([&] { return Find(button) != nullptr; }, 120)) << button;
    ASSERT_TRUE(Click(button));
  }
  const std::string rows = "ActionMappingSettings/Rows";
  ASSERT_TRUE(Until([&] { return Find(rows) != nullptr; }, 120));
  platform::InputPlayer* player = platform::InputSystem::Get().GetPlayer(0);
  auto* store = rt->FindFirst<platform::MappingStore>();
  ASSERT_NE(store, nullptr);
  struct Case {
    const char* action;
    bool pad;           // the gamepad's binding, else the keyboard's
    int press;          // the key or gamepad button pressed during the wait
    const char* reads;  // the binding afterwards
    int holds;          // a key or button that holds the action afterwards
    int released;       // one that no longer does (-1: none)
  };
  const Case cases[] = {
      {game::PlayerControls::ACTION_MOVE_FORWARD, false, 'k', "K", 'k', 'w'},
      {game::PlayerControls::ACTION_USE_SKILL_1, false, '9', "9", '9', '1'},
      {game::PlayerControls::ACTION_DRINK_POTION, false, 27, "R", 'r', -1},  // Escape ends the wait
      {game::PlayerControls::ACTION_USE_SKILL_1, true, 3, "Button 3", 3, 2},
  };
  const int height = engine::DrawnFrame::Current().height;
  int pad = -1;
  const auto press = [&](bool onPad, int element, bool down) {
    if (onPad) desktop->window().PushPadButton(pad, element, down);
    else desktop->window().PushKey(element, down);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.pad ? " on the gamepad" : ""));
    if (c.pad && pad < 0) {
      pad = desktop->window().PlugPad("Pad");
      ASSERT_GE(pad, 0);
      Frame();
    }
    const std::string place = rows + "/Row " + c.action + (c.pad ? "/Gamepad" : "/Keyboard");
    ASSERT_NE(Find(place), nullptr);
    const Box view = BoxOf(*Find(rows + "/Viewport")->GetComponent<engine::ui::RectTransform>(), height);
    for (int i = 0; i < 60 && BoxOf(*Find(place)->GetComponent<engine::ui::RectTransform>(), height).y1 > view.y1; ++i) {
      desktop->window().PushMouseWheel(0, -1);
      Frame();
    }
    const auto* text = Find(place)->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(Click(place));
    EXPECT_EQ(text->text, "...") << "waiting for a key";
    press(c.pad, c.press, true);
    Frame();
    press(c.pad, c.press, false);
    Frame();
    Frame();
    EXPECT_EQ(text->text, c.reads);
    EXPECT_NE(Find(rows), nullptr) << "the page stays open";
    // The gameplay maps read (the menus switch them off, a gamepad's arrival too).
    player->SetMapsEnabled(true, 0);
    for (const auto& [element, held] : {std::pair{c.holds, true}, std::pair{c.released, false}}) {
      if (element < 0) continue;
      press(c.pad, element, true);
      Frame();
      EXPECT_EQ(player->GetButton(c.action), held) << element;
      press(c.pad, element, false);
      Frame();
    }
  }
  if (pad >= 0) desktop->window().UnplugPad(pad);
  const int saves = store->saves;
  Tap(27);
  EXPECT_TRUE(Until([&] { return Find(rows) == nullptr; }, 60)) << "Escape leaves the page";
  EXPECT_GT(store->saves, saves) << "leaving stores the maps";
}


// The saved window mode goes back on after each scene the game loads. Chosen on the menu's
// settings page, it holds on the floor and in the city, though something else put the game in a
// small window before the load or while the old scenes went.
TEST_F(DesktopPlayTest, TheSavedWindowModeComesBackAfterEverySceneLoad) {
  ASSERT_TRUE(Click("SettingsButton"));
  ASSERT_TRUE(Until([this] { return Find("GeneralSettings/WindowMode/ArrowLeft") != nullptr; }, 120));
  ASSERT_TRUE(Click("GeneralSettings/WindowMode/ArrowLeft"));  // from a window to maximised
  ASSERT_TRUE(Click("GeneralSettings/BackButton"));
  const engine::Display& display = engine::Display::Main();
  auto maximised = [&] {
    return engine::Screen::Current().fullScreenMode == engine::FullScreenMode::FullScreenWindow &&
           desktop->window().width() == display.systemWidth && desktop->window().height() == display.systemHeight;
  };
  ASSERT_TRUE(Until(maximised, 30)) << "Back applied the mode picked";
  ASSERT_EQ(game::UIWindowModeScript::GetSavedMode(), game::UIWindowModeScript::WindowMode::Maximized);
  ASSERT_NE(display.systemWidth, 800);

  auto smallWindow = [] { engine::Screen::Current().SetResolution(800, 600, engine::FullScreenMode::Windowed, 60); };
  struct Leg {
    const char* to;
    bool asTheOldScenesGo;  // else before the load
    std::function<void()> go;
    bool city;
  };
  const Leg legs[] = {
      {"the floor", false, [this] { ASSERT_NE(EnterAFloor(), nullptr); }, false},
      {"the city", true, [] { game::GameManager::Instance().ReturnToCity(); }, true},
      {"the menu", true, [] { game::CustomSceneManager::LoadScene(game::CustomScene::UI_MENU); }, false},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.to);
    const int managerBefore = game::GameManager::IsInstanceSet() ? game::GameManager::Instance().GetInstanceID() : 0;
    engine::EventToken token = 0;
    if (leg.asTheOldScenesGo) {
      token = rt->sceneUnloaded.Add([&](engine::Scene) {
        smallWindow();
        rt->sceneUnloaded.Remove(token);
      });
    } else {
      smallWindow();
      Frame();
      ASSERT_EQ(desktop->window().width(), 800) << "the window followed the other change";
    }
    leg.go();
    const bool toMenu = std::string(leg.to) == "the menu";
    ASSERT_TRUE(Until([&] {
      if (Find("ContinueButton") && rt->GetActiveScene().name() == game::CustomScene::UI_LOADING_SCREEN) Tap(' ');
      if (toMenu) return Find("PlayButton") != nullptr;
      return game::GameManager::IsInstanceSet() && game::GameManager::Instance().GetInstanceID() != managerBefore &&
             game::GameManager::Instance().levelLoaded && game::LevelManager::InCity() == leg.city;
    }, 3000)) << "reached";
    rt->sceneUnloaded.Remove(token);
    Frame();
    EXPECT_TRUE(maximised()) << engine::Screen::Current().width << " x " << engine::Screen::Current().height;
    EXPECT_EQ(engine::DrawnFrame::Current().width, display.systemWidth);
  }
}

// Alt and Enter switch between a window at the saved size and a maximised one, and keep the
// choice; Enter alone does not, nor Alt and Enter while the virtual input source plays.
TEST_F(DesktopPlayTest, AltAndEnterSwitchBetweenAWindowAndMaximisedAndKeepTheChoice) {
  using Mode = game::UIWindowModeScript::WindowMode;
  const std::vector<engine::Resolution>& sizes = game::UIResolutionScript::CacheResolutions();
  ASSERT_FALSE(sizes.empty());
  game::UIResolutionScript::SaveResolutionIndex(0);
  const engine::Resolution saved = sizes.front();
  const engine::Display& display = engine::Display::Main();
  ASSERT_NE(std::make_pair(saved.width, saved.height), std::make_pair(display.systemWidth, display.systemHeight));
  struct Case {
    const char* keys;
    int alt;    // 0: none
    int enter;  // SDL's key
    bool virtualSource;
    Mode after;
  };
  constexpr int kLeftAlt = 0x400000e2, kRightAlt = 0x400000e6, kKeypadEnter = 0x40000058;  // SDL's key codes
  const Case cases[] = {
      {"left Alt and Enter in a window", kLeftAlt, 13, false, Mode::Maximized},
      {"Enter alone", 0, 13, false, Mode::Maximized},
      {"right Alt and the keypad's Enter maximised", kRightAlt, kKeypadEnter, false, Mode::Windowed},
      {"under the virtual input source", kLeftAlt, 13, true, Mode::Windowed},
      {"again without it", kLeftAlt, kKeypadEnter, false, Mode::Maximized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.virtualSource) game::AutoTestVirtualActions::Enable();
    if (c.alt) desktop->window().PushKey(c.alt, true);
    Frame();
    Tap(c.enter);
    if (c.alt) desktop->window().PushKey(c.alt, false);
    Frame();
    game::AutoTestVirtualActions::Disable();
    EXPECT_EQ(game::UIWindowModeScript::GetSavedMode(), c.after);
    if (c.after == Mode::Maximized) {
      EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::FullScreenWindow);
      EXPECT_EQ(desktop->window().width(), display.systemWidth);
      EXPECT_EQ(desktop->window().height(), display.systemHeight);
    } else {
      EXPECT_EQ(engine::Screen::Current().fullScreenMode, engine::FullScreenMode::Windowed);
      EXPECT_EQ(desktop->window().width(), saved.width);
      EXPECT_EQ(desktop->window().height(), saved.height);
    }
  }
}

// Under scheme eight's mouse look a held mouse button strikes; the cursor stays hidden and locked
// while it is held and after it is let go, and the camera turns by the mouse's motion only, frame
// by frame (the button comes at the hidden pointer's place, which must not pull the camera).
// Leaving mouse look (the pause menu) gives the cursor back.
TEST_F(DesktopPlayTest, UnderMouseLookAHeldButtonKeepsTheCursorLockedAndTheCameraTurnsByTheMotionOnly) {
  game::PlayerCharacter* hero = EnterAFloor();
  ASSERT_NE(hero, nullptr);
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_FALSE(desktop->window().cursorShown());
  ASSERT_TRUE(desktop->window().mouseLocked());
  auto heading = [&] { return hero->cameraBack->transform().eulerAngles().y; };
  enum class Do { Move, Hold, Release };
  struct Step {
    Do what;
    int frames;
  };
  // 12 pixels a frame at 0.12 degrees a pixel, doubled by the camera's sensitivity setting.
  game::CameraSensitivitySlider::SetSensitivityMultiplier(2.0f);
  constexpr int kPixels = 12;
  constexpr float kDegrees = kPixels * 0.12f * 2.0f;
  const Step steps[] = {{Do::Move, 5}, {Do::Hold, 1}, {Do::Move, 10}, {Do::Release, 1}, {Do::Move, 10}};
  // The hidden pointer rests on the hero's portrait, away from where the motion takes the
  // package's mouse: the clicks there strike and do not open the sheet.
  ASSERT_NE(Find("AvatarButton"), nullptr);
  const Box portrait = BoxOf(*Find("AvatarButton")->GetComponent<engine::ui::RectTransform>(),
                             engine::DrawnFrame::Current().height);
  const int restX = (portrait.x0 + portrait.x1) / 2, restY = (portrait.y0 + portrait.y1) / 2;
  game::UISwitchMenu* sheet = game::GuiManager::Instance().characterTabs.Get();
  ASSERT_NE(sheet, nullptr);
  bool held = false;
  for (const Step& step : steps) {
    for (int f = 0; f < step.frames; ++f) {
      static const char* const kNames[] = {"move", "hold", "release"};
      SCOPED_TRACE(std::string(kNames[static_cast<int>(step.what)]) + " frame " + std::to_string(f));
      const float before = heading();
      switch (step.what) {
        case Do::Move: desktop->window().PushMouseMotion(restX, restY, kPixels, 0); break;
        case Do::Hold: desktop->window().PushMouseButton(0, held = true, restX, restY); break;
        case Do::Release: desktop->window().PushMouseButton(0, held = false, restX, restY); break;
      }
      Frame();
      const float turned = std::remainder(heading() - before, 360.0f);
      if (step.what == Do::Move) {
        EXPECT_NEAR(turned, kDegrees, 0.4f) << "held " << held;
      } else {
        EXPECT_NEAR(turned, 0.0f, 0.4f) << "a button alone turns nothing";
      }
      EXPECT_FALSE(desktop->window().cursorShown());
      EXPECT_TRUE(desktop->window().mouseLocked());
      EXPECT_FALSE(sheet->IsGuiOverlayShown()) << "the hidden pointer pressed the portrait";
    }
  }
  Tap(27);
  ASSERT_TRUE(Until([] { return game::GameManager::IsGamePaused(); }, 120));
  Frame();
  EXPECT_TRUE(desktop->window().cursorShown()) << "the pause menu ends mouse look";
  EXPECT_FALSE(desktop->window().mouseLocked());
}

}  // namespace
}  // namespace dungeon_app
