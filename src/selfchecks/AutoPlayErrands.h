#pragma once
// What the driver does off the fight, through the screens as a player does: in the city it talks
// to each quest giver with a quest to offer or take back (taking it, or handing it in with the
// first reward chosen), sells
// the loot it does not need on the sheet's loot tab, walks to the shopkeeper, talks to it and buys
// a better healing potion with its gold on the shop tab; with stat points to spend it opens the
// character tab and presses the add buttons. A button is pressed the way a pointer or the focus
// walk reaches it: focused, then the UI submit action of the virtual source.
#include <cstdint>
#include <memory>
#include <vector>

#include "types/CharacterClass.h"

namespace game {

class CustomEquipment;
class PlayerCharacter;

// Openings of the sheet for loot to put on before the driver gives up on it for the level.
constexpr int kAutoPlayLootAttempts = 3;

// What a piece is worth to a hero of the class, in rough points (AutoPlayLoot.cpp): ten a point
// of a weapon's damage per second, one a point of armour or absorb, three a point of the class's
// main attribute or of vitality, one a point of critical chance, dodge or magic resistance; a
// potion is worth what it heals.
std::int64_t AutoPlayGearWorth(const CustomEquipment& item, CharacterClass cls);

// Whether the hero is better off wearing `candidate` than what it wears (`worn`): any piece for an
// empty slot, else one worth more than the worn piece. A two-handed weapon is held against the
// main weapon and the off-hand item together; an off-hand item is never wanted beside a
// two-handed weapon; bags are not the driver's.
bool AutoPlayBetterGear(const CustomEquipment& candidate, const std::vector<std::shared_ptr<CustomEquipment>>& worn,
                        CharacterClass cls);

// What a hero wears, weighed once for every piece held against it: `Better` answers as
// AutoPlayBetterGear does for the same worn pieces, without going through them and weighing them
// again for each candidate (the driver asks it of every carried piece each frame). Holds `worn`
// by reference.
class AutoPlayWornGear {
 public:
  AutoPlayWornGear(const std::vector<std::shared_ptr<CustomEquipment>>& worn, CharacterClass cls);
  bool Better(const CustomEquipment& candidate) const;

 private:
  static constexpr int kSlotTypes = 16;
  std::int64_t WorthOf(int slot) const;

  const std::vector<std::shared_ptr<CustomEquipment>>& worn_;
  CharacterClass cls_;
  const CustomEquipment* last_[kSlotTypes] = {};  // the last worn piece of each slot type
  mutable std::int64_t worth_[kSlotTypes] = {};
  mutable bool weighed_[kSlotTypes] = {};
  bool twoHandedWorn_ = false;
};

// A piece in the loot the hero can use and is better off wearing, and worth more than anything
// of its kind the inventory holds already; none when there is no such piece.
std::shared_ptr<CustomEquipment> AutoPlayWantedLoot(PlayerCharacter& hero);
// The piece in the inventory worth most of those the hero is better off wearing; none without.
std::shared_ptr<CustomEquipment> AutoPlayInventoryUpgrade(PlayerCharacter& hero);
// Either of the two: the sheet has a piece for the hero to put on.
bool AutoPlayGearToPutOn(PlayerCharacter& hero);

// How a walk up to a level object goes: under way, offered (the game offers to use it), or
// given up (no way there, or too long).
enum class AutoPlayWalk { Walking, Offered, Failed };

struct AutoPlayErrands {
  // The quest givers (talked to while one has a quest to offer or take back), then the shop.
  enum class Shop { Quests, Sell, Walk, Buy, Done };
  Shop shop = Shop::Quests;
  int questPatience = 0;  // decisions spent on the givers
  int questPresses = 0;   // presses in the quest window
  int wait = 0;         // frames left before the next press
  int presses = 0;      // presses of the current errand, bounded so a stuck screen is given up
  int patience = 0;     // decisions spent walking to the shopkeeper and waiting for its offer
  bool sheetMine = false;  // the sheet open is the city errands' own
  // The character tab opened for stat points, and the points the driver spent so far.
  bool pointsOpened = false;
  int pointsSpent = 0;
  int pointsSeen = -1;   // the unspent points at the last press
  int pointPresses = 0;
};

}  // namespace game
