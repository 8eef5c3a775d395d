#pragma once
// The game booted into its main menu in a scratch folder, driven the way a scripted player drives
// it: the virtual input source presses the focused button with the UI submit action. Frames are
// stepped with a fixed delta; nothing waits on the wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/NetworkReachability.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/tests/ScratchRuntime.h"

namespace frontend_test {

inline constexpr float kDelta = 1.0f / 60.0f;

struct FrontEnd {
  ScratchRuntime scratch;
  engine::Runtime& rt = scratch.rt;
  engine::LogCapture log;

  // `dataPath`: the game's data folder the phrase tables are read from (none by default: every
  // text shows its fallback).
  explicit FrontEnd(platform::PlatformProfile profile = platform::PlatformProfile::Android, bool boot = true,
                    const std::string& dataPath = {})
      : scratch(dataPath) {
    if (std::getenv("ECHO_LOG")) engine::Log::SetConsoleEcho(true);
    platform::DeviceFacts::StandIn().profile = profile;
    if (boot) Boot();
  }
  void Boot() {
    game::BootGame(rt);
    game::AutoTestVirtualActions::Enable();
    Frames(3);
  }
  ~FrontEnd() { game::AutoTestVirtualActions::Disable(); }

  void Frames(int n) { rt.StepFrames(n, kDelta); }
  // Steps until the scene is active (at most `limit` frames); the frames it took.
  int UntilScene(const std::string& scene, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (rt.GetActiveScene().name() == scene) return i;
      Frames(1);
    }
    return -1;
  }
  std::string Scene() const { return rt.GetActiveScene().name(); }
  // Steps until the named object shows (at most `limit` frames); the frames it took.
  int UntilShown(const std::string& name, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (Shown(name)) return i;
      Frames(1);
    }
    return -1;
  }
  // Loads a front-end scene as the game does and answers its screen component, none when the
  // scene did not come up.
  template <class Screen>
  Screen* OpenScene(const std::string& scene, int settleFrames = 2) {
    game::CustomSceneManager::LoadScene(scene);
    if (UntilScene(scene, 60) < 0) return nullptr;
    Frames(settleFrames);
    return rt.FindFirst<Screen>();
  }

  engine::SceneObject* Find(const std::string& name) const { return rt.FindByName(name); }
  bool Shown(const std::string& name) const { return Find(name) != nullptr; }
  // Focuses the named (active) object and presses submit on it through the virtual source.
  bool Press(const std::string& name) {
    engine::SceneObject* target = Find(name);
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!target || !events) return false;
    events->SetSelectedGameObject(target);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_UI_SUBMIT, true);
    Frames(1);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_UI_SUBMIT, false);
    Frames(1);
    return true;
  }

  // Pushes the stick one way for a frame and lets it go: the name of the focused object then
  // ("-" for none). `axis` is the UI's horizontal or vertical action.
  std::string Push(const char* axis, float value) {
    game::AutoTestVirtualActions::SetAxis(axis, value);
    Frames(1);
    game::AutoTestVirtualActions::SetAxis(axis, 0);
    Frames(1);
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    engine::SceneObject* focused = events ? events->currentSelectedGameObject() : nullptr;
    return focused ? focused->GetName() : "-";
  }
  // The same for a move 'U', 'D', 'L' or 'R'.
  std::string Stick(char move) {
    const bool across = move == 'L' || move == 'R';
    return Push(across ? game::PlayerControls::ACTION_UI_HORIZONTAL : game::PlayerControls::ACTION_UI_VERTICAL,
                move == 'U' || move == 'R' ? 1.0f : -1.0f);
  }

  std::string Saves() const { return scratch.persistent.path() + "/Saves"; }
  // An empty file under a save's name: the front end reads names only.
  std::string WriteSave(const std::string& fileName, int ageSeconds = 0) const {
    std::filesystem::create_directories(Saves());
    const std::string path = Saves() + "/" + fileName;
    std::ofstream(path) << "x";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(ageSeconds));
    return path;
  }
  void SetOnline(bool online) {
    for (auto* verifier : rt.FindAll<platform::NetworkReachabilityVerifier>())
      verifier->SetStatus(online ? platform::NetworkStatus::Verified : platform::NetworkStatus::Offline);
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& entry : log.Entries())
      if (entry.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace frontend_test
