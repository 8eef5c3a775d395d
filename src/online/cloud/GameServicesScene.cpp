/*
 * Builds the leaderboard objects in code: small helpers create child objects, add components and
 * return references, which `AddLeaderboard` wires into the panel and the own row. Both hosts stay
 * inactive until their pointers are set; then the panel is activated before the own row. `Enable`
 * only sets a flag held as a service of the current runtime. Neither `AddStartUp` nor
 * `AddLeaderboard` tests that flag, so asking `Enabled` first is left to the caller.
 */
#include "online/cloud/GameServicesScene.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "online/cloud/MobileServicesInitializer.h"

namespace game {

namespace {

struct Placement {
  bool enabled = false;
};

// The flag lives with the runtime, so a new runtime starts with it false again.
Placement& State() { return engine::Runtime::Current().Service<Placement>(); }

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, bool active = true) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.SetActive(active);
  return o;
}

template <class Target>
engine::SceneObject& Button(engine::SceneObject& parent, const char* name, Target& target, void (Target::*press)()) {
  engine::SceneObject& object = Child(parent, name);
  // The handler keeps a reference that is looked up at each press; a press after the target is
  // gone finds null and does nothing.
  const engine::Ref<Target> ref(&target);
  object.AddComponent<engine::ui::Button>().onClick.Add([ref, press] {
    if (Target* t = ref.Get()) (t->*press)();
  });
  return object;
}

// A row with the object that holds its contents.
LeaderboardUser& Row(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = Child(parent, name);
  LeaderboardUser& row = object.AddComponent<LeaderboardUser>();
  // Hidden at first, so a row without contents shows nothing.
  row.loadedData = &Child(object, "LoadedData", false);
  return row;
}

CurrentPlayerPlaceDisplay& AddOwnRow(engine::SceneObject& host, BestPlayersLeaderboard& panel) {
  CurrentPlayerPlaceDisplay& own = host.AddComponent<CurrentPlayerPlaceDisplay>();
  own.unknownRank = &Child(host, "UnknownRank", false);
  own.loadingCircle = &Child(host, "LoadingCircle", false);
  own.loadedData = &Child(host, "LoadedData", false);
  own.currentUser = &Row(*own.loadedData, "CurrentUser");
  // The two components point at each other, and both pointers are set before either host is
  // activated.
  own.bestPlayersLeaderboard = &panel;
  panel.currentPlayerPlace = &own;
  return own;
}

}  // namespace

void GameServicesScene::Enable() { State().enabled = true; }

// `HasCurrent` has to come first because `State` goes through the current runtime; without one the
// answer is false.
bool GameServicesScene::Enabled() { return engine::Runtime::HasCurrent() && State().enabled; }

void GameServicesScene::AddStartUp() {
  engine::Runtime& rt = engine::Runtime::Current();
  // A repeated call keeps the reporter already there, while the initializer is created anew on
  // every call.
  if (!LeaderboardScoreReporter::IsInstanceSet())
    rt.CreateObject("LeaderboardScoreReporter").AddComponent<LeaderboardScoreReporter>();
  rt.CreateObject("MobileServicesInitializer").AddComponent<MobileServicesInitializer>();
}

GameServicesScene::Leaderboard GameServicesScene::AddLeaderboard(engine::SceneObject& parent) {
  // Both components come up once their references are set.
  engine::SceneObject& host = Child(parent, "BestPlayersLeaderboard", false);
  engine::SceneObject& ownHost = Child(parent, "CurrentPlayerPlace", false);
  BestPlayersLeaderboard& panel = host.AddComponent<BestPlayersLeaderboard>();
  panel.leaderboardGUI = &Child(host, "LeaderboardGUI");
  // Names count from 1 and indices from 0: index 0 is `Place1`, index 5 is `Place6`.
  for (int i = 0; i < BestPlayersLeaderboard::ROW_COUNT; ++i)
    panel.rows[static_cast<std::size_t>(i)] = &Row(*panel.leaderboardGUI, "Place" + std::to_string(i + 1));
  panel.leaderboardNoUsers = &Child(host, "LeaderboardNoUsers", false);
  panel.overlayImage = &Child(host, "OverlayImage", false);
  panel.offlineText = &Child(host, "OfflineText", false);
  panel.signInText = &Child(host, "SignInText", false);
  panel.loadingCircle = &Child(host, "LoadingCircle", false);
  // The dialog is hidden, and its button with it, although the button itself is created active.
  engine::SceneObject& tutorial = Child(host, "LeaderboardAndroidTutorialDialog", false);
  Button(tutorial, "ShowLeaderboardButton", panel, &BestPlayersLeaderboard::ShowLeaderboardUI);
  panel.leaderboardAndroidTutorialDialog = &tutorial;
  panel.signInButton = &Button(host, "SignInButton", panel, &BestPlayersLeaderboard::OnSignInClicked);
  panel.leaderboardButton = &Button(host, "LeaderboardButton", panel, &BestPlayersLeaderboard::OnLeaderboardClicked);
  panel.achievementsButton = &Button(host, "AchievementsButton", panel, &BestPlayersLeaderboard::ShowAchievements);
  panel.cloudSaveButton = &Child(host, "CloudSaveButton", false);
  AddOwnRow(ownHost, panel);
  host.SetActive(true);
  ownHost.SetActive(true);
  return {&host, &ownHost};
}

}  // namespace game
