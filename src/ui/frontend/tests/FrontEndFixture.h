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
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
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

  // The screen point at fraction `t` from the left of the slider's rectangle as drawn, at its
  // height (beyond 1 or below 0: off the slider's ends).
  static engine::Vec2 AlongSlider(const engine::ui::Slider& slider, float t) {
    using engine::ui::RectTransformUtility;
    const auto* rect = slider.GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    const engine::Rect r = RectTransformUtility::CanvasRect(*rect);
    return RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width * t, r.y + r.height * 0.5f});
  }
  // A pointer pressed on the slider at the first fraction and dragged through the others a frame
  // each, let go at the last: the mouse of the virtual source (moved there first, as a mouse
  // comes to rest over what it presses) or a finger. The slider's value after each frame.
  std::vector<float> DragSlider(const engine::ui::Slider& slider, const std::vector<float>& path, bool mouse) {
    std::vector<float> values;
    engine::ui::PointerInput& finger = engine::ui::PointerInput::Current();
    for (std::size_t i = 0; i < path.size(); ++i) {
      const engine::Vec2 at = AlongSlider(slider, path[i]);
      if (mouse) {
        game::AutoTestVirtualActions::SetPointerPosition(at);
        if (i == 0) {
          Frames(1);
          game::AutoTestVirtualActions::SetPointerButton(0, true);
        }
      } else if (i == 0) {
        finger.Down(0, at);
      } else {
        finger.Move(0, at);
      }
      Frames(1);
      values.push_back(slider.value());
    }
    if (mouse) {
      game::AutoTestVirtualActions::SetPointerButton(0, false);
    } else {
      finger.Up(0, AlongSlider(slider, path.back()));
    }
    Frames(2);
    return values;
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
