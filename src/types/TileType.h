#pragma once
// What a layout position holds. Values are written into layout seeds.

namespace game {

enum class TileType {
  EMPTY = 0,
  TILE = 1,   // room of the walk (two or three entrances)
  ENTRY = 2,  // the entry tile, last tile of the walk, one entrance
  EXIT = 3,   // dead end holding the floor's exit, one entrance
  CAP = 4,    // dead end closing an event room
  SPOKE = 5,  // room of a spoke pair
  EVENT = 6,  // event room
  HUB = 7,    // room of a two-by-two hub block
  SIDE = 8,   // side dungeon: dead end off a three-entrance room
};

}  // namespace game
