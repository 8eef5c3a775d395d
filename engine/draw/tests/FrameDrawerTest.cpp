// The drawn frame read at the places the layout gives: widgets at their rectangles, fills, focus,
// the top view under the camera's heading, the screen read back and encoded.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/draw/CanvasOrder.h"
#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/draw/Glyphs.h"
#include "engine/draw/UiPlacement.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::draw::DrawHint;
using engine::draw::DrawKind;
using engine::draw::FrameDrawer;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(int x, int y) {
  const std::uint32_t p = DrawnFrame::Current().Pixel(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255)};
}

bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Is(Rgb got, Rgb want, int tolerance = 3) {
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << got.r << "," << got.g << "," << got.b << " is not " << want.r << ","
                                       << want.g << "," << want.b;
}

constexpr Rgb kBackground{14, 14, 20};

// The engine's button takes the mouse's clicks itself.
using ClickButton = ui::Button;

// The pixel rectangle of a widget as the canvas lays it out (y from the top of the image).
struct Box {
  int x0, y0, x1, y1;
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};
Box BoxOf(const ui::RectTransform& rect) {
  const Rect r = ui::RectTransformUtility::CanvasRect(rect);
  const Vec2 a = ui::RectTransformUtility::ScreenPointOf(rect, {r.x, r.y});
  const Vec2 b = ui::RectTransformUtility::ScreenPointOf(rect, {r.x + r.width, r.y + r.height});
  const int h = Screen::Current().height;
  return {static_cast<int>(a.x), h - static_cast<int>(b.y), static_cast<int>(b.x), h - static_cast<int>(a.y)};
}

class FrameDrawerTest : public ::testing::Test {
 protected:
  FrameDrawerTest() {
    Screen::Current().width = 640;
    Screen::Current().height = 360;
  }
  SceneObject& Canvas(const char* name, int order = 0) {
    SceneObject& o = rt.CreateObject(name);
    o.AddComponent<ui::Canvas>();
    if (order != 0) o.AddComponent<draw::CanvasOrder>().sortingOrder = order;
    return o;
  }
  SceneObject& Child(SceneObject& parent, const char* name) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // A rectangle of the given size with its centre at (x, y) from the canvas's centre.
  ui::RectTransform& Placed(SceneObject& o, Vec2 centre, Vec2 size) {
    auto& rect = o.AddComponent<ui::RectTransform>();
    rect.SetSize(size);
    rect.SetAnchoredPosition(centre);
    return rect;
  }
  Runtime rt;
};

TEST_F(FrameDrawerTest, HeadlessFramesDrawNothingUntilTheDrawerIsOnThenEveryFrameIsDrawn) {
  rt.StepFrames(3, 0.02f);
  EXPECT_FALSE(DrawnFrame::Current().drawn());
  const RawImage clear = ScreenCapture::Current().ReadPixels(0, 0, 4, 4);
  EXPECT_EQ(clear.rgb[0], ScreenCapture::Current().clearRed);
  FrameDrawer::Current().Enable();
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(FrameDrawer::Current().drawnFrames, 3);
  EXPECT_EQ(DrawnFrame::Current().frame, rt.frameCount());
  EXPECT_TRUE(Is(At(5, 5), kBackground));
  FrameDrawer::Current().Disable();
  rt.Step(0.02f);
  EXPECT_EQ(FrameDrawer::Current().drawnFrames, 3);
}

TEST_F(FrameDrawerTest, AButtonTheLayoutLeftUnplacedGetsAColumnRowAndIsDrawnThereWithItsNameAndFocusFrame) {
  SceneObject& canvas = Canvas("MenuCanvas");
  SceneObject& play = Child(canvas, "PlayButton");
  int clicks = 0;
  play.AddComponent<ClickButton>().onClick.Add([&clicks] { ++clicks; });
  SceneObject& settings = Child(canvas, "SettingsButton");
  settings.AddComponent<ui::Button>();
  SceneObject& events = rt.CreateObject("EventSystem");
  events.AddComponent<ui::EventSystem>().SetSelectedGameObject(&settings);
  FrameDrawer::Current().DrawNow();

  auto* playRect = play.GetComponent<ui::RectTransform>();
  auto* settingsRect = settings.GetComponent<ui::RectTransform>();
  ASSERT_NE(playRect, nullptr);
  ASSERT_NE(settingsRect, nullptr);
  const Box p = BoxOf(*playRect), s = BoxOf(*settingsRect);
  EXPECT_EQ(p.y0, static_cast<int>(draw::kColumnTop)) << "the first row hangs from the column's top";
  EXPECT_EQ(s.y0 - p.y0, static_cast<int>(draw::kRowHeight + draw::kRowGap));
  EXPECT_EQ(p.cx(), 320);
  // The plate's corner inside the rectangle, the background just outside it.
  EXPECT_TRUE(Is(At(p.x0 + 4, p.y0 + 4), {46, 58, 82}));
  EXPECT_TRUE(Is(At(p.x0 - 2, p.cy()), kBackground));
  // The focused widget is framed, the other is not.
  EXPECT_TRUE(Is(At(s.x0 + 1, s.cy()), {240, 196, 64}));
  EXPECT_FALSE(Is(At(p.x0 + 1, p.cy()), {240, 196, 64}));
  // Its label ("Play") is drawn light in the middle of the plate.
  int light = 0;
  for (int x = p.x0; x < p.x1; ++x)
    for (int y = p.y0; y < p.y1; ++y) light += At(x, y).r > 180;
  EXPECT_GT(light, 40) << FrameDrawer::Current().textProblem();
  // A click at the place drawn reaches it.
  const Vec2 at{static_cast<float>(p.cx()), static_cast<float>(360 - p.cy())};
  EXPECT_EQ(ui::PointerInput::Current().Raycast(at), &play);
  ui::PointerInput::Current().Down(-1, at);
  ui::PointerInput::Current().Up(-1, at);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FrameDrawerTest, FilledImagesShowTheirFillAlongTheirMethod) {
  struct Case {
    ui::Image::FillMethod method;
    ui::Image::OriginVertical origin;
    float fill;
    // Points as fractions of the rectangle (from its top-left): one filled, one not.
    float inX, inY, outX, outY;
  };
  const Case cases[] = {
      {ui::Image::FillMethod::Horizontal, ui::Image::OriginVertical::Bottom, 0.25f, 0.2f, 0.5f, 0.3f, 0.5f},
      {ui::Image::FillMethod::Horizontal, ui::Image::OriginVertical::Bottom, 0.75f, 0.7f, 0.5f, 0.8f, 0.5f},
      {ui::Image::FillMethod::Vertical, ui::Image::OriginVertical::Bottom, 0.5f, 0.5f, 0.7f, 0.5f, 0.3f},
      {ui::Image::FillMethod::Vertical, ui::Image::OriginVertical::Top, 0.5f, 0.5f, 0.3f, 0.5f, 0.7f},
      {ui::Image::FillMethod::Radial360, ui::Image::OriginVertical::Bottom, 0.25f, 0.7f, 0.3f, 0.3f, 0.3f},
  };
  SceneObject& canvas = Canvas("HudCanvas");
  SceneObject& bar = Child(canvas, "Bar");
  ui::RectTransform& rect = Placed(bar, {0, 0}, {200, 100});
  ui::Image& image = bar.AddComponent<ui::Image>();
  image.type = ui::Image::Type::Filled;
  image.color = {1, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " fill " << c.fill);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.fill;
    FrameDrawer::Current().DrawNow();
    const Box b = BoxOf(rect);
    auto point = [&](float fx, float fy) {
      return At(b.x0 + static_cast<int>(fx * static_cast<float>(b.x1 - b.x0)), b.y0 + static_cast<int>(fy * static_cast<float>(b.y1 - b.y0)));
    };
    EXPECT_TRUE(Is(point(c.inX, c.inY), {255, 0, 0}));
    EXPECT_TRUE(Is(point(c.outX, c.outY), kBackground));
  }
}

TEST_F(FrameDrawerTest, AScrollViewsContentIsDrawnOnlyInsideItsViewportAndWhatFollowsIsNot) {
  SceneObject& canvas = Canvas("MenuCanvas");
  SceneObject& list = Child(canvas, "List");
  Placed(list, {0, 0}, {200, 100});
  ui::ScrollRect& view = list.AddComponent<ui::ScrollRect>();
  SceneObject& content = Child(list, "Content");
  view.content = &Placed(content, {0, 0}, {100, 300});
  content.AddComponent<ui::Image>().color = {1, 0, 0, 1};
  SceneObject& beside = Child(canvas, "Beside");
  Placed(beside, {200, 0}, {40, 40});
  beside.AddComponent<ui::Image>().color = {0, 0, 1, 1};
  // A label across the viewport's top edge once the content is scrolled to its top (100 up).
  SceneObject& label = Child(content, "Label");
  Placed(label, {0, 150}, {100, 40});
  ui::Text& text = label.AddComponent<ui::Text>();
  text.text = "MMMM";
  text.color = Color::white();
  text.fontSize = 30;
  text.alignment = ui::TextAnchor::MiddleCenter;
  view.normalizedPosition = {0, 1};
  rt.Step(0.02f);
  FrameDrawer::Current().DrawNow();
  // Ink: pixels far greener than both the background and the red content.
  const auto ink = [](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 260; x < 380; ++x) n += At(x, y).g > 100 ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(130, 160), 0) << FrameDrawer::Current().textProblem();
  EXPECT_EQ(ink(100, 130), 0) << "the label drawn above the viewport";
  EXPECT_TRUE(Is(At(320, 180), {255, 0, 0}));
  EXPECT_TRUE(Is(At(320, 180 - 45), {255, 0, 0})) << "just inside the viewport's top";
  EXPECT_TRUE(Is(At(320, 180 - 80), kBackground)) << "content above the viewport";
  EXPECT_TRUE(Is(At(320, 180 + 80), kBackground)) << "content below the viewport";
  EXPECT_TRUE(Is(At(520, 180), {0, 0, 255})) << "what is drawn after the view is not clipped";
}

TEST_F(FrameDrawerTest, CanvasesAreDrawnInTheirSortingOrderAndAGroupsAlphaFadesItsChildren) {
  SceneObject& top = Canvas("TopCanvas", 5);
  SceneObject& bottom = Canvas("BottomCanvas", 1);
  Placed(Child(top, "Red"), {0, 0}, {100, 100});
  top.transform().GetChild(0)->sceneObject().AddComponent<ui::Image>().color = {1, 0, 0, 1};
  Placed(Child(bottom, "Blue"), {0, 0}, {200, 200});
  bottom.transform().GetChild(0)->sceneObject().AddComponent<ui::Image>().color = {0, 0, 1, 1};
  FrameDrawer::Current().DrawNow();
  EXPECT_TRUE(Is(At(320, 180), {255, 0, 0})) << "the higher order is drawn above, though created first";
  EXPECT_TRUE(Is(At(320 - 80, 180), {0, 0, 255}));
  top.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  FrameDrawer::Current().DrawNow();
  EXPECT_TRUE(Is(At(320, 180), {128, 0, 127}, 2));
}

TEST_F(FrameDrawerTest, TheTopViewTurnsWithTheCameraHeadingAndShowsCharactersWithFacingAndHealth) {
  SceneObject& camera = rt.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  SceneObject& hero = rt.CreateObject("Hero");
  DrawHint& hint = hero.AddComponent<DrawHint>();
  hint.kind = DrawKind::Hero;
  hint.radius = 1.0f;
  float health = 0.5f;
  hint.health = [&health] { return health; };
  SceneObject& wall = rt.CreateObject("Wall");
  wall.transform().SetPosition({8, 1.5f, 0});
  wall.AddComponent<BoxCollider>(Vec3{2, 3, 2});
  rt.Step(0.02f);
  struct Case {
    float heading;
    int dx, dy;  // where the wall east of the hero shows, from the centre, in units of the wall's distance
  };
  for (const Case c : {Case{0, 1, 0}, Case{90, 0, -1}, Case{180, -1, 0}, Case{270, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading);
    camera.transform().SetEulerAngles({45, c.heading, 0});
    FrameDrawer::Current().DrawNow();
    const float ppu = FrameDrawer::Current().topView().pixelsPerUnit;
    const int reach = static_cast<int>(8 * ppu);
    EXPECT_TRUE(Is(At(320 + c.dx * reach, 180 + c.dy * reach), {118, 110, 100}));
    EXPECT_TRUE(Is(At(320 - c.dx * reach, 180 - c.dy * reach), kBackground)) << "nothing west";
  }
  // The hero's disc at the centre, its facing tick (north, +z, under heading 0) and its health arc:
  // half full clockwise from the top, so the right half is lit and the left half dark.
  camera.transform().SetEulerAngles({45, 0, 0});
  FrameDrawer::Current().DrawNow();
  const float r = FrameDrawer::Current().topView().pixelsPerUnit;
  EXPECT_TRUE(Is(At(320 - static_cast<int>(r * 0.6f), 180), {70, 200, 90}));
  EXPECT_TRUE(Is(At(320, 180 - static_cast<int>(r * 1.1f)), {245, 245, 245})) << "the tick reaches past the disc";
  const int ring = static_cast<int>(r) + 3;
  const Rgb lit = At(320 + ring, 180), dark = At(320 - ring, 180);
  EXPECT_GT(lit.g, 100);
  EXPECT_LT(dark.g, 60);
  health = 1.0f;
  FrameDrawer::Current().DrawNow();
  EXPECT_GT(At(320 - ring, 180).g, 200) << "full health closes the ring";
}

// A click picks what the top view draws under it: the view's own camera maps a world point to
// the pixel the view draws it at (the camera counts from the bottom), and its ray from a pixel
// falls straight down onto the point drawn there, under every heading; with no top view none.
// Each kind of floor object the game marks is drawn in its own shape and colour at its place:
// read at its centre, and at a point inside its radius that tells the shapes apart (a square's
// corner, which a diamond and a disc leave out; a ring's hole; a shrine's bright core).
TEST_F(FrameDrawerTest, EachKindOfFloorObjectIsDrawnInItsShapeAndColourAtItsPlace) {
  SceneObject& camera = rt.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>().transform().SetEulerAngles({45, 0, 0});
  FrameDrawer::Current().Enable();
  struct Case {
    DrawKind kind;
    Vec3 at;
    Rgb centre;  // at the centre
    Rgb corner;  // at (0.8, 0.8) radii off the centre, inside the bounding square
  };
  constexpr Rgb kContainer{165, 110, 60}, kTrap{235, 85, 30}, kShrine{150, 110, 240}, kLoot{250, 230, 90},
      kProjectile{255, 150, 40};
  const Case cases[] = {
      {DrawKind::Container, {-6, 0, 3}, kContainer, kContainer},
      {DrawKind::Loot, {0, 0, 3}, kLoot, kBackground},
      {DrawKind::Projectile, {6, 0, 3}, kProjectile, kBackground},
      {DrawKind::Trap, {-6, 0, -3}, kBackground, kBackground},
      {DrawKind::Shrine, {0, 0, -3}, {255, 250, 220}, kBackground},
  };
  constexpr float kRadius = 1.0f;
  for (const Case& c : cases) {
    SceneObject& o = rt.CreateObject("Marked");
    o.transform().SetPosition(c.at);
    ASSERT_NE(draw::MarkForDrawing(o, c.kind, kRadius), nullptr);
    EXPECT_EQ(draw::MarkForDrawing(o, c.kind, kRadius), nullptr) << "one hint an object";
  }
  rt.Step(0.02f);
  FrameDrawer::Current().DrawNow();
  const draw::TopView& view = FrameDrawer::Current().topView();
  ASSERT_TRUE(view.shown);
  const float r = kRadius * view.pixelsPerUnit;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind));
    const Vec2 p = view.ToPixel(c.at);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_TRUE(Is(At(x, y), c.centre)) << "centre";
    EXPECT_TRUE(Is(At(x + static_cast<int>(r * 0.8f), y + static_cast<int>(r * 0.8f)), c.corner)) << "corner";
  }
  // The ring and the shrine's rim, between the hole (or core) and the edge.
  const Vec2 trap = view.ToPixel(cases[3].at), shrine = view.ToPixel(cases[4].at);
  EXPECT_TRUE(Is(At(static_cast<int>(trap.x + r * 0.8f), static_cast<int>(trap.y)), kTrap)) << "the trap's ring";
  EXPECT_TRUE(Is(At(static_cast<int>(shrine.x + r * 0.7f), static_cast<int>(shrine.y)), kShrine)) << "the shrine's rim";
}

// Headless runs mark nothing: the drawer is not on.
TEST_F(FrameDrawerTest, NothingIsMarkedWhileNoFramesAreDrawn) {
  SceneObject& o = rt.CreateObject("Unmarked");
  EXPECT_EQ(draw::MarkForDrawing(o, DrawKind::Trap), nullptr);
  EXPECT_EQ(o.GetComponent<DrawHint>(), nullptr);
}

TEST_F(FrameDrawerTest, TheShownViewsCameraSeesWhatTheTopViewDraws) {
  EXPECT_EQ(FrameDrawer::Current().ShownViewCamera(), nullptr) << "nothing drawn yet";
  SceneObject& camera = rt.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>().transform().SetPosition({3, 10, -6});
  SceneObject& hero = rt.CreateObject("Hero");
  hero.transform().SetPosition({2, 0, 5});
  hero.AddComponent<DrawHint>().kind = DrawKind::Hero;
  rt.Step(0.02f);
  for (const float heading : {0.0f, 37.0f, 90.0f, 215.0f}) {
    SCOPED_TRACE(testing::Message() << "heading " << heading);
    camera.transform().SetEulerAngles({40, heading, 0});
    FrameDrawer::Current().DrawNow();
    const draw::TopView& view = FrameDrawer::Current().topView();
    Camera* shown = FrameDrawer::Current().ShownViewCamera();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, Camera::main()) << "the game's own camera is left as it is";
    for (const Vec3 world : {Vec3{2, 0, 5}, Vec3{9, 1, 5}, Vec3{-4, 0.5f, 12}, Vec3{6, 0, -3}}) {
      const Vec2 pixel = view.ToPixel(world);
      const Vec3 screen = shown->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.x, pixel.x, 0.01f);
      EXPECT_NEAR(screen.y, 360 - pixel.y, 0.01f);
      EXPECT_GT(screen.z, 0) << "in front of it";
      const Ray ray = shown->ScreenPointToRay({pixel.x, 360 - pixel.y});
      EXPECT_NEAR(ray.direction.y, -1, 1e-4f) << "straight down";
      EXPECT_NEAR(ray.origin.x, world.x, 0.01f);
      EXPECT_NEAR(ray.origin.z, world.z, 0.01f);
    }
  }
  camera.SetActive(false);
  FrameDrawer::Current().DrawNow();
  EXPECT_EQ(FrameDrawer::Current().ShownViewCamera(), nullptr) << "no top view shown";
}

TEST_F(FrameDrawerTest, TheScreenReadIsTheDrawnFrameAndItsJpegDecodesToIt) {
  SceneObject& canvas = Canvas("ReportCanvas");
  Placed(Child(canvas, "Top"), {0, 90}, {640, 180}).sceneObject().AddComponent<ui::Image>().color = {1, 0, 0, 1};
  Placed(Child(canvas, "Bottom"), {0, -90}, {640, 180}).sceneObject().AddComponent<ui::Image>().color = {0, 0, 1, 1};
  FrameDrawer::Current().DrawNow();
  const RawImage image = ScreenCapture::Current().ReadPixels(0, 0, 640, 360);
  // The read's rows run bottom up: its first row is the blue bottom of the screen.
  EXPECT_EQ(image.rgb[0], 0);
  EXPECT_EQ(image.rgb[2], 255);
  const std::size_t lastRow = static_cast<std::size_t>(359) * 640 * 3;
  EXPECT_EQ(image.rgb[lastRow], 255);
  const std::vector<std::uint8_t> jpeg = EncodeToJPG(image, 90);
  std::string error;
  Texture2DPtr decoded = ImageConversion::LoadImage("report", {reinterpret_cast<const char*>(jpeg.data()), jpeg.size()}, &error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width(), 640);
  // Top and bottom halves, whichever way the decoder counts rows, are red and blue.
  const Color a = decoded->GetPixel(320, 40), b = decoded->GetPixel(320, 320);
  const Color red = a.r > b.r ? a : b, blue = a.r > b.r ? b : a;
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.b, 0.1f);
  EXPECT_GT(blue.b, 0.9f);
  EXPECT_LT(blue.r, 0.1f);
}

TEST_F(FrameDrawerTest, TheSameStateGivesTheSamePixelsAndAPngOfIt) {
  SceneObject& canvas = Canvas("MenuCanvas");
  Child(canvas, "PlayButton").AddComponent<ui::Button>();
  Child(canvas, "Title").AddComponent<ui::Text>().text = "<color=#ff0000>Dungeon</color>";
  FrameDrawer::Current().DrawNow();
  const std::vector<std::uint8_t> first = DrawnFrame::Current().rgba;
  FrameDrawer::Current().DrawNow();
  EXPECT_TRUE(first == DrawnFrame::Current().rgba);
  const std::vector<std::uint8_t> png = EncodeToPNG(640, 360, first);
  Texture2DPtr decoded = ImageConversion::LoadImage("shot", {reinterpret_cast<const char*>(png.data()), png.size()});
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->height(), 360);
  EXPECT_THROW(EncodeToPNG(640, 361, first), std::invalid_argument);
  EXPECT_FALSE(WriteDrawnFramePng(DrawnFrame{rt}, "unused.png"));
}

// The box a label's ink covers on the dark frame (pixels clearly brighter than the background).
Box InkBox(Box within) {
  Box ink{1 << 20, 1 << 20, -1, -1};
  for (int y = within.y0; y < within.y1; ++y)
    for (int x = within.x0; x < within.x1; ++x)
      if (At(x, y).g - kBackground.g > 8)
        ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1), std::max(ink.y1, y + 1)};
  return ink;
}

std::vector<std::uint32_t> PixelsOf(Box within) {
  std::vector<std::uint32_t> out;
  for (int y = within.y0; y < within.y1; ++y)
    for (int x = within.x0; x < within.x1; ++x) out.push_back(DrawnFrame::Current().Pixel(x, y));
  return out;
}

// A label's own scale shrinks its text with its box: a font doubled at half scale (how labels are
// sharpened) draws the text at the size and in the pixels it had, where the canvas's scale alone
// drew it twice as large.
TEST_F(FrameDrawerTest, ALabelsOwnScaleSizesItsTextWithItsBox) {
  SceneObject& canvas = Canvas("SheetCanvas");
  SceneObject& label = Child(canvas, "Armor");
  ui::RectTransform& rect = Placed(label, {0, 0}, {300, 40});
  ui::Text& text = label.AddComponent<ui::Text>();
  text.text = "Armor 1234";
  text.color = Color::white();
  text.fontSize = 18;
  text.alignment = ui::TextAnchor::MiddleCenter;
  FrameDrawer::Current().DrawNow();
  const Box box = BoxOf(rect);
  const Box around{box.x0 - 20, box.y0 - 20, box.x1 + 20, box.y1 + 20};
  const Box plain = InkBox(around);
  const std::vector<std::uint32_t> plainPixels = PixelsOf(around);
  ASSERT_GT(plain.y1 - plain.y0, 8) << FrameDrawer::Current().textProblem();

  struct Case {
    float scale;
    int fontSize;
  };
  for (const Case& c : {Case{0.5f, 36}, Case{0.25f, 72}, Case{2.0f, 9}}) {
    SCOPED_TRACE(c.scale);
    rect.SetSize({300 / c.scale, 40 / c.scale});
    label.transform().SetLocalScale({c.scale, c.scale, 1});
    text.fontSize = c.fontSize;
    FrameDrawer::Current().DrawNow();
    const Box scaledBox = BoxOf(rect);
    EXPECT_EQ(scaledBox.x0, box.x0);
    EXPECT_EQ(scaledBox.y1, box.y1);
    const Box ink = InkBox(around);
    EXPECT_NEAR(ink.x0, plain.x0, 1);
    EXPECT_NEAR(ink.x1, plain.x1, 1);
    EXPECT_NEAR(ink.y0, plain.y0, 1);
    EXPECT_NEAR(ink.y1, plain.y1, 1);
    // Each glyph is rendered at the pixel size it is shown: its edges as crisp as the plain one's.
    EXPECT_TRUE(PixelsOf(around) == plainPixels);
  }
}

TEST(RichText, TagsTheReaderKnowsAreTakenOutAndOtherAngleBracketsStay) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"<color=#ff0000>Red</color> and <b>bold</b>", "Red and bold"}, Case{"1 < 2 > 0", "1 < 2 > 0"},
                       Case{"<size=20>Big</size>", "Big"}, Case{"<unknown>x", "<unknown>x"}})
    EXPECT_EQ(draw::StripRichText(c.in), c.out);
}

}  // namespace
