#pragma once
// The HUD layout catalogue: per control scheme the movable controls the layout editor offers,
// with their default places on phones and on PC, editor frames, the part that must stay on
// screen, collision shapes, size limits and editor art; the editor's reserved zones and the HUD
// canvas's reference resolutions. Authored data, read only at run time. Lengths are HUD canvas
// units; shapes, clamp boxes and art are relative to a control's reference point, y up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "types/ControlScheme.h"
#include "ui/framework/HudCanvasProfile.h"

namespace engine::ui {
class Font;
}

namespace game {

// A box of the layout: centre relative to a control's reference point, full width and height.
struct LayoutBox {
  engine::Vec2 center{};
  engine::Vec2 size{};
};

struct LayoutCircle {
  engine::Vec2 center{};
  float radius = 0;
};

// An empty shape collides with nothing.
struct LayoutShape {
  std::vector<LayoutCircle> circles;
  std::vector<LayoutBox> boxes;
};

enum class LayoutZoneKind { Box = 0, Circle = 1 };
// Any role but None shows the icon the editor found for the item.
enum class LayoutIconRole { None = 0, Skill = 1, Potion = 2, Shield = 3, Weapon = 4 };
enum class LayoutArtEffect { None = 0, Shadow = 1, Outline = 2 };
enum class LayoutImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class LayoutTextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class LayoutWrapMode { Wrap = 0, Overflow = 1 };
enum class LayoutVerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class LayoutFontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One picture, text or mask of an item's or a zone's editor art.
struct LayoutArtLayer {
  engine::SpritePtr sprite;
  engine::Texture2DPtr texture;  // drawn as a raw image when no sprite is set
  std::string text;  // drawn when neither picture is set
  engine::Vec2 center{};
  engine::Vec2 size{};
  engine::Vec2 bounds{};  // authored; nothing reads it
  engine::Vec3 scale{1, 1, 1};
  engine::Vec3 rotation{};  // degrees about x, y, z
  engine::Color color{1, 1, 1, 1};
  bool isMask = false;
  bool showMask = false;
  std::int32_t maskIndex = -1;  // an earlier mask layer that clips this one
  LayoutIconRole iconRole = LayoutIconRole::None;
  LayoutImageType imageType = LayoutImageType::Simple;
  std::int32_t fillMethod = 0;
  std::int32_t fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;
  std::shared_ptr<engine::ui::Font> font;
  std::int32_t fontSize = 14;
  LayoutFontStyle fontStyle = LayoutFontStyle::Normal;
  LayoutTextAnchor alignment = LayoutTextAnchor::UpperLeft;
  float lineSpacing = 1;
  LayoutWrapMode horizontalOverflow = LayoutWrapMode::Wrap;
  LayoutVerticalWrapMode verticalOverflow = LayoutVerticalWrapMode::Truncate;
  LayoutArtEffect effect = LayoutArtEffect::None;
  engine::Color effectColor{0, 0, 0, 1};
  engine::Vec2 effectDistance{};

  // A mask that is not shown only clips.
  bool IsDrawn() const { return !isMask || showMask; }
  bool HasContent() const { return sprite || texture || !text.empty(); }
};

struct CatalogPlacement {
  bool hidden = false;  // the control does not exist on this platform
  std::int32_t side = 0;  // 0 left, 1 right
  engine::Vec2 offset{};  // x from the side's edge, y from the bottom
};

struct CatalogItem {
  std::string id;  // the HUD entry's id and the stored position's
  bool isMovement = false;
  CatalogPlacement placement{};
  bool hasPcPlacement = false;
  CatalogPlacement pcPlacement{};
  engine::Vec2 extent{};  // the editor frame
  // The part of the control that must stay inside the usable screen area; scaled with it.
  LayoutBox clampBox{};
  engine::Vec2 pivot{};  // authored; nothing reads it
  LayoutShape shape{};
  std::vector<LayoutArtLayer> layers;
  float minScale = 1.0f;
  float maxScale = 1.0f;

  // Only a factor strictly between 0 and 1 (above 1 for the maximum) counts; anything else is 1.
  float MinScale() const { return minScale > 0.0f && minScale < 1.0f ? minScale : 1.0f; }
  float MaxScale() const { return maxScale > 1.0f ? maxScale : 1.0f; }
  bool CanResize() const { return MaxScale() - MinScale() > 0.001f; }
  const CatalogPlacement& PlacementFor(bool pc) const { return pc && hasPcPlacement ? pcPlacement : placement; }
};

struct CatalogScheme {
  int scheme = 0;
  std::vector<CatalogItem> items;  // the editor's order
  const CatalogItem* Find(const std::string& id) const {
    for (const CatalogItem& item : items)
      if (item.id == id) return &item;
    return nullptr;
  }
};

struct CatalogZone {
  std::string name;
  LayoutZoneKind kind = LayoutZoneKind::Box;  // a circle has the diameter size.x
  engine::Vec2 anchor{};  // fraction of the HUD size, (0,0) bottom-left
  engine::Vec2 offset{};
  engine::Vec2 size{};
  std::vector<LayoutArtLayer> layers;
};

// Must equal the scaling of the real HUD canvas, so that the editor's HUD is as large as the HUD.
struct CatalogHudProfile {
  engine::Vec2 mobileReference{800, 600};
  float mobileMatch = 0;
  engine::Vec2 pcReference{1280, 768};
  float pcDefaultMatch = 0;
  float pcUltrawideMatch = 0.5f;

  // The HUD canvas size for a screen of `screen` pixels. A phone's HUD keeps the whole reference
  // box: scaled by the width alone, a screen wider than the reference's shape would be less high
  // than the places measured up from its bottom (the skills above the attack button fell off the top).
  engine::Vec2 LogicalSize(bool pc, engine::Vec2 screen) const {
    if (!pc) return HudCanvasProfile::WholeLogicalSize(screen, mobileReference, mobileMatch);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.0f;
    return HudCanvasProfile::LogicalSize(screen, pcReference,
                                         HudCanvasProfile::PcMatch(aspect, pcDefaultMatch, pcUltrawideMatch));
  }
};

struct ControlLayoutCatalog {
  static constexpr const char* ToolbarZone = "Toolbar";
  static constexpr const char* CloseZone = "Close";
  static constexpr const char* SizeStripZone = "Size Strip";

  CatalogHudProfile hud{};
  float leftSafeAreaShift = 27;
  float rightSafeAreaShift = 30;
  std::vector<CatalogScheme> schemes;
  std::vector<CatalogZone> zones;

  const CatalogScheme* FindScheme(ControlScheme scheme) const { return FindScheme(static_cast<int>(scheme)); }
  const CatalogScheme* FindScheme(int scheme) const {
    for (const CatalogScheme& entry : schemes)
      if (entry.scheme == scheme) return &entry;
    return nullptr;
  }
  const CatalogZone* FindZone(const std::string& zoneName) const {
    for (const CatalogZone& zone : zones)
      if (zone.name == zoneName) return &zone;
    return nullptr;
  }
};

}  // namespace game
