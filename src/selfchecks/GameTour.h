#pragma once
// The tour of the game's screens (`--tour`): from the main menu, one step a screen, each pressing
// only what a player presses (buttons focused and submitted, named actions) through the virtual
// input source, and each starting where the step before it ended. A step tells whether its
// screen was reached; the tour stops at the first one that was not, since the steps after it
// start from a screen the game never showed.
//
// Adding a screen: write its step (a function of the tour's driver, next to the other steps of
// its area, e.g. GameTourFrontEnd.cpp), declare it in GameTourSteps.h and put one row in the
// table of GameTour.cpp where the screen comes in a player's way through the game.
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace game {

// The tour's hands and eyes: frames, the active scene, objects by name, presses.
class TourDriver {
 public:
  TourDriver(engine::Runtime& runtime, std::function<void()> step, int maxFrames, std::function<bool()> stop);

  int frames() const { return frames_; }
  // Room for one more frame: within the frame budget and not stopped.
  bool More() const;
  void Frame();
  std::string Scene() const;
  // An active object by its name, or by a path of names from an active object down through its
  // children ("ExitDialog/YesButton"); none when it is not there or not shown.
  engine::SceneObject* Find(const std::string& path) const;
  bool Shown(const std::string& path) const { return Find(path) != nullptr; }
  // The text of the shown label at `path`, "(no text)" when there is none.
  std::string ShownText(const std::string& path) const;
  // Steps frames until `done` holds; false when the frames ran out first.
  bool Until(const std::function<bool()>& done);
  // A player's press of the button at `path`: focus on it, then the UI submit action for one
  // frame. False when there is no such button shown.
  bool Press(const std::string& path);
  // The same press of the button on `target`, one a path cannot single out (a row of a list).
  bool Press(engine::SceneObject& target);
  // A named action of the virtual input source (the settings key, cancel, ...) held for one
  // frame and let go for the next.
  void PressAction(const std::string& actionName);
  // A key of the virtual input source ('n', or a platform::KeyCode) held for one frame and let go
  // for the next: it fires what the player's bindings bind to it.
  void PressKey(int key);

  // Why a step failed: "`what` was not reached within N frames".
  std::string RanOut(const std::string& what) const;

  // What a step saw, kept by name for a later step to compare with (a setting's effect before
  // it was changed); none when no step of this run kept it.
  void Remember(const std::string& name, double value) { notes_[name] = value; }
  std::optional<double> Recall(const std::string& name) const;

 private:
  engine::Runtime& runtime_;
  std::function<void()> step_;
  int maxFrames_;
  std::function<bool()> stop_;
  int frames_ = 0;
  std::map<std::string, double> notes_;
};

// A step's outcome: none when its screen was reached, else why not.
using TourOutcome = std::optional<std::string>;

struct TourStep {
  const char* screen;  // as the tour's line names it: "main menu"
  std::function<TourOutcome(TourDriver&)> reach;
};

// Every step in a player's order.
const std::vector<TourStep>& TourSteps();

struct TourResult {
  int reached = 0;
  int total = 0;
  bool Passed() const { return reached == total; }
};

// Runs `steps` (every step of the tour by default) with the virtual input source on, writing
// "tour: <screen> reached" for each screen reached, "tour: <screen> not reached: <why>" for the
// first that is not, and the last line "tour: N of M screens reached". At most `maxFrames`
// frames in all; `stop` (asked before every frame) ends it early. `reached`, when given, hears
// each screen reached (its number from 1 and its name) while the screen is shown: the place to
// take its picture.
using TourReached = std::function<void(int number, const char* screen)>;
TourResult RunTour(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                   const std::function<bool()>& stop, std::ostream& out, const TourReached& reached = {});
TourResult RunTour(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                   const std::function<bool()>& stop, std::ostream& out, const std::vector<TourStep>& steps,
                   const TourReached& reached = {});

}  // namespace game
