#pragma once
// Test support: components that write every callback they receive into one shared journal, so a
// test compares the whole sequence and a wrong order shows as a diff of two string lists.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Note(std::string line) { Journal().push_back(std::move(line)); }
// The journal so far, emptied.
inline std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

// Records "<label>:<Callback>" for each callback; per-frame callbacks only when `frames` is on.
// `on[callback]` runs right after the line is written (copied along with the component).
class Probe : public engine::Component {
 public:
  explicit Probe(std::string label = "probe", bool frames = true) : label(std::move(label)), frames(frames) {}

  std::string label;
  bool frames;
  std::map<std::string, std::function<void(Probe&)>> on;

  engine::Routine Loop(std::string name) {
    for (;;) {
      Note(label + ":" + name);
      co_await engine::NextFrame{};
    }
  }

 protected:
  void Awake() override { Hit("Awake"); }
  void OnEnable() override { Hit("OnEnable"); }
  void Start() override { Hit("Start"); }
  void Update() override { Frame("Update"); }
  void LateUpdate() override { Frame("LateUpdate"); }
  void OnGui() override { Frame("OnGui"); }
  void OnDisable() override { Hit("OnDisable"); }
  void OnDestroy() override { Hit("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Hit(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Hit(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Hit("Quit"); }
  void OnTriggerEnter(engine::Component& other) override { Hit("TriggerEnter(" + other.GetName() + ")"); }

 private:
  void Hit(const std::string& callback) {
    Note(label + ":" + callback);
    Run(callback);
  }
  void Frame(const std::string& callback) {
    if (frames) Note(label + ":" + callback);
    Run(callback);
  }
  void Run(const std::string& callback) {
    auto it = on.find(callback);
    if (it != on.end()) {
      auto call = it->second;  // the hook may change `on`
      call(*this);
    }
  }
};

// A second component type, for look-ups by type.
class Marker : public Probe {
 public:
  explicit Marker(std::string label = "marker", bool frames = false) : Probe(std::move(label), frames) {}
};

// The tests register their scenes and start-up hooks between runtimes, as the game's code does
// at start: fresh ones for every test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine::SceneRegistry::Clear();
    engine::Runtime::ClearStartupHooks();
  }
  void TearDown() override {
    engine::SceneRegistry::Clear();
    engine::Runtime::ClearStartupHooks();
  }
};

}  // namespace coretest
