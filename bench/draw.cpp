// A drawn frame at 1280 x 720 in processor time: a floor's top view (a 24 x 24 block floor with its
// walls, thirty characters with facing and health, chests and loot) under the HUD's canvases (bars
// with fills, skill buttons, read-outs and a message log in text). Goal: 4 ms on one core. Beside
// it the raw baseline: a fill of an image of the same size and its copy, the least a software
// frame shown in a window costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/Engine.h"
#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Builds one fixed scene in a fresh runtime, then times redrawing it without stepping it again.
// BuildFloor and BuildHud only add objects to the runtime they are given; the benchmark sets the
// screen size, calls both, steps once and draws once before the timing. Compare then receives two
// closures, one for the drawer and one for plain buffers. Positions, health and fills come from
// constants and loop indices, not from random numbers, so runs stay comparable.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kBlocks = 24;
constexpr float kBlock = 4.0f;

engine::SceneObject& Child(engine::Runtime& rt, engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& o = rt.CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

// Adds the RectTransform itself, so call it once per object. The returned rect lets a caller chain
// back to the object through sceneObject().
engine::ui::RectTransform& Placed(engine::SceneObject& o, engine::Vec2 centre, engine::Vec2 size) {
  auto& rect = o.AddComponent<engine::ui::RectTransform>();
  rect.SetSize(size);
  rect.SetAnchoredPosition(centre);
  return rect;
}

void BuildFloor(engine::Runtime& rt) {
  for (int x = 0; x < kBlocks; ++x)
    for (int z = 0; z < kBlocks; ++z) {
      // The outer ring, plus inner walls at x = 3, 9, 15 and 21 with gaps where z is a multiple of
      // 4, so the strips between them stay connected.
      const bool wall = x == 0 || z == 0 || x == kBlocks - 1 || z == kBlocks - 1 || (x % 6 == 3 && z % 4 != 0);
      auto& block = rt.CreateObject(wall ? "wall" : "floor");
      // Height and centre go together: a wall 3 high at 1.5 spans 0 to 3, a floor block 1 high at
      // -0.5 spans -1 to 0. Characters therefore stand at y = 0.
      block.transform().SetPosition({x * kBlock, wall ? 1.5f : -0.5f, z * kBlock});
      block.AddComponent<engine::BoxCollider>(engine::Vec3{kBlock, wall ? 3.0f : 1.0f, kBlock});
    }
  const float middle = kBlocks * kBlock * 0.5f;
  for (int i = 0; i < 30; ++i) {
    auto& c = rt.CreateObject(i == 0 ? "hero" : "enemy");
    // The remainders scatter the characters without repeats, since 11 and 9 share no factor and i
    // stays below 99. With middle = 48, x runs from 40 to 57, between the wall faces at 38 and 58;
    // i = 1 lands at (51.9, 49.5).
    c.transform().SetPosition({middle + static_cast<float>((i * 7) % 11) * 1.7f - 8, 0, middle + static_cast<float>((i * 5) % 9) * 1.9f - 8});
    c.transform().SetEulerAngles({0, static_cast<float>(i * 37), 0});
    auto& hint = c.AddComponent<engine::draw::DrawHint>();
    hint.kind = i == 0 ? engine::draw::DrawKind::Hero : engine::draw::DrawKind::Enemy;
    hint.radius = 0.6f;
    // Captures i by value because the callback outlives the loop pass. Health runs from 0 to 0.9
    // in tenths.
    hint.health = [i] { return static_cast<float>(i % 10) / 10.0f; };
  }
  for (int i = 0; i < 8; ++i) {
    auto& o = rt.CreateObject("thing");
    o.transform().SetPosition({middle + static_cast<float>(i) * 2.5f - 10, 0, middle - 6});
    o.AddComponent<engine::draw::DrawHint>().kind = i % 2 ? engine::draw::DrawKind::Chest : engine::draw::DrawKind::Loot;
  }
  auto& camera = rt.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  camera.transform().SetEulerAngles({50, 30, 0});
}

void BuildHud(engine::Runtime& rt) {
  auto& canvas = rt.CreateObject("HudCanvas");
  canvas.AddComponent<engine::ui::Canvas>();
  Placed(canvas, {0, 0}, {kWidth, kHeight});
  const char* bars[] = {"HealthBar", "EnergyBar", "ExperienceBar"};
  for (int i = 0; i < 3; ++i) {
    auto& back = Child(rt, canvas, std::string(bars[i]) + "Back");
    Placed(back, {-420, 320 - i * 26.0f}, {400, 20}).sceneObject().AddComponent<engine::ui::Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    auto& fill = Child(rt, back, bars[i]);
    // Two units smaller than the backing on each side, which leaves a visible border.
    Placed(fill, {0, 0}, {396, 16});
    auto& image = fill.AddComponent<engine::ui::Image>();
    image.type = engine::ui::Image::Type::Filled;
    image.fillAmount = 0.3f + 0.2f * static_cast<float>(i);
    image.color = i == 0 ? engine::Color{0.8f, 0.1f, 0.1f, 1} : engine::Color{0.2f, 0.4f, 0.9f, 1};
    Child(rt, fill, "Value").AddComponent<engine::ui::Text>().text = std::to_string(100 + i * 37) + " / 400";
    // GetChild(0) is the "Value" object made just above, so it must stay the fill's first child.
    Placed(fill.transform().GetChild(0)->sceneObject(), {0, 0}, {396, 16});
  }
  for (int i = 0; i < 6; ++i) {
    auto& button = Child(rt, canvas, "Skill" + std::to_string(i) + "Button");
    // Three columns and two rows; i / 3 must stay an integer division to give the row. Button 4
    // sits at (470, -320), its lower edge at -360, just on the canvas border.
    Placed(button, {380 + (i % 3) * 90.0f, -230 - (i / 3) * 90.0f}, {80, 80});
    button.AddComponent<engine::ui::Button>();
    auto& cooldown = Child(rt, button, "Cooldown");
    Placed(cooldown, {0, 0}, {80, 80});
    auto& image = cooldown.AddComponent<engine::ui::Image>();
    image.type = engine::ui::Image::Type::Filled;
    image.fillMethod = engine::ui::Image::FillMethod::Radial360;
    image.fillAmount = static_cast<float>(i) / 6.0f;
    image.color = {0, 0, 0, 0.6f};
  }
  for (int i = 0; i < 5; ++i) {
    auto& line = Child(rt, canvas, "Message" + std::to_string(i));
    Placed(line, {-400, -200 - i * 24.0f}, {460, 22});
    auto& text = line.AddComponent<engine::ui::Text>();
    // The colour tags make each line a text of mixed colours; i = 2 reads "29 gold".
    text.text = "You found <color=#ffd700>" + std::to_string(12 * i + 5) + " gold</color> in the chest";
    text.fontSize = 16;
  }
  auto& level = Child(rt, canvas, "Level");
  Placed(level, {560, 320}, {120, 40});
  level.AddComponent<engine::ui::Text>().text = "Level 7";
}

void BM_DrawnFrame1280x720(benchmark::State& state) {
  engine::Runtime rt;
  engine::Screen::Current().width = kWidth;
  engine::Screen::Current().height = kHeight;
  BuildFloor(rt);
  BuildHud(rt);
  // Lets the new components start before the first draw.
  rt.Step(1.0f / 60.0f);
  engine::draw::FrameDrawer& drawer = engine::draw::FrameDrawer::Current();
  drawer.DrawNow();  // the glyphs and the scene's lists, as after the first frame of play
  // raw must be declared before shown, which takes its size: 3,686,400 bytes.
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(kWidth) * kHeight * 4), shown(raw.size());
  std::uint8_t shade = 0;
  bench::SideBySide::Compare(
      state, [&] { drawer.DrawNow(); benchmark::DoNotOptimize(engine::DrawnFrame::Current().rgba.data()); },
      [&] {
        // A new shade each round, wrapping from 255 to 0, so the fill's value keeps changing.
        std::fill(raw.begin(), raw.end(), ++shade);
        std::memcpy(shown.data(), raw.data(), raw.size());
        benchmark::DoNotOptimize(shown.data());
      },
      "ms", 0);
  // Reported beside the results only; a slower frame does not fail the run.
  state.counters["goal_ms"] = 4.0;
}
BENCHMARK(BM_DrawnFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
