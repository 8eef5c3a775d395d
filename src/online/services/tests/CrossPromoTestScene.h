#pragma once
// A game run with the cross-promotion panel against a loopback backend the test starts: the
// remote configuration switches the panel on, the server answers the catalogue, the pings and the
// thumbnails as the test says. Frames are stepped with a fixed time step; between two frames the
// test lets the real network and the panel's file work finish instead of sleeping.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/services/CrossPromoEntryView.h"
#include "online/services/CrossPromoWorker.h"
#include "online/services/SupabaseCrossPromo.h"
#include "online/services/tests/RemoteConfigTestScene.h"
#include "platform/net/HttpClient.h"
#include "platform/net/tests/LoopbackHttpServer.h"
#include "platform/services/UrlOpener.h"
#include "session/StartupWorkCoordinator.h"

namespace promotest {

constexpr const char* kGate = "CROSS_PROMO_MAIN_MENU_ENABLED";
constexpr const char* kKey = "test-anon-key";
constexpr float kFrame = 1.0f / 60.0f;

inline std::string Game(const std::string& id, int weight, const std::string& extra = "") {
  return "{\"id\":\"" + id + "\",\"title\":\"Title " + id + "\",\"store_url_android\":\"https://store.example/" + id +
         "\",\"thumbnail_url\":\"\",\"weight\":" + std::to_string(weight) + ",\"is_active\":true" + extra + "}";
}

// What the backend answers: the catalogue body, and per path anything else. A test that changes it
// while the server runs holds `lock`.
struct Backend {
  std::mutex lock;
  std::string catalogue = "[]";
  int catalogueStatus = 200;
  bool holdCatalogue = false;
  bool holdPings = false;
  std::map<std::string, nettest::Response> files;  // by path
};

struct PromoRun {
  explicit PromoRun(const std::string& folder, Backend* backend)
      : run(folder), server([backend](const nettest::Request& r) {
          std::lock_guard<std::mutex> guard(backend->lock);
          if (r.target.rfind("/rest/v1/cross_promo_games", 0) == 0)
            return nettest::Response{backend->catalogueStatus, {}, backend->catalogue, backend->holdCatalogue};
          if (r.target == "/rest/v1/rpc/log_promo_ping") return nettest::Response{204, {}, "", backend->holdPings};
          if (auto it = backend->files.find(r.target); it != backend->files.end()) return it->second;
          return nettest::Response{404, {}, "missing", false};
        }) {
    run.rt.CreateObject("StartupWorkCoordinator").AddComponent<game::StartupWorkCoordinatorBootstrap>();
    run.service().serverValues = {{kGate, true}};
    run.Load();
  }

  rctest::GameRun run;
  nettest::LoopbackHttpServer server;

  engine::Runtime& rt() { return run.rt; }

  // A panel with a banner (header, title, description, thumbnail) and a popup with both layouts.
  game::SupabaseCrossPromo& CreatePanel(const std::function<void(game::SupabaseCrossPromo&)>& setUp = {}) {
    engine::SceneObject& object = rt().CreateObject("CrossPromo");
    object.SetActive(false);
    auto& panel = object.AddComponent<game::SupabaseCrossPromo>();
    panel.supabaseUrl = server.base() + "//";
    panel.supabaseAnonKey = kKey;
    panel.visibilityRemoteConfigVariable = kGate;
    panel.verboseLogging = true;
    engine::SceneObject& banner = rt().CreateObject("Banner");
    panel.bannerContainer = &banner;
    panel.headerText = &Child(banner, "Header").AddComponent<engine::ui::Text>();
    panel.gameTitleText = &Child(banner, "Title").AddComponent<engine::ui::Text>();
    panel.shortDescriptionText = &Child(banner, "Description").AddComponent<engine::ui::Text>();
    engine::SceneObject& thumb = Child(banner, "Thumbnail");
    thumb.AddComponent<engine::ui::RectTransform>().SetSize({200, 200});
    panel.thumbnailImage = &thumb.AddComponent<engine::ui::RawImage>();
    if (setUp) setUp(panel);
    object.SetActive(true);
    return panel;
  }

  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& child = rt().CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
  }

  // Frames until nothing is sent or read any more and a few more frames pass quietly.
  void Settle(int maxFrames = 3000) {
    int quiet = 0;
    for (int i = 0; i < maxFrames && quiet < 8; ++i) {
      rt().Step(kFrame);
      // The start-up work the panel waits for (the services' start, partly on their threads) counts
      // as busy too: the panel asks for its catalogue only once that settled.
      const bool busy = platform::Http::StandIn().InFlight() > 0 || game::CrossPromoWorkerJob::Pending() > 0 ||
                        !game::StartupWorkCoordinator::IsReady();
      platform::Http::StandIn().WaitIdle(20000);
      game::CrossPromoWorkerJob::WaitIdle(20000);
      quiet = busy ? 0 : quiet + 1;
    }
  }

  // Frames of `seconds` while the network may still be busy (a held answer).
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
      rt().Step(kFrame);
      game::CrossPromoWorkerJob::WaitIdle(20000);
    }
  }

  std::vector<nettest::Request> Requests(const std::string& prefix) const {
    std::vector<nettest::Request> out;
    for (const nettest::Request& r : server.requests())
      if (r.target.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }
  std::size_t CatalogueReads() const { return Requests("/rest/v1/cross_promo_games").size(); }
  std::vector<std::string> Pings() const {
    std::vector<std::string> bodies;
    for (const nettest::Request& r : Requests("/rest/v1/rpc/log_promo_ping")) bodies.push_back(r.body);
    return bodies;
  }
  std::vector<std::string> PromoLines(engine::LogLevel level) const {
    std::vector<std::string> lines;
    for (const std::string& text : run.log.Texts(level))
      if (text.rfind("[CrossPromo] ", 0) == 0) lines.push_back(text.substr(13));
    return lines;
  }
  std::string CachePath() const { return engine::Paths::Combine(engine::Application::persistentDataPath(), "cross_promo_cache.json"); }
  // Sets a file's last write time to `hours` before the game's clock.
  void AgeFile(const std::string& path, double hours) {
    const std::int64_t ticks = rt().UtcNowTicks() - static_cast<std::int64_t>(hours * 36'000'000'000.0);
    const double seconds = static_cast<double>(ticks - engine::DateTime::UnixEpochTicks) / 1e7;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
};

inline std::string PingBody(const std::string& target, const std::string& event) {
  return "{\"source_app\":\"com.quillfarrow.dungeon\",\"target_app\":\"" + target + "\",\"event_type\":\"" + event +
         "\",\"platform_name\":\"android\"}";
}

inline std::vector<std::string> Ids(const game::SupabaseCrossPromo& panel) {
  std::vector<std::string> ids;
  for (const auto& g : panel.validGames) ids.push_back(g->id);
  return ids;
}

}  // namespace promotest
