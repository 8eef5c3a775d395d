/*
 * Fills the character tab's labels from the hero's stats, level and equipment. The first enabling
 * that finds a hero hooks UpdateStats onto the change events, and each event then redraws the
 * whole panel instead of a single line. UpdateStats works out a value and a colour for each label
 * and hands both to Write, which skips a label that is not bound. The cached stats reference
 * doubles as the mark that the subscriptions exist, so it must not be cleared on its own.
 */
#include "ui/screens/sheet/UIInfoPanel.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/PlayerEquipment.h"
#include "stats/CriticalChance.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/StatClasses.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/sheet/UIStatsPanel.h"

namespace game {

namespace {

std::string Pair(int a, const char* joint, int b) { return std::to_string(a) + joint + std::to_string(b); }

// Either stat may be null, which counts as unmodified. The two arguments serve the damage ranges,
// where a modifier on the minimum or the maximum alone colours the whole range.
bool AnyModifier(const RPGStatModifiable* a, const RPGStatModifiable* b = nullptr) {
  return (a && a->HasModifiers()) || (b && b->HasModifiers());
}

// A missing stat reads as 0, so UpdateStats can write a line for it without a check of its own.
int ValueOf(const RPGAttribute* stat) { return stat ? stat->Value() : 0; }

std::string Percent(int value) { return CustomUtils::PercentageString(value, "%"); }

}  // namespace

// With no hero yet, stats stays null and the next enabling tries again; once it is set, enabling
// only redraws and adds no second set of handlers.
void UIInfoPanel::OnEnable() {
  if (!stats) Subscribe();
  UpdateStats();
}

void UIInfoPanel::Subscribe() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  if (!hero) return;
  // The ranged line's caption depends on the class alone, so it is chosen here once and not on
  // each redraw.
  if (engine::ui::Text* label = rangedDamageLabel.Get())
    label->text = TomeLocalization::GetTranslationText(hero->IsCharacterClass(CharacterClass::MAGE)
                                                          ? "main__tabs__character__label__magic_damage"
                                                          : "main__tabs__character__label__ranged_damage");
  PlayerStats* s = hero->Stats();
  stats = s;
  if (!s) return;
  // For the panel's life: the values follow every change, also while the tab is hidden.
  engine::Ref<UIInfoPanel> self(this);
  // The handler holds a Ref and looks the panel up at each call, because the health and energy
  // subscriptions below are given no owner by which they could be removed.
  const auto redraw = [self] {
    if (UIInfoPanel* panel = self.Get()) panel->UpdateStats();
  };
  s->OnStatPointSpent.Add([redraw](PlayerStats*) { redraw(); }, this);
  if (Health* health = s->HealthStat()) health->SubscribeCurrentValueChange(redraw);
  if (Energy* energy = s->EnergyStat()) energy->SubscribeCurrentValueChange(redraw);
  if (s->level) s->level->OnEntityLevelUp.Add([redraw](PlayerLevel*, const RPGLevelChangeEventArgs&) { redraw(); }, this);
  if (PlayerEquipment* gear = hero->equipment.Get())
    gear->OnEquipChange.Add([redraw](PlayerEquipment*, const EquipChangeEventArgs&) { redraw(); }, this);
}

// A null colour leaves the label's present colour alone, as for the name, class and experience.
void UIInfoPanel::Write(engine::ui::Text* text, const std::string& value, const engine::Color* colour) const {
  if (!text) return;
  text->text = value;
  if (colour) text->color = *colour;
}

// The limit wins over everything else. A raised stat whose value is still 0 stays in the normal
// colour, so a modifier that adds nothing to the shown percentage is not highlighted.
engine::Color UIInfoPanel::PercentColour(bool limitReached, bool raised, int value) const {
  if (limitReached) return limitReachedTextColor;
  return raised && value >= 1 ? modifiedTextColor : normalTextColor;
}

void UIInfoPanel::UpdateStats() {
  PlayerStats* s = stats.Get();
  PlayerCharacter* hero = player.Get();
  if (!s || !hero) return;
  const auto pick = [this](bool modified) { return modified ? modifiedTextColor : normalTextColor; };
  Write(playerNameValue.Get(), hero->name, nullptr);
  Write(playerClassValue.Get(), EnumUtils::GetClassName(hero->characterClass), nullptr);
  const PlayerLevel* level = s->level.get();
  // Without a level object the hero counts as below the maximum, and the lines show level 1 with 0
  // experience.
  const bool atMax = level && level->Level() == level->LevelMax();
  const engine::Color levelColour = atMax ? limitReachedTextColor : normalTextColor;
  Write(levelValue.Get(), std::to_string(level ? level->Level() : 1), &levelColour);
  Write(experienceValue.Get(), std::to_string(level ? level->ExpCurrent() : 0), nullptr);
  Write(nextLevelValue.Get(), std::to_string(level ? level->ExpRequire() : 0), nullptr);

  Health* health = s->HealthStat();
  Energy* energy = s->EnergyStat();
  engine::Color c = pick(AnyModifier(health));
  // The current value comes first and the stat's full value second, for example "35 / 80"; the
  // colour follows modifiers on the stat, not how much is left.
  Write(healthValue.Get(), Pair(health ? health->StatCurrentValue() : 0, " / ", ValueOf(health)), &c);
  c = pick(AnyModifier(energy));
  Write(energyValue.Get(), Pair(energy ? energy->StatCurrentValue() : 0, " / ", ValueOf(energy)), &c);

  const PlayerEquipment* gear = hero->equipment.Get();
  Damage *minMelee = s->MinMeleeDamageStat(), *maxMelee = s->MaxMeleeDamageStat();
  // The melee range is written with a main weapon or when the equipment reports no weapon at all;
  // in other cases, and without equipment, the line reads "0 - 0". The ranged line below has no
  // such second case and needs a ranged weapon.
  const bool melee = gear && (gear->GetMainWeapon() || gear->HasNoWeapon());
  c = pick(AnyModifier(minMelee, maxMelee));
  Write(meleeDamageRangeValue.Get(), melee ? Pair(ValueOf(minMelee), " - ", ValueOf(maxMelee)) : "0 - 0", &c);
  Damage *minRanged = s->MinRangedDamageStat(), *maxRanged = s->MaxRangedDamageStat();
  const bool ranged = gear && gear->GetRangedWeapon();
  c = pick(AnyModifier(minRanged, maxRanged));
  Write(rangedDamageRangeValue.Get(), ranged ? Pair(ValueOf(minRanged), " - ", ValueOf(maxRanged)) : "0 - 0", &c);

  const bool armorBuff = hero->HasBuff<ArmorDurationBuff>();
  c = pick(armorBuff);
  Write(armorValue.Get(), std::to_string(ValueOf(s->ArmorStat())), &c);
  // The tier text is handed all three colours itself, so the label keeps the normal one as its
  // base.
  if (const CriticalChance* chance = s->CriticalChanceStat())
    Write(criticalChanceValue.Get(),
          CriticalChanceTiersText(*chance, normalTextColor, modifiedTextColor, limitReachedTextColor), &normalTextColor);

  const MagicResistance* resistance = s->MagicResistanceStat();
  const int resistanceValue = ValueOf(resistance);
  c = PercentColour(resistance && resistance->LimitReached(), AnyModifier(resistance), resistanceValue);
  Write(magicResistanceValue.Get(), Percent(resistanceValue), &c);
  const Dodge* dodge = s->DodgeStat();
  const int dodgeValueNow = ValueOf(dodge);
  c = PercentColour(dodge && dodge->LimitReached(), AnyModifier(dodge), dodgeValueNow);
  Write(dodgeValue.Get(), Percent(dodgeValueNow), &c);

  const MagicFind* magicFind = s->MagicFindStat();
  const int magic = magicFind ? magicFind->ValueWithBonusFromCurrentEnemyPowerLevel() : 0;
  // The enemy power bonus is no modifier on the stat, so it is found by comparison: 12 with the
  // bonus against 10 without it gives the modified colour even when HasModifiers is false.
  c = PercentColour(magicFind && magicFind->LimitReached(),
                    AnyModifier(magicFind) || (magicFind && magic > magicFind->ValueWithoutEnemyPowerLevel()), magic);
  Write(magicFindValue.Get(), Percent(magic), &c);
  const GoldFind* goldFind = s->GoldFindStat();
  const int gold = ValueOf(goldFind);
  c = PercentColour(goldFind && goldFind->LimitReached(),
                    AnyModifier(goldFind) || (goldFind && gold > goldFind->ValueWithoutBonuses()), gold);
  Write(goldFindValue.Get(), Percent(gold), &c);

  // The cast drops the fraction, so a reduction of 0.379 shows as 37%. The limit is tested on this
  // whole number, the same one the player reads.
  const int physical = static_cast<int>(s->ArmorReduction() * 100.0f);
  c = physical >= Armor::MAX_REDUCTION_PERCENT ? limitReachedTextColor : pick(armorBuff);
  Write(physicalValue.Get(), Percent(physical), &c);

  // At the maximum level there is no next level to count towards, so both panels go; they return
  // if the level is below it at a later redraw.
  if (engine::SceneObject* panel = experiencePanel.Get()) panel->SetActive(!atMax);
  if (engine::SceneObject* panel = nextLevelPanel.Get()) panel->SetActive(!atMax);
}

UIInfoPanel& AddInfoPanel(engine::SceneObject& parent) {
  engine::SceneObject& o = layout::Child(parent, "InfoPanel");
  UIInfoPanel& panel = o.AddComponent<UIInfoPanel>();
  // Each entry pairs a label field with the name of the child object made for it, so a new
  // read-out line needs an entry here and a Write in UpdateStats.
  const std::pair<engine::Ref<engine::ui::Text> UIInfoPanel::*, const char*> values[] = {
      {&UIInfoPanel::playerNameValue, "PlayerName"},       {&UIInfoPanel::playerClassValue, "PlayerClass"},
      {&UIInfoPanel::levelValue, "Level"},                 {&UIInfoPanel::healthValue, "Health"},
      {&UIInfoPanel::energyValue, "Energy"},               {&UIInfoPanel::meleeDamageRangeValue, "MeleeDamage"},
      {&UIInfoPanel::rangedDamageRangeValue, "RangedDamage"}, {&UIInfoPanel::rangedDamageLabel, "RangedDamageLabel"},
      {&UIInfoPanel::armorValue, "Armor"},                 {&UIInfoPanel::criticalChanceValue, "CriticalChance"},
      {&UIInfoPanel::magicResistanceValue, "MagicResistance"}, {&UIInfoPanel::dodgeValue, "Dodge"},
      {&UIInfoPanel::physicalValue, "Physical"},           {&UIInfoPanel::magicFindValue, "MagicFind"},
      {&UIInfoPanel::goldFindValue, "GoldFind"}};
  for (const auto& [field, name] : values) panel.*field = &layout::ChildWith<engine::ui::Text>(o, name);
  // Experience and next level get an object of their own around the text, so that UpdateStats can
  // hide each as a whole.
  panel.experiencePanel = &layout::Child(o, "ExperiencePanel");
  panel.experienceValue = &layout::ChildWith<engine::ui::Text>(*panel.experiencePanel, "Experience");
  panel.nextLevelPanel = &layout::Child(o, "NextLevelPanel");
  panel.nextLevelValue = &layout::ChildWith<engine::ui::Text>(*panel.nextLevelPanel, "NextLevel");
  return panel;
}

}  // namespace game
