/*
 * Shows the hero's state on the HUD in two ways. The status text, combat icon and level badge
 * subscribe to the hero's events in Start, keep the tokens and unsubscribe in OnDestroy, while the
 * effect strips read the character's effect list afresh in every LateUpdate. AddHeroStatusReadouts
 * builds the objects and wires their references, which Start relies on. The combat icon and the
 * level badge share one level label: the badge writes its text and the icon switches its
 * visibility.
 */
#include "ui/screens/hud/HudStatusScripts.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "combat/PlayerSkills.h"
#include "engine/core/Time.h"
#include "foundation/TomeLocalization.h"
#include "session/CustomSceneManager.h"
#include "session/GameManager.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "ui/framework/TweenScaleObject.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

namespace {

// Null when there is no character manager, so callers must test the result. The Start methods use
// it only when no character was assigned beforehand.
PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// Switches the label's whole scene object, unlike the SetEnabled calls of the combat icon, which
// touch just the component.
void SetActive(const engine::Ref<engine::ui::Text>& label, bool active) {
  if (engine::ui::Text* t = label.Get()) t->sceneObject().SetActive(active);
}

void SetActive(const engine::Ref<engine::ui::Image>& image, bool active) {
  if (engine::ui::Image* i = image.Get()) i->sceneObject().SetActive(active);
}

}  // namespace

// ---- Status text ----

void UIStatusText::Start() {
  if (!character) character = Hero();
  PlayerCharacter* hero = character.Get();
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  if (stats) {
    // Remembered so that OnDestroy unsubscribes from the same stats that were subscribed to,
    // whatever `character` refers to by then.
    stats_ = stats;
    const engine::Ref<UIStatusText> self(this);
    if (Health* health = stats->HealthStat()) {
      avoidToken_ = health->OnAvoidDamage.Add([self](Health*, const AvoidDamageEventArgs& args) {
        // Writing() comes last in the condition because it also restarts the display time, which
        // must happen only when a text will follow.
        if (UIStatusText* s = self.Get(); s && s->Writing()) s->ShowAvoidStatus(args.AvoidType);
      });
      healToken_ = health->OnHealingReceived.Add([self](Health*, const HealingReceivedEventArgs* args) {
        // This event passes its arguments by pointer, so null is ruled out before Writing() can
        // restart the time.
        if (UIStatusText* s = self.Get(); s && args && s->Writing()) s->ShowHealingReceived(args->HealingReceived);
      });
      damageToken_ = health->OnDamageReceived.Add([self](Health*, const DamageReceivedEventArgs& args) {
        if (UIStatusText* s = self.Get(); s && s->Writing()) s->ShowDamageReceived(args.DamageReceived);
      });
    }
    if (Energy* energy = stats->EnergyStat())
      energyToken_ = energy->OnEnergyRegained.Add([self](Energy*, const EnergyRegainedEventArgs& args) {
        if (UIStatusText* s = self.Get(); s && s->Writing()) s->ShowEnergyRegained(args.EnergyRegained);
      });
  }
  // Removes whatever text the widget was set up with, so nothing shows before the first event.
  if (engine::ui::Text* text = statusText.Get()) text->text.clear();
}

void UIStatusText::OnDestroy() {
  CharacterStats* stats = stats_.Get();
  // Empty when Start found no hero or no stats, in which case nothing was subscribed.
  if (!stats) return;
  if (Health* health = stats->HealthStat()) {
    health->OnAvoidDamage.Remove(avoidToken_);
    health->OnHealingReceived.Remove(healToken_);
    health->OnDamageReceived.Remove(damageToken_);
  }
  if (Energy* energy = stats->EnergyStat()) energy->OnEnergyRegained.Remove(energyToken_);
}

// A test with a side effect: a true result also stamps the time from which Update counts. An event
// that arrives while the label is hidden is dropped and does not extend the text already there.
bool UIStatusText::Writing() {
  const engine::ui::Text* text = statusText.Get();
  if (!text || !text->isActiveAndEnabled()) return false;
  lastUpdatedTime = engine::Time::time();
  return true;
}

void UIStatusText::ShowAvoidStatus(AvoidType avoidType) {
  engine::ui::Text* text = statusText.Get();
  if (!text) return;
  text->color = engine::Color::white();
  switch (avoidType) {
    case AvoidType::Dodge: text->text = TomeLocalization::GetTranslationText("general__dodge"); break;
    case AvoidType::Parry: text->text = TomeLocalization::GetTranslationText("general__parry"); break;
    case AvoidType::Block: text->text = TomeLocalization::GetTranslationText("general__block"); break;
    // Leaves the words as they are; only the colour and the display time have changed by now.
    case AvoidType::None: break;
  }
}

void UIStatusText::ShowDamageReceived(std::int32_t damageReceived) {
  if (engine::ui::Text* text = statusText.Get()) {
    text->color = engine::Color::white();
    text->text = std::to_string(damageReceived);
  }
}

void UIStatusText::ShowHealingReceived(std::int32_t healingReceived) {
  if (engine::ui::Text* text = statusText.Get()) {
    text->color = engine::Color::green();
    text->text = std::to_string(healingReceived);
  }
}

// Colour and sign tell the numbers apart: 12 points show as a white "12" for damage, a green "12"
// for healing and a yellow "+12" for energy.
void UIStatusText::ShowEnergyRegained(std::int32_t energyRegained) {
  if (engine::ui::Text* text = statusText.Get()) {
    text->color = engine::Color::yellow();
    text->text = "+" + std::to_string(energyRegained);
  }
}

void UIStatusText::Update() {
  // With showTime at 1, an event at 10.0 stays up until the first frame at 11.0 or later. This is
  // game time, so a stopped clock holds the text.
  if (engine::Time::time() < lastUpdatedTime + showTime) return;
  if (engine::ui::Text* text = statusText.Get(); text && !text->text.empty()) text->text.clear();
}

// ---- Combat icon ----

void UICombatIcon::Start() {
  if (!player) player = Hero();
  if (PlayerCharacter* hero = player.Get()) {
    const engine::Ref<UICombatIcon> self(this);
    combatToken_ = hero->OnCombatStateChange.Add([self](CustomCharacter*) {
      if (UICombatIcon* icon = self.Get()) icon->Refresh();
    });
  }
  // The event reports changes only, so the state at the start has to be read once here.
  Refresh();
}

void UICombatIcon::OnDestroy() {
  if (PlayerCharacter* hero = player.Get()) hero->OnCombatStateChange.Remove(combatToken_);
}

// OnEnable calls this as well, possibly before Start has found the hero; it then returns and
// leaves the widgets alone.
void UICombatIcon::Refresh() {
  const PlayerCharacter* hero = player.Get();
  if (!hero) return;
  // The two are always opposites: icon in combat, level number outside it. Disabling the label
  // does not stop the badge from writing a new level into it.
  if (engine::ui::Image* image = combatImage.Get()) image->SetEnabled(hero->inCombat);
  if (engine::ui::Text* text = levelText.Get()) text->SetEnabled(!hero->inCombat);
}

// ---- Level badge ----

void UILevelTextIncrease::Start() {
  if (!player) player = Hero();
  PlayerCharacter* hero = player.Get();
  if (!hero) return;
  const engine::Ref<UILevelTextIncrease> self(this);
  // One handler for three events with different signatures; each listener below copies it, and
  // with it the Ref that is checked before use.
  const auto refresh = [self] {
    if (UILevelTextIncrease* badge = self.Get()) badge->Refresh();
  };
  if (PlayerStats* stats = hero->Stats(); stats && stats->level) {
    stats_ = stats;
    levelToken_ = stats->level->OnEntityLevelChange.Add([self](PlayerLevel*, const RPGLevelChangeEventArgs&) {
      if (UILevelTextIncrease* badge = self.Get()) {
        badge->WriteLevel();
        // A level change raises the notice directly, without the combat and points test of
        // Refresh. The next combat change, attack or load decides again.
        badge->ShowLevelUp(true);
      }
    });
  }
  combatToken_ = hero->OnCombatStateChange.Add([refresh](CustomCharacter*) { refresh(); });
  attackedToken_ = hero->OnAttacked.Add([refresh](CustomCharacter*) { refresh(); });
  if (GameManager* game = GameManager::InstanceIfSet()) {
    game_ = game;
    loadToken_ = game->onLoadGame.Add([refresh](GameManager&) { refresh(); });
  }
  WriteLevel();
}

// Each source is checked on its own, since the game manager, the hero and the stats may go away in
// any order before the badge does.
void UILevelTextIncrease::OnDestroy() {
  if (GameManager* game = game_.Get()) game->onLoadGame.Remove(loadToken_);
  if (PlayerCharacter* hero = player.Get()) {
    hero->OnCombatStateChange.Remove(combatToken_);
    hero->OnAttacked.Remove(attackedToken_);
  }
  if (PlayerStats* stats = stats_.Get(); stats && stats->level)
    stats->level->OnEntityLevelChange.Remove(levelToken_);
}

// If the hero, his stats or the level is missing, the label keeps its previous number.
void UILevelTextIncrease::WriteLevel() {
  PlayerCharacter* hero = player.Get();
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (engine::ui::Text* text = levelText.Get(); text && stats && stats->level) text->text = std::to_string(stats->level->Level());
}

// The notice takes the place of the avatar and the badge's status label, so the three must be
// switched together. The level number is not affected.
void UILevelTextIncrease::ShowLevelUp(bool shown) {
  SetActive(levelUpText, shown);
  SetActive(avatarImage, !shown);
  SetActive(statusText, !shown);
}

void UILevelTextIncrease::Refresh() {
  WriteLevel();
  PlayerCharacter* hero = player.Get();
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  // Either kind of point is enough: no stat points but 2 skill points still bring up the notice.
  // Entering combat hides it, and so does having no hero.
  const bool points = (stats && stats->pointsToSpent > 0) || (tree && tree->pointsToSpent > 0);
  ShowLevelUp(hero && !hero->inCombat && points);
}

// ---- Effect icons ----

void UIEffect::Awake() {
  // References wired by the builder are kept; the look-up serves slots set up without them.
  if (!image) image = GetComponent<engine::ui::Image>();
  if (!text) text = GetComponentInChildren<engine::ui::Text>(true);
}

void UIEffects::Start() {
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
}

// Redrawing every frame keeps the remaining times current and lets an ended effect vanish without
// any subscription.
void UIEffects::LateUpdate() { ShowEffects(true); }

void UIEffects::ShowEffects(bool visibleOnly) {
  const CustomCharacter* owner = character.Get();
  // Counts slots used, not effects seen. With six slots and the effects hidden, visible, visible,
  // a visible-only pass fills slots 0 and 1 and turns off 2 to 5.
  std::size_t k = 0;
  if (owner)
    for (const auto& effect : owner->Effects()) {
      // Effects beyond the last slot are not shown.
      if (k >= effectsArray.size()) break;
      if (!effect || (visibleOnly && !effect->visible)) continue;
      if (UIEffect* slot = effectsArray[k].Get()) {
        slot->sceneObject().SetActive(true);
        if (engine::ui::Image* i = slot->image.Get()) i->sprite = effect->icon;
        if (engine::ui::Text* t = slot->text.Get()) t->text = effect->GetRemainingRefreshTime();
      }
      // Advances even when the slot reference is empty, so the loop below never revisits a slot
      // already passed.
      ++k;
    }
  // Turns off the slots left over from an earlier, longer list; without an owner that is all of
  // them.
  for (; k < effectsArray.size(); ++k)
    if (UIEffect* slot = effectsArray[k].Get()) slot->sceneObject().SetActive(false);
}

// Replaces the base class's search among the parents, because the strip hangs under the HUD and
// not under the hero.
void UIPlayerEffects::Start() {
  if (!character) character = Hero();
}

// ---- Scene buttons ----

void UICompleteLevel::NextScene() { CustomSceneManager::LoadScene(nextScene, engine::LoadSceneMode::Single); }

void UICompleteLevel::RestartScene() { CustomSceneManager::LoadScene(nextScene, engine::LoadSceneMode::Single); }

void AddHeroStatusReadouts(engine::SceneObject& hud, int effectSlots) {
  engine::SceneObject& status = layout::Child(hud, "StatusText");
  // The script and the label it writes share one object.
  status.AddComponent<UIStatusText>().statusText = &status.AddComponent<engine::ui::Text>();
  engine::SceneObject& badge = layout::Child(hud, "LevelBadge");
  UILevelTextIncrease& level = badge.AddComponent<UILevelTextIncrease>();
  level.levelText = &layout::ChildWith<engine::ui::Text>(badge, "HeroLevel");
  level.levelUpText = &layout::ChildWith<engine::ui::Text>(badge, "LevelUpText");
  // The level-up notice pulses whenever it comes up, until the points are spent.
  TweenScaleObject& pulse = level.levelUpText->sceneObject().AddComponent<TweenScaleObject>();
  // ShowLevelUp activates the label's object, and that is what starts the pulse; no other call is
  // needed.
  pulse.startMode = TweenScaleObject::StartMode::OnEnabled;
  pulse.loop = true;
  // A label of its own, not the one UIStatusText writes to; the level-up notice hides this one
  // only.
  level.statusText = &layout::ChildWith<engine::ui::Text>(badge, "LevelStatusText");
  level.avatarImage = &layout::ChildWith<engine::ui::Image>(badge, "Avatar");
  UICombatIcon& combat = badge.AddComponent<UICombatIcon>();
  combat.levelText = level.levelText;
  combat.combatImage = &layout::ChildWith<engine::ui::Image>(badge, "CombatIcon");
  engine::SceneObject& strip = layout::Child(hud, "PlayerEffects");
  UIPlayerEffects& effects = strip.AddComponent<UIPlayerEffects>();
  // Slots are named from "Effect1" and stored in display order. A count of zero leaves an empty
  // strip, for which ShowEffects does nothing.
  for (int i = 0; i < effectSlots; ++i) {
    engine::SceneObject& slot = layout::Child(strip, "Effect" + std::to_string(i + 1));
    UIEffect& icon = slot.AddComponent<UIEffect>();
    icon.image = &slot.AddComponent<engine::ui::Image>();
    icon.text = &layout::ChildWith<engine::ui::Text>(slot, "Time");
    // Slots start hidden, and ShowEffects activates them as effects come in.
    slot.SetActive(false);
    effects.effectsArray.emplace_back(&icon);
  }
}

}  // namespace game
