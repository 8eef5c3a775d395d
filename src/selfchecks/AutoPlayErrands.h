#pragma once
// What the driver does off the fight, through the screens as a player does: in the city it sells
// the loot it does not need on the sheet's loot tab, walks to the shopkeeper, talks to it and buys
// a better healing potion with its gold on the shop tab; with stat points to spend it opens the
// character tab and presses the add buttons. A button is pressed the way a pointer or the focus
// walk reaches it: focused, then the UI submit action of the virtual source.
#include <memory>

namespace game {

class CustomEquipment;
class PlayerCharacter;

// Openings of the sheet for loot to put on before the driver gives up on it for the level.
constexpr int kAutoPlayLootAttempts = 3;

// A weapon or a potion in the loot the hero can use in a slot it leaves empty (AutoPlayLoot.cpp).
std::shared_ptr<CustomEquipment> AutoPlayWantedLoot(PlayerCharacter& hero);

struct AutoPlayErrands {
  enum class Shop { Sell, Walk, Buy, Done };
  Shop shop = Shop::Sell;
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
