#pragma once
// A character's health bar: its frame and canvas, the coloured fill, the value text, the strip
// of effect icons, and the target outline scheme eight puts on the hero's current target. The bar
// shows while the character is hurt, has a visible effect or (an enemy) is marked; an enemy's bar,
// once shown, stays for the rest of its life. A tap on the frame's screen rectangle may pick the
// enemy.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class CustomCharacter;
class Health;
class PlayerCharacter;
class CharacterStats;

class UIHealthBar : public engine::Component {
 public:
  static constexpr float kCanvasRemovalSeconds = 3.0f;
  // Outline colours, RGBA in 0..255.
  static constexpr engine::Color TargetOutlineInRangeColor{118 / 255.0f, 8 / 255.0f, 8 / 255.0f, 206 / 255.0f};
  static constexpr engine::Color TargetOutlineOutOfRangeColor{123 / 255.0f, 41 / 255.0f, 10 / 255.0f, 204 / 255.0f};
  static constexpr engine::Color FriendlyTargetOutlineColor{71 / 255.0f, 118 / 255.0f, 71 / 255.0f, 1.0f};
  // Fill colours by the share of health left.
  static constexpr engine::Color kHealthyFill{0, 1, 0, 0.5f};
  static constexpr engine::Color kWoundedFill{1, 0.92156863f, 0.015686275f, 0.6f};
  static constexpr engine::Color kCriticalFill{1, 0, 0, 1};

  engine::Ref<CustomCharacter> character;  // the bar's character; found among the parents when unset
  engine::Ref<engine::ui::RectTransform> barArea;  // the bar's frame
  engine::Ref<engine::ui::RectTransform> barFill;  // the coloured fill inside the frame
  engine::Ref<engine::ui::Image> barFillImage;
  engine::Ref<engine::SceneObject> effects;  // the effect icons under the bar
  engine::Ref<engine::ui::Canvas> canvas;    // enabled exactly while the bar is shown
  bool hideAfterZero = true;
  engine::Ref<engine::ui::Image> targetOutline;  // made at run time
  engine::Ref<engine::ui::Text> textBarValues;
  engine::Ref<PlayerCharacter> player;
  bool targetHighlighted = false;
  bool enemyGuiHasBeenShown = false;
  bool targetOutlineInWeaponRange = false;

  // The frame exists and is active, and the canvas exists and is enabled.
  bool IsBarShown() const;
  // The visibility rule: alive and (damaged, a visible effect, or an enemy that is marked).
  static bool ShouldShowHealthBar(bool isEnemy, bool isAlive, bool isDamaged, bool hasVisibleEffect,
                                  bool targetHighlighted);
  // The fill colour for the share of health left (0 to 1).
  static engine::Color FillColor(float healthPercent);

  // Marks the bar's character as the hero's target when highlighted and the character is a living
  // enemy; the look follows `inWeaponRange`. Re-evaluates the bar when the mark changed.
  void SetTargetHighlighted(bool highlighted, bool inWeaponRange);
  bool IsTargetOutlineShown() const { return outlineShown_; }
  bool IsTargetOutlineInWeaponRange() const { return outlineInRange_; }
  bool HasTargetOutlineImage() const { return targetOutline.Get() != nullptr; }
  engine::ui::Image* TargetOutlineImage() const { return targetOutline.Get(); }
  // The sprite resource the outline is drawn with.
  std::string_view TargetOutlineSprite() const;
  int Redraws() const { return redraws_; }

  void Init();
  void UpdateUI();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void EnsureTargetOutline();
  void UpdateTargetOutline();
  void Unsubscribe();
  engine::Routine RemoveCanvasLater();
  Health* health_ = nullptr;
  engine::Ref<CharacterStats> healthOwner_;
  engine::Ref<CustomCharacter> subscribedCharacter_;
  engine::EventToken stateToken_ = 0, valueToken_ = 0, damageToken_ = 0;
  bool outlineShown_ = false;
  bool outlineInRange_ = false;
  bool removalStarted_ = false;
  int redraws_ = 0;
};

// A character's overhead parts as a spawned enemy carries them, under one "Overhead" object of
// `character`: the health bar (frame, fill, value, canvas) with its strip of effect icons, and the
// floating damage and healing numbers. Returns the bar.
UIHealthBar& AddCharacterHealthBar(engine::SceneObject& character);

}  // namespace game
