/*
 * Data records for sound effects and music tracks, with the text constants callers use as keys. A
 * Sound carries its key, the key's hash, its clip variants and its playback settings, and also
 * remembers its last clip and source; a Music is a single clip with fade times. Init has to run
 * once the name is filled in, because id stays 0 until then. As the records are shared, a change
 * made through one holder is seen by the others.
 */
#pragma once
// The named sounds and music tracks of the audio service. Both lists are editor data; the records
// are shared by reference (the service's name table and the pooled source playing a sound hold
// the same record).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"

namespace game {

// Settings and playback memory share one record: lastClip and source follow the latest play, so
// overlapping plays of the same sound leave only the traces of the last one.
class Sound {
 public:
  std::string name;                         // the key callers pass; unique in the service's list
  // Does not follow the name by itself: after a rename it keeps the old hash until Init runs
  // again.
  std::int32_t id = 0;                      // hash of name, set by Init
  std::vector<engine::AudioClipPtr> clips;  // the variants; one is chosen for each play
  // Starts empty, so a first play has no previous variant to compare with.
  engine::AudioClipPtr lastClip;            // the variant of the previous play
  // An engine reference, not an owning pointer: it reads as none once the source is destroyed, so
  // test it before use.
  engine::Ref<engine::AudioSource> source;  // the pooled source that played it last
  // The defaults describe a one-shot at volume 1; Music below loops by default instead.
  float volume = 1.0f;
  bool loop = false;
  float loopRepeat = 5.0f;  // nothing reads it
  bool looping = false;     // nothing reads it
  bool sound3D = true;      // positional when set, flat otherwise
  bool randomizePitch = false;

  // id = the engine's text hash of the name (the one animation parameters use).
  void Init();
  // Static, so an id can be worked out from a key without a record: HashOf(BOW_DRAW) equals the id
  // of a record named BOW_DRAW once its Init has run.
  static std::int32_t HashOf(const std::string& soundName);

  // The names callers use; every value equals its name except MUSIC_AMBIENT.
  static inline const std::string MUSIC_AMBIENT = "AMBIENT";
  // This text keeps the MUSIC_ prefix while Music::CITY_INTRO has none, so the two are different
  // keys. MUSIC_AMBIENT and Music::AMBIENT, in contrast, hold the same text.
  static inline const std::string MUSIC_CITY_INTRO = "MUSIC_CITY_INTRO";
  // The text, not the constant's identifier, is what gets hashed and matched. Renaming a constant
  // touches only code, whereas changing its text gives another id and no longer fits a record that
  // still carries the old name.
  static inline const std::string BOW_DRAW = "BOW_DRAW";
  static inline const std::string BOW_SHOOT = "BOW_SHOOT";
  static inline const std::string BOW_DRAW_POWER = "BOW_DRAW_POWER";
  static inline const std::string MELEE_DRAW_POWER = "MELEE_DRAW_POWER";
  static inline const std::string BOW_SHOOT_POWER = "BOW_SHOOT_POWER";
  static inline const std::string BOW_HIT_POWER = "BOW_HIT_POWER";
  static inline const std::string BOW_ARROW_HIT = "BOW_ARROW_HIT";
  static inline const std::string BOW_HIT_WALL = "BOW_HIT_WALL";
  static inline const std::string FOOTSTEP = "FOOTSTEP";
  static inline const std::string WEAPON_HIT = "WEAPON_HIT";
  static inline const std::string WEAPON_SWING = "WEAPON_SWING";
  // The _LARGE keys are names in their own right with their own ids; nothing here ties them to the
  // shorter ones or falls back on those.
  static inline const std::string WEAPON_HIT_LARGE = "WEAPON_HIT_LARGE";
  static inline const std::string WEAPON_SWING_LARGE = "WEAPON_SWING_LARGE";
  static inline const std::string ANIMAL_HIT = "ANIMAL_HIT";
  static inline const std::string HEARTBEAT = "HEARTBEAT";
  static inline const std::string PARRY = "PARRY";
  static inline const std::string BLOCK = "BLOCK";
  static inline const std::string FINISH_HIT = "FINISH_HIT";
  static inline const std::string DOOR_OPEN = "DOOR_OPEN";
  static inline const std::string DOOR_CLOSE = "DOOR_CLOSE";
  static inline const std::string CHEST_CLOSE = "CHEST_CLOSE";
  static inline const std::string CHEST_OPEN = "CHEST_OPEN";
  static inline const std::string GATE_OPEN = "GATE_OPEN";
  static inline const std::string UNLOCK = "UNLOCK";
  static inline const std::string LOCKED = "LOCKED";
  static inline const std::string USE_POTION = "USE_POTION";
  static inline const std::string INVENTORY_OPEN = "INVENTORY_OPEN";
  static inline const std::string INVENTORY_CLOSE = "INVENTORY_CLOSE";
  static inline const std::string INVENTORY_NEXT = "INVENTORY_NEXT";
  // LOOP in a key sets nothing. Whether the sound repeats is decided by the loop field of its
  // record, which is false unless the data sets it.
  static inline const std::string FIRE_LOOP = "FIRE_LOOP";
  static inline const std::string CHARGE = "CHARGE";
  static inline const std::string SHIELD_BASH = "SHIELD_BASH";
  static inline const std::string HAMMER_THROW_HIT = "HAMMER_THROW_HIT";
  static inline const std::string FIRE_SHOOT = "FIRE_SHOOT";
  static inline const std::string FIRE_EXPLOSION = "FIRE_EXPLOSION";
  static inline const std::string CONFUSION_ARROW_HIT = "CONFUSION_ARROW_HIT";
  static inline const std::string QUEST_COMPLETED = "QUEST_COMPLETED";
  static inline const std::string QUEST_STARTED = "QUEST_STARTED";
  static inline const std::string GEM_ACTION = "GEM_ACTION";
  static inline const std::string MONEY_ACTION = "MONEY_ACTION";
  static inline const std::string EQUIP_ITEM = "EQUIP_ITEM";
  static inline const std::string UNEQUIP_ITEM = "UNEQUIP_ITEM";
  static inline const std::string PLUS_BUTTON = "PLUS_BUTTON";
  static inline const std::string ENCHANT_ITEM = "ENCHANT_ITEM";
  static inline const std::string FIRE_HIT = "FIRE_HIT";
  static inline const std::string ARCANE_HIT = "ARCANE_HIT";
  static inline const std::string LIGHTNING_HIT = "LIGHTNING_HIT";
  static inline const std::string WATER_HIT = "WATER_HIT";
  static inline const std::string POISON_HIT = "POISON_HIT";
  static inline const std::string TELEPORT_WARP = "TELEPORT_WARP";
  static inline const std::string ENERGY_SHIELD_HIT = "ENERGY_SHIELD_HIT";
  static inline const std::string ENERGY_SHIELD_BREAK = "ENERGY_SHIELD_BREAK";
  static inline const std::string ENERGY_SHIELD_LOOP = "ENERGY_SHIELD_LOOP";
  static inline const std::string ENERGY_SHIELD_EXPLODE = "ENERGY_SHIELD_EXPLODE";
  static inline const std::string WAND_DRAW = "WAND_DRAW";
  static inline const std::string WAND_SHOOT = "WAND_SHOOT";
  static inline const std::string WAND_HIT = "WAND_HIT";
  static inline const std::string CORPSE_EXPLOSION = "CORPSE_EXPLOSION";
  static inline const std::string LIGHTNING_SHOOT = "LIGHTNING_SHOOT";
  static inline const std::string GRASP_OF_THORNS = "GRASP_OF_THORNS";
  static inline const std::string LEVEL_UP = "LEVEL_UP";
  static inline const std::string FROST_EXPLOSION = "FROST_EXPLOSION";
  static inline const std::string TRAP_BEAR = "TRAP_BEAR";
  static inline const std::string SECOND_WIND = "SECOND_WIND";
  static inline const std::string SPELL_FAIL = "SPELL_FAIL";
  static inline const std::string WOOD_BREAK = "WOOD_BREAK";
  static inline const std::string CERAMIC_BREAK = "CERAMIC_BREAK";
  static inline const std::string UNIQUE_ITEM_DROPPED = "UNIQUE_ITEM_DROPPED";
  static inline const std::string MIMIC_WOUND = "MIMIC_WOUND";
  static inline const std::string MIMIC_DEATH = "MIMIC_DEATH";
  // The trailing 1 is part of the key. Variants of one sound belong in its clips list and need no
  // numbered names.
  static inline const std::string MIMIC_AGGRO_1 = "MIMIC_AGGRO_1";
  static inline const std::string MIMIC_ATTACK_SNAPSHUT = "MIMIC_ATTACK_SNAPSHUT";
  static inline const std::string MIMIC_FOOTSTEP = "MIMIC_FOOTSTEP";
  static inline const std::string MIMIC_OPEN = "MIMIC_OPEN";
  static inline const std::string UI_SUBMIT = "UI_SUBMIT";
  static inline const std::string UI_HOVER = "UI_HOVER";
  // A new constant is only a key: the service's list also needs a record whose name is exactly the
  // same text.
  static inline const std::string UI_CANCEL = "UI_CANCEL";
};

// A track has one clip and no hash, so its name text alone identifies it. Unlike Sound it has no
// fields for the last play, only settings.
class Music {
 public:
  std::string name;
  engine::AudioClipPtr clip;
  float volume = 1.0f;
  // Tracks repeat unless told otherwise; a piece meant to play once has to clear this in its
  // record.
  bool loop = true;
  // With the defaults a track fades in over five times the length of its fade-out.
  float fadeInTime = 5.0f;
  float fadeOutTime = 1.0f;

  static inline const std::string AMBIENT = "AMBIENT";
  static inline const std::string CITY_INTRO = "CITY_INTRO";
};

using SoundPtr = std::shared_ptr<Sound>;
using MusicPtr = std::shared_ptr<Music>;

}  // namespace game
