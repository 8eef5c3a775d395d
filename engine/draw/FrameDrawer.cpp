/*
 * Paints one software image per call of DrawNow: the background, then the world's top view, then
 * the UI over it. DrawWorld records the view it used in view_, which ToPixel and ShownViewCamera
 * read afterwards, so they answer for the last drawn view and not for the scene as it has since
 * become. Boxes and hints come from lists that are rebuilt when the live object count changes. For
 * the UI, a UiPass made for that one frame walks each root depth first, handing alpha and clip
 * down by value. The order of painting alone decides what covers what.
 */
#include "engine/draw/FrameDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/draw/DrawHint.h"
#include "engine/draw/Glyphs.h"
#include "engine/draw/UiPlacement.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#ifndef DUNGEON_FONT_FILE
#error "the build names the font file (engine/draw/area.cmake)"
#endif

namespace engine::draw {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kPi = 3.14159265358979f;

constexpr Rgba kBackground{14, 14, 20, 255};
constexpr Rgba kFloor{58, 54, 50, 255};
constexpr Rgba kWall{118, 110, 100, 255};
constexpr Rgba kWallEdge{150, 142, 128, 255};
constexpr Rgba kButtonPlate{46, 58, 82, 255};
constexpr Rgba kUnspritedImage{96, 108, 130, 255};
constexpr Rgba kFocusFrame{240, 196, 64, 255};
constexpr Rgba kBackdrop{8, 8, 12, 200};

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// kind; the return after it serves values outside the enum.
Rgba KindColour(DrawKind kind) {
  switch (kind) {
    case DrawKind::Hero: return {70, 200, 90, 255};
    case DrawKind::Enemy: return {210, 60, 50, 255};
    case DrawKind::Ally: return {80, 140, 230, 255};
    case DrawKind::Door: return {140, 90, 40, 255};
    case DrawKind::Chest: return {220, 180, 40, 255};
    case DrawKind::Stairs: return {60, 200, 210, 255};
    case DrawKind::Projectile: return {255, 150, 40, 255};
    case DrawKind::Loot: return {250, 230, 90, 255};
    case DrawKind::Effect: return {200, 90, 220, 120};
    case DrawKind::Object: return {150, 150, 170, 255};
    case DrawKind::Container: return {165, 110, 60, 255};
    case DrawKind::Trap: return {235, 85, 30, 255};
    case DrawKind::Shrine: return {150, 110, 240, 255};
  }
  return {150, 150, 170, 255};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Scales the alpha the colour already has instead of replacing it, so fades combine: an effect's
// 120 at 0.35 becomes 42. Clamping the factor keeps the result within a byte.
Rgba WithAlpha(Rgba c, float alpha) {
  c.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(c.a) * std::clamp(alpha, 0.0f, 1.0f)));
  return c;
}

// "CloudSaveGoogleButton" reads "Cloud Save Google": a button the layouts gave no label.
std::string LabelOfName(const std::string& name) {
  std::string base = name;
  // Each suffix is tried once, in this order, so "VolumeSliderButton" loses both and reads
  // "Volume". A name that is nothing but a suffix, such as "Button", keeps it and still gives a
  // label.
  for (const char* suffix : {"Button", "Toggle", "Slider"}) {
    const std::string s = suffix;
    if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0) base.resize(base.size() - s.size());
  }
  std::string out;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const auto c = static_cast<unsigned char>(base[i]);
    // A space goes in only where a capital follows a character that is not one, so "HUDPanel"
    // stays in one piece. The casts matter for bytes above 127: isupper is undefined for negative
    // values.
    if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(base[i - 1]))) out += ' ';
    out += base[i] == '_' ? ' ' : base[i];
  }
  return out;
}

// Takes two opposite corners to screen points and flips them, since screen y grows upward and
// image rows grow downward. The upper corner b therefore gives the first row: in an image 1080
// high, screen y from 100 to 150 becomes rows 930 to 980.
PixelRect ScreenRectOf(const ui::RectTransform& rect, int imageHeight) {
  const Rect r = ui::RectTransformUtility::CanvasRect(rect);
  const Vec2 a = ui::RectTransformUtility::ScreenPointOf(rect, {r.x, r.y});
  const Vec2 b = ui::RectTransformUtility::ScreenPointOf(rect, {r.x + r.width, r.y + r.height});
  return {static_cast<int>(std::lround(a.x)), imageHeight - static_cast<int>(std::lround(b.y)),
          static_cast<int>(std::lround(b.x)), imageHeight - static_cast<int>(std::lround(a.y))};
}

bool NameHas(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// State for one walk over the UI roots. It borrows the raster, the glyphs and the focused object,
// so it must not outlive the frame. With a null `focused` no widget gets the selected tint or the
// focus frame.
struct UiPass {
  Raster& raster;
  Glyphs& glyphs;
  const SceneObject* focused;

  // `canvasScale` is the canvas's; the label's own scale (its rectangle's, as its box has) shrinks
  // or grows the text with the box, so a font doubled at half scale is drawn at the size it had.
  // Glyphs are rendered at the pixel size they are shown, so such a label is drawn as sharp as
  // the plain one and no sharper.
  void Text(const ui::Text& text, PixelRect box, float canvasScale, float alpha) {
    const std::string shown = text.supportRichText ? StripRichText(text.text) : text.text;
    const float scale = canvasScale * std::fabs(text.transform().localScale().y);
    // Written as a negation so that NaN is turned away along with zero; the best-fit size below
    // divides by this scale.
    if (!(scale > 0.0f)) return;
    int size = text.fontSize;
    // Best fit looks at the box height only, as for a single line: 50 pixels at scale 2 give 50 /
    // 2 / 1.25 = 20, which is then held between the text's own limits. The scale is multiplied
    // back in for the draw.
    if (text.resizeTextForBestFit)
      size = std::clamp(static_cast<int>(static_cast<float>(box.y1 - box.y0) / scale / 1.25f), text.resizeTextMinSize,
                        text.resizeTextMaxSize);
    const int anchor = static_cast<int>(text.alignment);
    // The alignment counts three columns to a row, so the remainder is the horizontal place and
    // the quotient the vertical one: 5 gives 2 and 1, which Glyphs::Draw lays out as right and
    // middle.
    TextPlacement place{anchor % 3, anchor / 3, text.horizontalOverflow == ui::HorizontalWrapMode::Wrap, text.lineSpacing};
    glyphs.Draw(raster, shown, box, std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale))),
                WithAlpha(ToRgba(text.color), alpha), place);
  }

  void Image(const ui::Image& image, PixelRect box, Color tint, float alpha) {
    // Without its sprite's picture a plain white image would be a white block: it is drawn in a
    // slate tone, so that white texts and icons on it stay readable.
    Color base = image.color;
    if (!image.sprite && base.r == 1.0f && base.g == 1.0f && base.b == 1.0f) base = {kUnspritedImage.r / 255.0f, kUnspritedImage.g / 255.0f, kUnspritedImage.b / 255.0f, base.a};
    const Rgba c = WithAlpha(ToRgba(Multiply(base, tint)), alpha);
    if (image.type != ui::Image::Type::Filled) {
      if (image.sprite) {
        // A picture the drawer cannot show (an icon, a hand, a stick): its place as a frame over a
        // faint fill, so it neither vanishes nor covers what lies under it as a solid block.
        raster.FillRect(box, WithAlpha(c, 0.2f));
        raster.StrokeRect(box, 2, WithAlpha(c, 0.85f));
        return;
      }
      raster.FillRect(box, c);
      return;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    switch (image.fillMethod) {
      case ui::Image::FillMethod::Horizontal:
        raster.FillRect({box.x0, box.y0, box.x0 + static_cast<int>(std::lround(static_cast<float>(w) * fill)), box.y1}, c);
        break;
      case ui::Image::FillMethod::Vertical: {
        // A bar 40 pixels high at 0.25 fills 10 rows: the lowest ten from a bottom origin,
        // otherwise the top ten.
        const int filled = static_cast<int>(std::lround(static_cast<float>(h) * fill));
        if (image.fillOrigin == ui::Image::OriginVertical::Bottom) raster.FillRect({box.x0, box.y1 - filled, box.x1, box.y1}, c);
        else raster.FillRect({box.x0, box.y0, box.x1, box.y0 + filled}, c);
        break;
      }
      default: {
        // A radial fill as a pie from the top, clockwise.
        const Vec2 centre{static_cast<float>(box.x0 + box.x1) * 0.5f, static_cast<float>(box.y0 + box.y1) * 0.5f};
        const float radius = static_cast<float>(std::min(w, h)) * 0.5f;
        const PixelRect outer = raster.clip();
        raster.SetClip(box.Intersect(outer));
        // Angles grow counterclockwise with pi/2 at the top, so a fill of 0.25 spans 0 to pi/2,
        // the upper right quarter. The factor 1.5 exceeds the square root of 2, so the pie reaches
        // the corners of a square box, and the clip cuts off what goes past the edges.
        raster.FillArc(centre, 0, radius * 1.5f, kPi / 2 - fill * 2 * kPi, kPi / 2, c);
        raster.SetClip(outer);
      }
    }
  }

  // Paints the widget's own parts from back to front: plate or image, then the toggle, slider or
  // field marks, then a fallback label, then the focus frame. Walk visits the children afterwards,
  // so their images and texts land on top.
  void Widget(const ui::Selectable& widget, const SceneObject& o, PixelRect box, float scale, float alpha) {
    const bool isFocused = &o == focused;
    Color tint = widget.colors.normalColor;
    // The order decides the tint: a widget that is not interactable looks disabled even while
    // focused, and focus wins over the highlight.
    if (!widget.IsInteractable()) tint = widget.colors.disabledColor;
    else if (isFocused) tint = widget.colors.selectedColor;
    else if (widget.highlighted) tint = widget.colors.highlightedColor;
    if (const auto* image = o.GetComponent<ui::Image>()) Image(*image, box, tint, alpha);
    else raster.FillRect(box, WithAlpha(ToRgba(Multiply({kButtonPlate.r / 255.0f, kButtonPlate.g / 255.0f, kButtonPlate.b / 255.0f, 1}, tint)), alpha));
    const int h = box.y1 - box.y0;
    if (const auto* toggle = dynamic_cast<const ui::Toggle*>(&widget)) {
      // Sizes follow the box height: at 40 the square is 20 wide and sits 10 in from the left and
      // 10 down.
      const int side = std::max(6, h / 2), x = box.x0 + h / 4, y = box.y0 + (h - side) / 2;
      raster.StrokeRect({x, y, x + side, y + side}, 2, WithAlpha({230, 230, 230, 255}, alpha));
      if (toggle->isOn()) raster.FillRect({x + 4, y + 4, x + side - 4, y + side - 4}, WithAlpha({90, 210, 110, 255}, alpha));
    } else if (const auto* slider = dynamic_cast<const ui::Slider*>(&widget)) {
      const float range = slider->maxValue - slider->minValue;
      // A range of zero or less shows an empty bar instead of being divided by. The track is inset
      // 8 pixels at both ends, so in a box 216 wide a share of 0.25 fills 200 * 0.25 = 50 pixels.
      const float t = range > 0 ? (slider->value() - slider->minValue) / range : 0;
      const int track = box.y0 + h / 2;
      raster.FillRect({box.x0 + 8, track - 3, box.x1 - 8, track + 3}, WithAlpha({20, 24, 32, 255}, alpha));
      raster.FillRect({box.x0 + 8, track - 3, box.x0 + 8 + static_cast<int>(static_cast<float>(box.x1 - box.x0 - 16) * t), track + 3},
                      WithAlpha({110, 180, 240, 255}, alpha));
    } else if (const auto* field = dynamic_cast<const ui::InputField*>(&widget)) {
      glyphs.Draw(raster, field->text, {box.x0 + 8, box.y0, box.x1 - 8, box.y1},
                  std::max(1, static_cast<int>(std::lround(18 * scale))), WithAlpha({240, 240, 240, 255}, alpha), {0, 1, false, 1});
    }
    // A Text anywhere below the widget replaces the label made from its name. Input fields never
    // get that label, as it would be written over the typed text.
    if (!o.GetComponentInChildren<ui::Text>() && !dynamic_cast<const ui::InputField*>(&widget))
      glyphs.Draw(raster, LabelOfName(o.GetName()), box, std::max(1, static_cast<int>(std::lround(18 * scale))),
                  WithAlpha({235, 235, 240, 255}, alpha), {1, 1, false, 1});
    if (isFocused) raster.StrokeRect(box, 3, WithAlpha(kFocusFrame, alpha));
  }

  // `clip` is where the object may draw: a scroll view's viewport narrows it for its content, so
  // content scrolled out of view is not drawn over its neighbours.
  void Walk(const SceneObject& o, float alpha, bool root, PixelRect clip) {
    // Each early return in this method drops the whole subtree, not just this object. The canvas
    // test below is for nested canvases; a root's own canvas is not examined here.
    if (!o.activeInHierarchy()) return;
    if (!root)
      if (const auto* canvas = o.GetComponent<ui::Canvas>(); canvas && !canvas->enabled()) return;
    // Groups multiply on the way down: a group at 0.5 inside another at 0.5 leaves 0.25 for
    // everything below it.
    if (const auto* group = o.GetComponent<ui::CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    // The viewport is noted when the scroll view is met and applied once the walk reaches its
    // content, which may lie several levels deeper. This relies on the scroll view being visited
    // before its content.
    if (const auto* scroll = o.GetComponent<ui::ScrollRect>(); scroll && scroll->isActiveAndEnabled())
      if (const ui::RectTransform* port = scroll->ViewRect(); port && scroll->content)
        contents.push_back({&scroll->content->sceneObject(), ScreenRectOf(*port, raster.height())});
    // Intersecting instead of replacing keeps a nested scroll view's content inside the outer
    // viewport too.
    for (const ShownContent& shown : contents)
      if (shown.content == &o) clip = clip.Intersect(shown.viewport);
    if (clip.Empty()) return;
    // Set anew for each object, since a sibling's subtree walked just before may have left a
    // narrower clip in the raster.
    raster.SetClip(clip);
    if (const auto* rect = o.GetComponent<ui::RectTransform>()) {
      const PixelRect box = ScreenRectOf(*rect, raster.height());
      const float scale = ui::RectTransformUtility::ScaleFactorOf(*rect);
      const auto* widget = o.GetComponent<ui::Selectable>();
      const auto* image = o.GetComponent<ui::Image>();
      // At most one of these backgrounds is drawn. An enabled widget paints its own image, so the
      // image branch must not paint it a second time. The object's text follows, over whichever
      // was chosen.
      if (widget && widget->enabled()) {
        Widget(*widget, o, box, scale, alpha);
      } else if (image && image->enabled()) {
        Image(*image, box, Color::white(), alpha);
      } else if (!root && (NameHas(o.GetName(), "Dialog") || NameHas(o.GetName(), "Window"))) {
        raster.FillRect(box, WithAlpha(kBackdrop, alpha));
      }
      if (const auto* text = o.GetComponent<ui::Text>(); text && text->enabled()) Text(*text, box, scale, alpha);
    }
    for (const SceneObject* child : ChildrenInDrawOrder(o)) Walk(*child, alpha, false, clip);
  }

  // The contents of the scroll views met so far this pass, each with its viewport.
  struct ShownContent {
    const SceneObject* content;
    PixelRect viewport;
  };
  // Entries stay until the pass ends. Each matches a single content object, so those of scroll
  // views already left narrow nothing else.
  std::vector<ShownContent> contents;
};

}  // namespace

// Turns the offset from the centre by the heading so that the view's forward points up the image,
// then scales it and flips y. With heading 90, 20 pixels per unit and an image of 200 by 100, a
// point one unit along +x lands at (100, 30). World height is ignored.
Vec2 TopView::ToPixel(Vec3 world) const {
  const float h = headingDegrees * kDegToRad;
  const float dx = world.x - centre.x, dz = world.z - centre.z;
  const float vx = dx * std::cos(h) - dz * std::sin(h);
  const float vy = dx * std::sin(h) + dz * std::cos(h);
  return {static_cast<float>(width) * 0.5f + vx * pixelsPerUnit, static_cast<float>(height) * 0.5f - vy * pixelsPerUnit};
}

FrameDrawer::FrameDrawer(Runtime& runtime) : runtime_(runtime) {}
FrameDrawer::~FrameDrawer() = default;

// The camera object is made on first need and reused while the reference still yields it. Pose and
// lens are rewritten on each call, so call again after a new frame to get them in step with it.
// The size checks also guard the divisions below.
Camera* FrameDrawer::ShownViewCamera() {
  if (!view_.shown || view_.height <= 0 || view_.pixelsPerUnit <= 0) return nullptr;
  Camera* camera = shownViewCamera_.Get();
  if (!camera) {
    SceneObject& object = runtime_.CreateObject("ShownViewCamera");
    runtime_.KeepAliveAcrossLoads(object);
    camera = &object.AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->orthographic = true;
    shownViewCamera_ = Ref<Camera>(camera);
  }
  // From 100 units above the centre, a far plane at 200 covers heights from 100 above the centre
  // to 100 below it.
  constexpr float kHeightAbove = 100.0f;
  camera->transform().SetPositionAndRotation(view_.centre + Vec3{0, kHeightAbove, 0},
                                             Quat::Euler(90.0f, view_.headingDegrees, 0.0f));
  camera->nearClipPlane = 0.0f;
  camera->farClipPlane = 2 * kHeightAbove;
  // Half the image height in world units: 720 pixels at 20 per unit give 18.
  camera->orthographicSize = static_cast<float>(view_.height) * 0.5f / view_.pixelsPerUnit;
  camera->aspect = static_cast<float>(view_.width) / static_cast<float>(view_.height);
  return camera;
}

// Callers must test for null before setting health or spent on the result. Enabling the drawer
// later does not go back over objects this call turned away.
DrawHint* MarkForDrawing(SceneObject& object, DrawKind kind, float radius) {
  const auto* drawer = Runtime::Current().FindService<FrameDrawer>();
  if (!drawer || !drawer->enabled() || object.GetComponent<DrawHint>()) return nullptr;
  auto& hint = object.AddComponent<DrawHint>();
  hint.kind = kind;
  hint.radius = radius;
  return &hint;
}

FrameDrawer& FrameDrawer::Current() { return Runtime::Current().Service<FrameDrawer>(); }

void FrameDrawer::Enable() {
  enabled_ = true;
  // The phase hook is added once and stays; Disable only clears the flag that it tests. A second
  // hook would draw each frame twice. The hook captures `this`, so the drawer must live as long as
  // the hook can run.
  if (hooked_) return;
  hooked_ = true;
  runtime_.AddPhaseHook(FramePhase::EndOfFrame, [this] {
    if (enabled_) DrawNow();
  });
}

// The glyphs are made by the first UI draw, so the answer is empty before that even if the font
// cannot be read. The static string gives the returned reference something lasting to point to.
const std::string& FrameDrawer::textProblem() const {
  static const std::string none;
  return glyphs_ ? glyphs_->problem() : none;
}

// Searching the scene is skipped while the live object count is unchanged. Hints are kept as
// references and read afresh in each draw, whereas boxes are copied as plain extents and stay as
// they were at the last listing.
void FrameDrawer::RefreshSceneLists() {
  const int live = runtime_.LiveObjectCount();
  if (live == listedObjects_ && listedFrame_ >= 0) return;
  listedObjects_ = live;
  listedFrame_ = runtime_.frameCount();
  boxes_.clear();
  hints_.clear();
  for (DrawHint* hint : runtime_.FindAll<DrawHint>(false)) hints_.emplace_back(hint);
  for (BoxCollider* box : runtime_.FindAll<BoxCollider>(false)) {
    // A box moved by a rigidbody would be drawn where it stood when listed, so such boxes are left
    // out, as are triggers and disabled ones. Boxes under a hinted object are skipped next,
    // because the hint draws that object.
    if (!box->enabled() || box->isTrigger() || box->attachedRigidbody()) continue;
    if (box->GetComponentInParent<DrawHint>()) continue;
    const Bounds b = box->bounds();
    const Vec3 lo = b.min(), hi = b.max();
    if (hi.x - lo.x <= 0 || hi.z - lo.z <= 0) continue;
    // Up to knee height it is ground to walk on, above it a wall.
    boxes_.push_back({lo.x, lo.z, hi.x, hi.z, hi.y > 0.6f});
  }
  // Floors under walls: the walls are drawn last whatever the scene's order.
  std::stable_partition(boxes_.begin(), boxes_.end(), [](const StaticBox& b) { return !b.wall; });
}

void FrameDrawer::DrawWorld(Raster& raster) {
  // Cleared before the camera test, so that without a main camera ShownViewCamera gives none
  // instead of an outdated view.
  view_.shown = false;
  Camera* camera = Camera::main();
  if (!camera) return;
  RefreshSceneLists();
  const DrawHint* hero = nullptr;
  for (const Ref<DrawHint>& h : hints_)
    if (const DrawHint* hint = h.Get(); hint && hint->kind == DrawKind::Hero && hint->sceneObject().activeInHierarchy()) {
      hero = hint;
      break;
    }
  view_.shown = true;
  // The view follows the first active hero in the list, or the camera's own position when there is
  // none. The heading comes from the camera either way.
  view_.centre = hero ? hero->transform().position() : camera->transform().position();
  view_.headingDegrees = camera->transform().eulerAngles().y;
  view_.width = raster.width();
  view_.height = raster.height();
  view_.pixelsPerUnit = static_cast<float>(raster.height()) / std::max(1.0f, viewHeightUnits);
  // Half the image's diagonal in world units, enough to reach the corners at any heading. At 1280
  // by 720 and 20 pixels per unit that is about 36.7 units.
  const float reach = std::sqrt(static_cast<float>(raster.width() * raster.width() + raster.height() * raster.height())) *
                      0.5f / view_.pixelsPerUnit;
  for (const StaticBox& b : boxes_) {
    if (b.x1 < view_.centre.x - reach || b.x0 > view_.centre.x + reach || b.z1 < view_.centre.z - reach ||
        b.z0 > view_.centre.z + reach)
      continue;
    // The corners go round the rectangle in order, as both the convex fill and the edge lines
    // between neighbours need.
    const Vec2 quad[4] = {view_.ToPixel({b.x0, 0, b.z0}), view_.ToPixel({b.x1, 0, b.z0}), view_.ToPixel({b.x1, 0, b.z1}),
                          view_.ToPixel({b.x0, 0, b.z1})};
    raster.FillConvex(quad, 4, b.wall ? kWall : kFloor);
    if (b.wall)
      for (int i = 0; i < 4; ++i) raster.Line(quad[i], quad[(i + 1) % 4], 1.0f, kWallEdge);
  }
  // Things first, characters above them.
  for (int pass = 0; pass < 2; ++pass)
    for (const Ref<DrawHint>& h : hints_) {
      const DrawHint* hint = h.Get();
      if (!hint || !hint->enabled() || !hint->sceneObject().activeInHierarchy()) continue;
      const bool character = hint->kind == DrawKind::Hero || hint->kind == DrawKind::Enemy || hint->kind == DrawKind::Ally;
      if (character != (pass == 1)) continue;
      const Vec3 at = hint->transform().position();
      if (std::abs(at.x - view_.centre.x) > reach || std::abs(at.z - view_.centre.z) > reach) continue;
      // The radius comes from the hint, else from half the collider's longer ground side, else it
      // is 0.5. A collider of 1 by 3 gives 1.5.
      float radius = hint->radius;
      if (radius <= 0)
        if (const auto* collider = hint->sceneObject().GetComponent<Collider>()) {
          const Bounds b = collider->bounds();
          radius = std::max(b.max().x - b.min().x, b.max().z - b.min().z) * 0.5f;
        }
      if (radius <= 0) radius = 0.5f;
      Rgba colour = hint->color.a > 0 ? ToRgba(hint->color) : KindColour(hint->kind);
      if (hint->spent && hint->spent()) colour = WithAlpha(colour, 0.35f);
      const Vec2 p = view_.ToPixel(at);
      // Discs, rings and diamonds keep at least 2 pixels of radius, so small things stay visible
      // when zoomed out. The turned squares use the world radius instead.
      const float r = std::max(2.0f, radius * view_.pixelsPerUnit);
      switch (hint->kind) {
        case DrawKind::Door:
        case DrawKind::Chest:
        case DrawKind::Stairs:
        case DrawKind::Container: {
          // s is the forward direction turned a quarter on the ground. Adding and subtracting the
          // two gives the corners in order round the square, whose side is twice the radius.
          const Vec3 f = hint->transform().forward(), s{f.z, 0, -f.x};
          const Vec3 c[4] = {at + (f + s) * radius, at + (f - s) * radius, at + (f * -1.0f - s) * radius, at + (s - f) * radius};
          const Vec2 quad[4] = {view_.ToPixel(c[0]), view_.ToPixel(c[1]), view_.ToPixel(c[2]), view_.ToPixel(c[3])};
          raster.FillConvex(quad, 4, colour);
          break;
        }
        case DrawKind::Loot: {
          const Vec2 diamond[4] = {{p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}};
          raster.FillConvex(diamond, 4, colour);
          break;
        }
        case DrawKind::Trap:
          // A ring: the floor shows through where the hero should not step.
          raster.FillArc(p, r * 0.55f, r, 0, 2 * kPi, colour);
          break;
        case DrawKind::Shrine:
          raster.FillDisc(p, r, colour);
          // The core takes the alpha of the disc, so a spent shrine fades as a whole.
          raster.FillDisc(p, r * 0.4f, WithAlpha({255, 250, 220, 255}, colour.a / 255.0f));
          break;
        default:
          raster.FillDisc(p, r, colour);
      }
      if (character) {
        const Vec3 f = hint->transform().forward();
        // The tick ends at one and a half radii, so it sticks out beyond the disc; its height
        // component is dropped.
        const Vec2 tip = view_.ToPixel(at + Vec3{f.x, 0, f.z} * (radius * 1.5f));
        raster.Line(p, tip, std::max(2.0f, r * 0.25f), {245, 245, 245, 255});
      }
      if (hint->health) {
        const float share = std::clamp(hint->health(), 0.0f, 1.0f);
        raster.FillArc(p, r + 2, r + 5, 0, 2 * kPi, {30, 30, 30, 200});
        // The arc starts at the top and runs clockwise over a dark full ring. Its colour blends
        // with the share: full health gives (0, 230, 40), half (115, 130, 40) and none (230, 30,
        // 40).
        const Rgba arc{static_cast<std::uint8_t>(std::lround(230 * (1 - share))), static_cast<std::uint8_t>(std::lround(200 * share + 30)), 40, 255};
        raster.FillArc(p, r + 2, r + 5, kPi / 2 - share * 2 * kPi, kPi / 2, arc);
      }
    }
}

void FrameDrawer::DrawUi(Raster& raster) {
  // Must come before the walk, which reads the rectangles this step settles. The glyphs below are
  // kept between frames, so their cache of rendered characters carries over.
  PlaceUnplacedWidgets(runtime_);
  if (!glyphs_) glyphs_ = std::make_unique<Glyphs>(DUNGEON_FONT_FILE);
  const ui::EventSystem* events = ui::EventSystem::current();
  UiPass pass{raster, *glyphs_, events ? events->currentSelectedGameObject() : nullptr, {}};
  for (SceneObject* root : UiRoots(runtime_)) pass.Walk(*root, 1.0f, true, {0, 0, raster.width(), raster.height()});
  raster.ResetClip();
}

void FrameDrawer::DrawNow() {
  const Screen& screen = runtime_.Service<Screen>();
  DrawnFrame& frame = runtime_.Service<DrawnFrame>();
  // At least one pixel each way, so a screen without a size still gives a valid image and no
  // division by a zero height.
  frame.width = std::max(1, screen.width);
  frame.height = std::max(1, screen.height);
  Raster raster(frame.width, frame.height, frame.rgba);
  raster.Clear(kBackground);
  DrawWorld(raster);
  DrawUi(raster);
  frame.frame = runtime_.frameCount();
  ++drawnFrames;
}

}  // namespace engine::draw
