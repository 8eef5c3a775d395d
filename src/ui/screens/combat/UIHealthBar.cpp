/*
 * Keeps a character's overhead health bar in step with its state, and builds the overhead objects.
 * OnEnable subscribes to the character's state changes and its health's events, and each of them
 * runs UpdateUI, which works everything out again from current values instead of from the event.
 * Targeting enters through SetTargetHighlighted, which updates the outline and calls UpdateUI only
 * when the mark itself changes. When the hero or the character dies, UpdateUI retires the bar for
 * good: the object goes inactive at once and its canvas is destroyed after a delay.
 * AddCharacterHealthBar wires up the bar, effect icons and number pop-ups that the other code
 * works on.
 */
#include "ui/screens/combat/UIHealthBar.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "engine/core/Runtime.h"
#include "enemies/EnemyCharacter.h"
#include "platform/scheduler/Scheduler.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "types/CustomConstants.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/screens/hud/HudStatusScripts.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/combat/UIDamagePopUp.h"

namespace game {

namespace {

bool HasVisibleEffect(const CustomCharacter& character) {
  const auto& list = character.Effects();
  // Empty entries in the effect list are skipped.
  return std::any_of(list.begin(), list.end(), [](const auto& e) { return e && e->visible; });
}

}  // namespace

bool UIHealthBar::ShouldShowHealthBar(bool isEnemy, bool isAlive, bool isDamaged, bool hasVisibleEffect,
                                      bool targetHighlighted) {
  // A mark counts for enemies only: an unhurt enemy without effects shows its bar when marked,
  // while any other unhurt character does not. A dead character shows none, whatever the other
  // inputs.
  return isAlive && (isDamaged || hasVisibleEffect || (isEnemy && targetHighlighted));
}

engine::Color UIHealthBar::FillColor(float healthPercent) {
  // Both bounds are strict, so exactly half health already takes the wounded colour, and 0.3 the
  // critical one.
  if (healthPercent > 0.5f) return kHealthyFill;
  if (healthPercent > 0.3f) return kWoundedFill;
  return kCriticalFill;
}

// ---- Set-up ----

void UIHealthBar::Init() {
  // Every lookup fills only what is still unset, so this can run on each UpdateUI and pick up
  // parts that did not exist earlier.
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  // The stats own the vital. Once they are gone the raw pointer is dropped and looked up afresh,
  // never dereferenced.
  if (!health_ || !healthOwner_.Get()) {
    health_ = nullptr;
    CustomCharacter* owner = character.Get();
    CharacterStats* stats = owner ? owner->Stats() : nullptr;
    if (Health* h = stats ? stats->HealthStat() : nullptr) {
      health_ = h;
      healthOwner_ = stats;
    }
  }
  EnsureTargetOutline();
  UpdateTargetOutline();
}

void UIHealthBar::OnEnable() {
  Init();
  Unsubscribe();
  const engine::Ref<UIHealthBar> self(this);
  // One handler serves all three events. It holds a reference, so an event arriving after the bar
  // has gone does nothing.
  const auto evaluate = [self] {
    if (UIHealthBar* bar = self.Get()) bar->UpdateUI();
  };
  if (CustomCharacter* owner = character.Get()) {
    subscribedCharacter_ = owner;
    stateToken_ = owner->OnStateChange.Add([evaluate](CustomCharacter*) { evaluate(); });
  }
  if (health_) {
    valueToken_ = health_->OnCurrentValueChange.Add([evaluate](RPGStat*) { evaluate(); });
    damageToken_ = health_->OnDamageReceived.Add([evaluate](Health*, const DamageReceivedEventArgs&) { evaluate(); });
  }
  const CustomCharacter* owner = character.Get();
  // A bar enabled on a character already dead hides itself straight away, without waiting for an
  // event.
  if (owner && !owner->isAlive) {
    if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
    sceneObject().SetActive(false);
  }
}

void UIHealthBar::OnDisable() { Unsubscribe(); }

void UIHealthBar::Unsubscribe() {
  if (CustomCharacter* owner = subscribedCharacter_.Get()) owner->OnStateChange.Remove(stateToken_);
  if (health_ && healthOwner_.Get()) {
    health_->OnCurrentValueChange.Remove(valueToken_);
    health_->OnDamageReceived.Remove(damageToken_);
  }
  subscribedCharacter_ = nullptr;
  stateToken_ = valueToken_ = damageToken_ = 0;
}

void UIHealthBar::Start() { UpdateUI(); }

// ---- Evaluation ----

void UIHealthBar::UpdateUI() {
  Init();
  CustomCharacter* owner = character.Get();
  const PlayerCharacter* hero = player.Get();
  if (!owner || !health_) return;
  // The hero's death retires the bars of living characters too. With hideAfterZero off, a dead
  // character's bar passes this branch and merely has its canvas disabled further down.
  if ((hero && !hero->isAlive) || (!owner->isAlive && hideAfterZero)) {
    // The mark and its reported state are cleared together, so that SetTargetHighlighted compares
    // against an unmarked bar.
    targetHighlighted = false;
    outlineShown_ = false;
    if (engine::ui::Image* outline = targetOutline.Get()) outline->sceneObject().SetActive(false);
    // Several events can reach this branch for one death; the flag lets only the first schedule
    // the removal.
    if (!removalStarted_ && canvas) {
      removalStarted_ = true;
      platform::Scheduler::Run(RemoveCanvasLater());
    }
    sceneObject().SetActive(false);
    return;
  }
  const bool enemy = CustomCharacter::EnemyOf(owner) != nullptr;
  const float p = health_->CurrentHealthPercent();
  const bool visibleEffect = HasVisibleEffect(*owner);
  // Having been shown once stands in for the mark, which keeps an enemy's bar up after the hero
  // turns to another target or the enemy heals fully.
  const bool shown = ShouldShowHealthBar(enemy, owner->isAlive, p < 1.0f, visibleEffect,
                                         targetHighlighted || enemyGuiHasBeenShown);
  if (shown && enemy) enemyGuiHasBeenShown = true;
  if (engine::ui::RectTransform* area = barArea.Get()) area->sceneObject().SetActive(true);
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(shown);
  // An unhurt enemy shown only because it is marked gets the bar without the icon strip.
  if (engine::SceneObject* strip = effects.Get()) strip->SetActive(shown && (visibleEffect || p < 1.0f));
  // Colour, width and text may go stale while hidden; the evaluation that shows the bar again
  // refreshes them.
  if (!shown) return;
  if (engine::ui::Image* fill = barFillImage.Get()) fill->color = FillColor(p);
  if (engine::ui::RectTransform* fill = barFill.Get())
    if (const engine::ui::RectTransform* area = barArea.Get()) {
      const float width = area->size().x;
      // The offset is 0 at full health and minus the whole width at none: on a frame 120 wide, p =
      // 0.25 gives 30 - 120 = -90. The width is read from the frame each time, so a resized frame
      // needs no other change.
      fill->offsetMax.x = p * width - width;
    }
  if (engine::ui::Text* text = textBarValues.Get())
    text->text = std::to_string(health_->CurrentHealth()) + " / " + std::to_string(health_->MaxHealth());
}

engine::Routine UIHealthBar::RemoveCanvasLater() {
  // Not bound to the bar: its object is inactive by then. The canvas reference ends with it.
  const engine::Ref<engine::ui::Canvas> target = canvas;
  co_await platform::Scheduler::WaitForSeconds(kCanvasRemovalSeconds);
  // AddCharacterHealthBar puts the canvas on the bar's own object, so this removes the bar as
  // well; the number pop-ups sit beside it and are not part of that object.
  if (engine::ui::Canvas* c = target.Get()) engine::Runtime::Current().Destroy(&c->sceneObject());
}

// ---- Target outline ----

void UIHealthBar::EnsureTargetOutline() {
  engine::ui::RectTransform* area = barArea.Get();
  // The outline is made once, as soon as a frame exists to hold it; later calls return here.
  if (targetOutline || !area) return;
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("TargetOutline");
  object.transform().SetParent(&area->transform(), false);
  AddStretchedRect(object);
  auto& image = object.AddComponent<engine::ui::Image>();
  image.type = engine::ui::Image::Type::Simple;
  image.color = TargetOutlineOutOfRangeColor;
  // It starts hidden, and UpdateTargetOutline decides when it appears.
  object.SetActive(false);
  targetOutline = &image;
}

void UIHealthBar::UpdateTargetOutline() {
  engine::ui::Image* outline = targetOutline.Get();
  if (!outline) return;
  const CustomCharacter* owner = character.Get();
  // A friendly character of the enemy kind wears its own colour all the time, marked or not. Since
  // Init runs this on every evaluation, a change of allegiance shows at the next one.
  const bool friendly = owner && CustomCharacter::EnemyOf(owner) && owner->friendly;
  const engine::Color color = friendly ? FriendlyTargetOutlineColor
                                       : (targetOutlineInWeaponRange ? TargetOutlineInRangeColor : TargetOutlineOutOfRangeColor);
  if (outline->color != color) outline->color = color;
  outline->sceneObject().SetActive(friendly || targetHighlighted);
}

void UIHealthBar::SetTargetHighlighted(bool highlighted, bool inWeaponRange) {
  // Targeting may call before Init has found the character.
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  CustomCharacter* owner = character.Get();
  const auto* enemy = CustomCharacter::EnemyOf(owner);
  const bool shown = highlighted && enemy && enemy->isAlive && !enemy->friendly;
  const bool inRange = shown && inWeaponRange;
  // This has to be taken before targetHighlighted is overwritten below.
  const bool changed = shown != targetHighlighted;
  targetHighlighted = shown;
  targetOutlineInWeaponRange = inRange;
  EnsureTargetOutline();
  UpdateTargetOutline();
  // Repeating the same mark and range ends here, so the caller may do it freely. Marking out of
  // range counts one redraw and re-evaluates the bar; coming into range then counts a second, but
  // leaves the bar alone because the mark did not change.
  if (shown == outlineShown_ && inRange == outlineInRange_) return;
  outlineShown_ = shown;
  outlineInRange_ = inRange;
  ++redraws_;
  if (changed) UpdateUI();
}

bool UIHealthBar::IsBarShown() const {
  const engine::ui::RectTransform* area = barArea.Get();
  const engine::ui::Canvas* c = canvas.Get();
  return area && area->sceneObject().activeInHierarchy() && c && c->enabled();
}

std::string_view UIHealthBar::TargetOutlineSprite() const {
  if (!CustomConstants::TARGET_OUTLINE_THICKNESS_ENABLED) return CustomConstants::TARGET_OUTLINE_SPRITE;
  const CustomCharacter* owner = character.Get();
  // Weapon range plays no part for a friendly character, nor when the thickness setting is off.
  if (owner && owner->friendly) return CustomConstants::TARGET_OUTLINE_SPRITE;
  return outlineInRange_ ? CustomConstants::TARGET_OUTLINE_MELEE_SPRITE : CustomConstants::TARGET_OUTLINE_RANGED_SPRITE;
}

namespace {

// The bar's frame, in the overhead canvas's units, and the effect icons below it.
constexpr engine::Vec2 kBarSize{120.0f, 14.0f};
// The strip gets this many icon objects up front, so nothing is created when an effect starts.
constexpr int kEffectSlots = 4;
constexpr float kEffectIconSize = 24.0f;

}  // namespace

UIHealthBar& AddCharacterHealthBar(engine::SceneObject& character) {
  engine::SceneObject& overhead = layout::Child(character, "Overhead");
  engine::SceneObject& object = layout::Child(overhead, "HealthBar");
  object.AddComponent<engine::ui::RectTransform>().SetSize(kBarSize);
  UIHealthBar& bar = object.AddComponent<UIHealthBar>();
  bar.canvas = &object.AddComponent<engine::ui::Canvas>();
  // The canvas stays off until UpdateUI finds a reason to show the bar, so a new character does
  // not flash one.
  bar.canvas->SetEnabled(false);
  engine::SceneObject& area = layout::Child(object, "BarArea");
  bar.barArea = &area.AddComponent<engine::ui::RectTransform>();
  bar.barArea->SetSize(kBarSize);
  engine::SceneObject& fill = layout::Child(area, "BarFill");
  bar.barFill = &fill.AddComponent<engine::ui::RectTransform>();
  bar.barFill->SetSize(kBarSize);
  bar.barFillImage = &fill.AddComponent<engine::ui::Image>();
  bar.textBarValues = &layout::ChildWith<engine::ui::Text>(area, "Value");
  engine::SceneObject& effects = layout::Child(object, "Effects");
  UIEffects& strip = effects.AddComponent<UIEffects>();
  for (int i = 0; i < kEffectSlots; ++i) {
    engine::SceneObject& slot = layout::Child(effects, "Effect" + std::to_string(i + 1));
    slot.AddComponent<engine::ui::RectTransform>().SetSize({kEffectIconSize, kEffectIconSize});
    UIEffect& icon = slot.AddComponent<UIEffect>();
    icon.image = &slot.AddComponent<engine::ui::Image>();
    icon.text = &layout::ChildWith<engine::ui::Text>(slot, "Time");
    // Each slot waits inactive, and the strip receives the icons in slot order.
    slot.SetActive(false);
    strip.effectsArray.emplace_back(&icon);
  }
  bar.effects = &effects;
  // The numbers rise over the character, a new one a hit or a healing.
  engine::SceneObject& popUp = layout::Child(overhead, "DamagePopUp");
  // The numbers are siblings of the bar, not its children, so the last hit can still play out when
  // death deactivates the bar.
  UIDamagePopUp& number = popUp.AddComponent<UIDamagePopUp>();
  number.damageText = &popUp.AddComponent<engine::ui::Text>();
  number.animator = &popUp.AddComponent<engine::Animator>();
  // Setting the character here spares both pop-ups their search through the parents; the healing
  // number below takes the same reference.
  number.character = character.GetComponent<CustomCharacter>();
  engine::SceneObject& healObject = layout::Child(overhead, "HealingPopUp");
  UIHealingPopUp& heal = healObject.AddComponent<UIHealingPopUp>();
  heal.healingText = &healObject.AddComponent<engine::ui::Text>();
  heal.animator = &healObject.AddComponent<engine::Animator>();
  heal.character = number.character;
  return bar;
}

}  // namespace game
