#pragma once
// The kind of level object that owns a grid cell; written by the object when the grid is built.

namespace game {

enum class CellType {
  NORMAL = 0,
  EXIT_DOOR = 10,
  ENTRY_DOOR = 11,
  ENTRY_CITY_DOOR = 12,
  CHEST = 20,
  STASH = 21,
  DOOR = 30,
  LADDER = 31,
  LEVER = 40,
  STEP = 50,
  NPC = 60,
  FIRE_SHRINE = 70,
  DWARVEN_CHRONICLE_BOOKSTAND = 80,
  CUP_OF_BLOOD_ALTAR = 90,
  BLOOD_PORTAL = 100,
  SHRINE_BUFF = 200,
};

}  // namespace game
