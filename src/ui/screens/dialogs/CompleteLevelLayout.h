#pragma once
// The level-complete screen: the reward panel with its buttons and labels, the ad connection, the
// act-end pictures, the location choice and the statistics, with the top-players panel when the
// game services are on and the screen's own event system.
namespace game {

class UICompleteLevelDialog;

// The screen under a new root object of the scene being built; the dialog comes up last, once
// its references are set.
UICompleteLevelDialog& AddCompleteLevelScreen();

}  // namespace game
