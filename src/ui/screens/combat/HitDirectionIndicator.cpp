/*
 * Shows arcs around the hero that point to enemies who hit him from out of view. Update follows
 * the current hero and subscribes to his health; each qualifying hit fills a slot with the enemy,
 * its position, the time and a strength. LateUpdate then places, turns and fades the arc of each
 * active slot until its life ends. The slots and their images are made once in Awake and reused,
 * so a hit creates no objects.
 */
#include "ui/screens/combat/HitDirectionIndicator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "types/AttackType.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr engine::Vec3 kUp{0, 1, 0};

}  // namespace

// ---- Geometry ----

engine::Texture2DPtr HitDirectionIndicator::BuildArcTexture(int width, int height, float arcDegrees) {
  // Draws a soft-edged piece of a ring whose middle points up, which is the zero direction
  // ArcRotation turns from.
  auto texture = engine::Texture2D::Create("HitDirectionArc", width, height);
  const float cx = static_cast<float>(width) / 2.0f;  // the outer radius
  const float thickness = 0.3f * static_cast<float>(height);
  const float inner = cx - thickness;
  // Puts the top of the circle on the texture's upper edge. For 256 by 64 the radius is 128 and
  // the centre lies at -64, below the texture.
  const float centreY = static_cast<float>(height) - cx;
  const float halfArc = arcDegrees / 2.0f;
  // The ends fade over the outer 35% of each half: an arc of 60 degrees is full up to 19.5 degrees
  // from its middle and gone at 30.
  const float fade = 0.35f * halfArc;
  std::vector<engine::Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      // The half steps measure from pixel centres.
      const float dx = static_cast<float>(j) + 0.5f - cx, dy = static_cast<float>(i) + 0.5f - centreY;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float angle = std::atan2(dx, dy) / engine::Mathf::Deg2Rad;
      // 1 on the middle line of the band, falling to 0 at its inner and outer edge; outside the
      // band the value is negative and clamps to 0.
      const float radial = Clamp01(std::min(cx - d, d - inner) / (thickness / 2.0f));
      const float angular = Clamp01((halfArc - std::fabs(angle)) / fade);
      const float alpha = Clamp01(1.6f * radial * angular);
      // Stays 0 until radial passes one half, so the brighter colour is confined to the core of
      // the band and the edges stay dark red.
      const float t = Clamp01(Clamp01(2.0f * radial - 1.0f) * angular);
      pixels[static_cast<std::size_t>(i) * static_cast<std::size_t>(width) + static_cast<std::size_t>(j)] =
          engine::Color(0.85f + 0.15f * t, 0.02f + 0.53f * t, 0.02f + 0.38f * t, alpha);
    }
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

// The signed angle in the ground plane: 0 ahead, 90 right, -90 left. Facing (0,0,1) with the
// attacker at (1,0,0), right is 1 and ahead is 0, which gives 90. Heights are ignored; when either
// vector has no horizontal part there is no direction and the result is 0.
float HitDirectionIndicator::AttackerYaw(engine::Vec3 cameraForward, engine::Vec3 toAttacker) {
  const float fx = cameraForward.x, fz = cameraForward.z, dx = toAttacker.x, dz = toAttacker.z;
  if ((fx == 0.0f && fz == 0.0f) || (dx == 0.0f && dz == 0.0f)) return 0.0f;
  // The right-hand side of facing f is (f.z, 0, -f.x): clockwise seen from above.
  const float right = dx * fz - dz * fx;
  const float ahead = dx * fx + dz * fz;
  return std::atan2(right, ahead) / engine::Mathf::Deg2Rad;
}

// Yaw 0 is the point above the centre and 90 the point to its right, matching AttackerYaw.
engine::Vec2 HitDirectionIndicator::EllipsePoint(engine::Vec2 centre, float yawDegrees) {
  const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
  return {centre.x + kRadiusX * std::sin(yaw), centre.y + kRadiusY * std::cos(yaw)};
}

// Follows the ellipse's outward normal, not the yaw itself, so that the arc lies along the curve.
// Were kRadiusX twice kRadiusY, yaw 45 would give about -26.6. The sign flips because yaw grows
// clockwise and a z rotation counter-clockwise.
float HitDirectionIndicator::ArcRotation(float yawDegrees) {
  const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
  return -std::atan2(std::sin(yaw) / kRadiusX, std::cos(yaw) / kRadiusY) / engine::Mathf::Deg2Rad;
}

bool HitDirectionIndicator::IsOnScreen(engine::Vec3 viewportPoint) {
  // The depth test is needed because a point behind the camera can also project into the 0 to 1
  // range.
  return viewportPoint.x >= 0.0f && viewportPoint.x <= 1.0f && viewportPoint.y >= 0.0f && viewportPoint.y <= 1.0f &&
         viewportPoint.z > 0.0f;
}

bool HitDirectionIndicator::IsEnemyVisible(const engine::Camera& camera, const EnemyCharacter& enemy) {
  // Tests a point one unit above the enemy's origin first; the search for a visible point runs
  // only for an enemy inside the view.
  if (!IsOnScreen(camera.WorldToViewportPoint(enemy.transform().position() + kUp))) return false;
  engine::Vec3 point{};
  return CustomUtils::TryGetSchemeEightVisibleEnemyPoint(camera.transform().position(), &enemy, point);
}

// ---- Set-up and the hero ----

void HitDirectionIndicator::Awake() {
  rect = GetComponent<engine::ui::RectTransform>();
  ownCanvas = &sceneObject().AddComponent<engine::ui::Canvas>();
  ownCanvas->SetEnabled(false);
  arcTexture = BuildArcTexture(kArcWidth, kArcHeight, kArcDegrees);
  arcSprite = engine::Sprite::Create("HitDirectionArc", arcTexture);
  engine::Runtime& rt = engine::Runtime::Current();
  for (int k = 0; k < kSlotCount; ++k) {
    engine::SceneObject& arc = rt.CreateObject("Arc" + std::to_string(k));
    arc.transform().SetParent(&transform(), false);
    auto& arcRect = arc.AddComponent<engine::ui::RectTransform>();
    arcRect.SetSize({static_cast<float>(kArcWidth), static_cast<float>(kArcHeight)});
    auto& image = arc.AddComponent<engine::ui::Image>();
    image.sprite = arcSprite;
    image.color = ArcColor;
    // Images and canvas start disabled; LateUpdate enables them once there is an arc to draw.
    image.SetEnabled(false);
    slots[static_cast<std::size_t>(k)].image = &image;
  }
}

void HitDirectionIndicator::Follow(PlayerCharacter* hero) {
  // The old health is touched only while the stats it came from still exist.
  if (health_ && healthOwner_.Get()) health_->OnDamageReceived.Remove(damageToken_);
  health_ = nullptr;
  player = hero;
  // Forgets the old hero's camera, so PlayerCamera looks for the new hero's.
  cam = nullptr;
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  if (Health* h = stats ? stats->HealthStat() : nullptr) {
    health_ = h;
    healthOwner_ = stats;
    // The handler holds a reference instead of `this`, so an event arriving after the indicator is
    // gone does nothing.
    const engine::Ref<HitDirectionIndicator> self(this);
    damageToken_ = h->OnDamageReceived.Add([self](Health*, const DamageReceivedEventArgs& args) {
      if (HitDirectionIndicator* indicator = self.Get()) indicator->OnDamageReceived(args);
    });
  }
}

void HitDirectionIndicator::Update() {
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  // Also runs when the hero disappears, which then just unsubscribes.
  if (hero != player.Get()) Follow(hero);
}

engine::Camera* HitDirectionIndicator::PlayerCamera() {
  if (engine::Camera* c = cam.Get()) return c;
  const PlayerCharacter* hero = player.Get();
  engine::Camera* found = nullptr;
  if (const engine::SceneObject* back = hero ? hero->cameraBack.Get() : nullptr)
    found = back->GetComponentInChildren<engine::Camera>(true);
  // Falls back to the main camera when the hero has none of his own; the result is kept until its
  // reference empties.
  if (!found) found = engine::Camera::main();
  cam = found;
  return found;
}

void HitDirectionIndicator::OnDestroy() {
  if (health_ && healthOwner_.Get()) health_->OnDamageReceived.Remove(damageToken_);
  health_ = nullptr;
  arcSprite.reset();
  arcTexture.reset();
}

// ---- A hit on the hero ----

void HitDirectionIndicator::OnDamageReceived(const DamageReceivedEventArgs& args) {
  const PlayerCharacter* hero = player.Get();
  if (!CustomConstants::HIT_DIRECTION_INDICATOR || !hero) return;
  if (args.DamageReceived <= 0 || args.AttackType == AttackType::DAMAGE_OVER_TIME) return;
  EnemyCharacter* enemy = CustomCharacter::EnemyOf(args.Attacker.Get());
  if (!enemy || enemy->friendly) return;
  const engine::Camera* camera = PlayerCamera();
  // An enemy the player can already see needs no arc.
  if (!camera || IsEnemyVisible(*camera, *enemy)) return;
  Slot* chosen = nullptr;
  // An enemy keeps a single arc: a further hit renews its slot. Otherwise a free slot is taken,
  // and with none free the one with the oldest hit is overwritten.
  for (Slot& slot : slots)
    if (slot.active && slot.enemy.Get() == enemy) {
      chosen = &slot;
      break;
    }
  if (!chosen)
    for (Slot& slot : slots)
      if (!slot.active) {
        chosen = &slot;
        break;
      }
  if (!chosen)
    chosen = &*std::min_element(slots.begin(), slots.end(),
                                [](const Slot& a, const Slot& b) { return a.startTime < b.startTime; });
  CharacterStats* stats = const_cast<PlayerCharacter*>(hero)->Stats();
  const Health* heroHealth = stats ? stats->HealthStat() : nullptr;
  // At least 1, so the division below cannot be by zero.
  const float maxHealth = std::max(heroHealth ? static_cast<float>(heroHealth->MaxHealth()) : 1.0f, 1.0f);
  chosen->enemy = enemy;
  chosen->lastPosition = enemy->transform().position();
  chosen->startTime = engine::Time::time();
  // Even a slight hit starts at 0.6: 5 damage of 100 gives 0.7, and from a fifth of the maximum
  // health on the strength is 1.
  chosen->strength = Clamp01(2.0f * static_cast<float>(args.DamageReceived) / maxHealth + 0.6f);
  chosen->active = true;
}

// ---- Drawing ----

void HitDirectionIndicator::Free(Slot& slot) {
  slot.enemy = nullptr;
  slot.active = false;
  if (engine::ui::Image* image = slot.image.Get()) image->SetEnabled(false);
}

void HitDirectionIndicator::LateUpdate() {
  const bool on = CustomConstants::HIT_DIRECTION_INDICATOR;
  const PlayerCharacter* hero = player.Get();
  engine::Camera* camera = hero ? PlayerCamera() : nullptr;
  const bool allowed = on && hero && camera && hero->isAlive && !GameManager::IsGamePaused();
  if (!canvas)
    if (engine::ui::Canvas* parentCanvas = GetComponentInParent<engine::ui::Canvas>(true)) canvas = parentCanvas->rootCanvas();
  const float now = engine::Time::time();
  bool drawn = false;
  for (Slot& slot : slots) {
    if (!slot.active) continue;
    const float t = (now - slot.startTime) / kLifeSeconds;
    engine::ui::Image* image = slot.image.Get();
    if (t >= 1.0f || !on) {
      Free(slot);
      continue;
    }
    if (!allowed || !image) {
      // Only hides the arc. The slot stays active with its start time, so it can return if drawing
      // is allowed again before its life ends.
      if (image) image->SetEnabled(false);
      continue;
    }
    // Once the enemy is gone the arc keeps pointing to its last known position.
    if (const EnemyCharacter* enemy = slot.enemy.Get()) slot.lastPosition = enemy->transform().position();
    const engine::Vec3 heroPosition = hero->transform().position();
    const float yaw = AttackerYaw(camera->transform().forward(), slot.lastPosition - heroPosition);
    const engine::ui::RectTransform* area = rect.Get();
    const engine::ui::Canvas* root = canvas.Get();
    // An overlay canvas has no camera of its own in the conversion, so null is passed for it.
    const engine::Camera* canvasCamera =
        root && root->renderMode != engine::ui::RenderMode::ScreenSpaceOverlay ? root->worldCamera.Get() : nullptr;
    const engine::Vec3 screen = camera->WorldToScreenPoint(heroPosition + kUp);
    engine::Vec2 local{};
    if (!area || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, {screen.x, screen.y},
                                                                                      canvasCamera, local)) {
      image->SetEnabled(false);
      continue;
    }
    const engine::Vec2 half = area->rectSize() * 0.5f;
    engine::Vec2 at = EllipsePoint(local, yaw);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires: half 30 with a margin of 40 would give 10 and -10, and becomes 10 and 10.
    at.x = std::clamp(at.x, -half.x + RECT_MARGIN, std::max(-half.x + RECT_MARGIN, half.x - RECT_MARGIN));
    at.y = std::clamp(at.y, -half.y + RECT_MARGIN, std::max(-half.y + RECT_MARGIN, half.y - RECT_MARGIN));
    if (auto* arcRect = image->GetComponent<engine::ui::RectTransform>()) arcRect->SetAnchoredPosition(at);
    image->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, ArcRotation(yaw)));
    // The last term is a pop at the start that dies out over the first sixth of the life: at
    // strength 1 the scale falls from 1.3 to 1.1.
    const float scale = 0.9f + 0.2f * slot.strength + 0.2f * Clamp01(1.0f - 6.0f * t);
    image->transform().SetLocalScale({scale, scale, scale});
    engine::Color color = ArcColor;
    color.a = (1.0f - t) * slot.strength;
    image->color = color;
    image->SetEnabled(true);
    drawn = true;
  }
  // The canvas is on only in frames where at least one arc was drawn.
  if (engine::ui::Canvas* own = ownCanvas.Get()) own->SetEnabled(drawn);
}

}  // namespace game
