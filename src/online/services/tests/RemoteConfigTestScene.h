#pragma once
// A runtime with the remote configuration's platform stand-ins scripted by the test: the
// reachability verifier, the services core, the sign-in and the remote-configuration service.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/RemoteConfigService.h"

namespace rctest {

inline engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

// One run of the game over a persistent folder (a later run may reuse the folder).
struct GameRun {
  explicit GameRun(const std::string& folder) : rt(InFolder(folder)) {
    net = &rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
    net->SetStatus(platform::NetworkStatus::Verified);
  }
  engine::Runtime rt;
  engine::LogCapture log;
  platform::NetworkReachabilityVerifier* net = nullptr;
  game::RemoteConfigManager* rc = nullptr;

  platform::RemoteConfigServiceStandIn& service() { return platform::RemoteConfig::StandIn(); }
  platform::ServicesCoreStandIn& core() { return platform::ServicesCore::StandIn(); }
  platform::AuthenticationStandIn& auth() { return platform::Authentication::StandIn(); }

  game::RemoteConfigManager& Create() {
    rc = &rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    return *rc;
  }
  void Advance(float seconds) { rt.StepSeconds(seconds, 0.05f); }
  // Creates the manager and lets its first attempt load the server's values.
  game::RemoteConfigManager& Load() {
    Create();
    Advance(1.0f);
    return *rc;
  }
  // The manager's own lines, without their prefix.
  std::vector<std::string> RcLines() const {
    static const std::string prefix = "[RemoteConfigManager] ";
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(engine::LogLevel::Info))
      if (text.rfind(prefix, 0) == 0) lines.push_back(text.substr(prefix.size()));
    return lines;
  }
};

// A device that tells no country at all (no telephony, empty locales).
inline void UnknownCountry() {
  platform::PlatformBridgeStandIn& bridge = platform::PlatformBridge::StandIn();
  bridge.localesCountry = platform::PlatformBridgeStandIn::Value("");
  bridge.configurationLocaleCountry = platform::PlatformBridgeStandIn::Value("");
}

// A run over its own fresh folder.
struct Scene {
  engine::testing::ScratchFolder scratch;
  GameRun run{scratch.path()};
};

}  // namespace rctest
