// The driver's walk to the nearest of several goals searches only the goals that may still come
// nearer than the walk found so far (a walk of straight cell steps is never shorter than the
// steps across and along): its plan is the one a search for every goal in the list's order
// gives, ties to the goal listed first, in rooms with walls to walk round, goals out of reach and
// goals as near as each other, in every order of the goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/tests/ClassTestLevel.h"
#include "dungeon/DataModel.h"
#include "selfchecks/AutoPlayGoals.h"

namespace game {
namespace {

bool NextTo(const Cell* a, const Cell* b) {
  const int dx = a->dataX - b->dataX, dy = a->dataY - b->dataY;
  return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

// Every goal searched in the list's order; a walk replaces the one kept only when it is shorter.
bool EveryGoalSearched(Cell* start, const std::vector<const Cell*>& goals, bool beside, AutoPlayPlan& plan,
                       bool freeWalk) {
  DataModel* grid = DataModel::InstanceIfSet();
  for (const Cell* goal : goals)
    if (beside && NextTo(start, goal)) {
      plan.path.clear();
      plan.face = plan.target = goal;
      plan.reached = true;
      return true;
    }
  for (const bool useLinks : {freeWalk, false}) {
    bool found = false;
    for (const Cell* goal : goals) {
      if (Cell::Same(start, goal)) continue;
      const CardinalSearch::Path& path = AutoPlayFindWalk(*grid, start, goal, useLinks, 4096);
      if (path.empty() || (found && path.size() >= plan.path.size() + (beside ? 1 : 0))) continue;
      found = true;
      plan.path.assign(path.begin(), path.end() - (beside ? 1 : 0));
      plan.face = beside ? goal : nullptr;
      plan.target = goal;
      plan.reached = plan.path.empty();
    }
    if (found || !useLinks) return found;
  }
  return false;
}

struct Room {
  const char* name;
  const char* picture;  // H the start, each other letter a goal
};

// A goal behind a wall as far to walk as one in the open that is farther across (B against A);
// one sealed off (C) beside a near one (D); four about the start, two and two as near.
constexpr Room kRooms[] = {
    {"wall to walk round",
     "#########\n"
     "#...#...#\n"
     "#.H.#.A.#\n"
     "#...#...#\n"
     "#.......#\n"
     "#......B#\n"
     "#########\n"},
    {"sealed pocket",
     "##########\n"
     "#H.....#C#\n"
     "#.A....###\n"
     "#..D.....#\n"
     "#........#\n"
     "##########\n"},
    {"four about the start",
     "#########\n"
     "#...A...#\n"
     "#.......#\n"
     "#D..H..B#\n"
     "#.......#\n"
     "#...C...#\n"
     "#########\n"},
};

TEST(AutoPlayNearestWalk, PlansAsASearchForEveryGoalInTheListsOrderDoes) {
  int orderMatters = 0;
  for (const Room& room : kRooms) {
    SCOPED_TRACE(room.name);
    test::ClassLevel level(room.picture);
    level.Frames(1);
    level.grid->BuildSchemeEightConnections();
    Cell* start = level.marks.First('H');
    ASSERT_TRUE(start);
    std::string letters;
    for (const auto& [letter, cells] : level.marks.cells)
      if (letter != 'H' && letter != '#' && letter != '.') letters += letter;
    ASSERT_GE(letters.size(), 2u);
    std::sort(letters.begin(), letters.end());
    do {
      std::vector<const Cell*> goals;
      for (char letter : letters) goals.push_back(level.marks.First(letter));
      for (const bool beside : {true, false})
        for (const bool freeWalk : {true, false}) {
          SCOPED_TRACE(letters + (beside ? " beside" : " onto") + (freeWalk ? " free walk" : " grid walk"));
          AutoPlayPlan expected, planned;
          expected.goal = planned.goal = AutoPlayGoal::Chest;  // left as it was
          const bool expectedFound = EveryGoalSearched(start, goals, beside, expected, freeWalk);
          ASSERT_EQ(AutoPlayNearestWalk(start, goals, beside, planned, freeWalk), expectedFound);
          EXPECT_EQ(planned.path, expected.path);
          EXPECT_EQ(planned.face, expected.face);
          EXPECT_EQ(planned.target, expected.target);
          EXPECT_EQ(planned.reached, expected.reached);
          EXPECT_EQ(planned.goal, AutoPlayGoal::Chest);
          // The first listed of two as near wins: the same goals in another order plan another.
          if (expected.target && expected.target != level.marks.First(letters[0]) && beside && !freeWalk) {
            std::vector<const Cell*> reversed(goals.rbegin(), goals.rend());
            AutoPlayPlan other;
            if (EveryGoalSearched(start, reversed, beside, other, freeWalk) && other.target != expected.target &&
                other.path.size() == expected.path.size())
              ++orderMatters;
          }
        }
    } while (std::next_permutation(letters.begin(), letters.end()));
  }
  EXPECT_GT(orderMatters, 0) << "the rooms hold no goals as near as each other";
}

}  // namespace
}  // namespace game
