// The catalogue side of the cross-promotion panel: the gate, the start-up and refresh routines,
// the cache with its age rule, the filter, the pings and the click that opens a store page.
#include "online/services/SupabaseCrossPromo.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Text.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/services/CrossPromoWorker.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/net/HttpClient.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/UrlOpener.h"
#include "session/StartupWorkCoordinator.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

using engine::Text;

// Once per run, the panel says that it runs without its backend.
struct CrossPromoRunState {
  // Kept in a runtime service rather than in the panel, so several panels in one run share the
  // flag and the message appears once.
  bool unconfiguredLogged = false;
};

bool IsBlank(const std::string& text) { return Text::Trim(text).empty(); }

}  // namespace

// The address and key come from the build settings. Missing settings leave them empty, which
// IsConfigured treats as "no backend".
SupabaseCrossPromo::SupabaseCrossPromo()
    : supabaseUrl(BuildSettings::GetOr(URL_SETTING, "")), supabaseAnonKey(BuildSettings::GetOr(ANON_KEY_SETTING, "")),
      headerTranslations(BuiltInHeader()), viewButtonTranslations(BuiltInViewButton()) {}

void SupabaseCrossPromo::Log(const std::string& message) const {
  if (verboseLogging) engine::Log::Info("[CrossPromo] " + message, this);
}

void SupabaseCrossPromo::LogWarning(const std::string& message) const {
  if (verboseLogging) engine::Log::Warning("[CrossPromo] " + message, this);
}

// Unlike Log and LogWarning, this does not depend on verboseLogging, so failed refreshes and
// unreadable catalogues are reported in quiet builds too.
void SupabaseCrossPromo::LogFailure(const std::string& message) const {
  engine::Log::Warning("[CrossPromo] " + message, this);
}

void SupabaseCrossPromo::LogUnconfiguredOnce() const {
  auto& state = engine::Runtime::Current().Service<CrossPromoRunState>();
  if (state.unconfiguredLogged) return;
  state.unconfiguredLogged = true;
  engine::Log::Info(std::string("[CrossPromo] No backend key is set (build setting ") + ANON_KEY_SETTING +
                    "): cross-promotion sends no requests and shows only what an earlier run cached.");
}

// ---- gate and configuration ----

bool SupabaseCrossPromo::IsVisibilityRemoteConfigEnabled() {
  // Without a configured variable name or a config manager the panel stays off. The instance is
  // tested before it is requested.
  if (IsBlank(visibilityRemoteConfigVariable) || !RemoteConfigManager::IsInstanceSet()) return false;
  visibilityRemoteConfigManager_ = &RemoteConfigManager::Instance();
  return RemoteConfigManager::Instance().GetBoolForKey(visibilityRemoteConfigVariable, false);
}

bool SupabaseCrossPromo::IsConfigured() const {
  // A URL that still contains the text <project-ref> counts as not configured, just like an empty
  // URL or key.
  return !supabaseUrl.empty() && supabaseUrl.find("<project-ref>") == std::string::npos && !supabaseAnonKey.empty();
}

std::string SupabaseCrossPromo::Endpoint(const std::string& baseUrl, const std::string& path) {
  // Trailing slashes are removed because path brings its own: "base//" and "/rest" give
  // "base/rest".
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

// ---- start-up and refresh ----

void SupabaseCrossPromo::TryStartCatalogueLoad() {
  // The flag prevents a second start-up. It is set only after the gate has opened, so calls made
  // while the gate is closed leave a later call free to succeed.
  if (catalogueStartupStarted || !IsVisibilityRemoteConfigEnabled()) return;
  catalogueStartupStarted = true;
  startupRoutine_ = StartRoutine(StartupCatalogueRoutine(true));
}

// Shows the cached catalogue first and then starts the network refresh, so the banner need not
// wait for the backend.
engine::Routine SupabaseCrossPromo::StartupCatalogueRoutine(bool waitForHigherPriorityWork) {
  if (waitForHigherPriorityWork) {
    co_await engine::NextFrame{};
    auto ready = [] { return StartupWorkCoordinator::IsReady(); };
    co_await engine::WaitUntil(ready);
  }
  // The gate is asked again because its value may have changed during the wait. Clearing the flag
  // lets a later TryStartCatalogueLoad begin anew.
  if (!IsVisibilityRemoteConfigEnabled()) {
    catalogueStartupStarted = false;
    startupRoutine_ = {};
    co_return;
  }
  const std::string path = cachePath;
  // The file is read in a worker job to keep disk access out of the frame. The path is copied into
  // the lambda, so the job does not depend on this object.
  auto read = CrossPromoWorkerJob::Run([path](CrossPromoWorkerJob::Result& r) {
    if (!engine::Files::Exists(path)) return;
    r.data = engine::Files::ReadAllText(path);
    // flag separates a file that was read, even an empty one, from a file that does not exist.
    r.flag = true;
  });
  // The raw pointer stays valid during the wait because read lives in the coroutine's frame and is
  // reset only afterwards.
  CrossPromoWorkerJob* job = read.get();
  auto readDone = [job] { return job->isDone(); };
  co_await engine::WaitUntil(readDone);
  std::optional<std::string> text;
  if (read->result().failed) {
    LogWarning("Could not read promo cache: " + read->result().error);
  } else if (read->result().flag) {
    text = read->result().data;
  }
  read.reset();
  // Parsing and display are spread over separate frames so that their cost does not fall into a
  // single one.
  co_await engine::NextFrame{};
  if (text) {
    const bool applied = ApplyCatalogueJson(text);
    co_await engine::NextFrame{};
    if (applied) {
      ShowBanner(true);
      if (openPopupWhenCatalogueReady) {
        // Cleared before the call so that one request opens the popup once.
        openPopupWhenCatalogueReady = false;
        OpenPopup();
      }
      co_await engine::NextFrame{};
    }
  }
  // The refresh runs whether or not a cache was found, and RefreshCatalogueRoutine decides by the
  // file's age if a request is needed.
  if (IsVisibilityRemoteConfigEnabled()) {
    StartRoutine(RefreshCatalogueRoutine(false));
  } else {
    catalogueStartupStarted = false;
  }
  startupRoutine_ = {};
}

engine::Routine SupabaseCrossPromo::RefreshCatalogueRoutine(bool force) {
  // One refresh at a time. ForceRefresh clears this flag itself before it starts its own run.
  if (catalogueRefreshInFlight) co_return;
  catalogueRefreshInFlight = true;
  // Every end of this routine releases the flag, unless a forced refresh has taken it over since.
  struct Release {
    SupabaseCrossPromo* owner;
    int generation;
    ~Release() {
      // Only the newest run may clear the flag. If run 1 is replaced by forced run 2 and its frame
      // is destroyed later, the generation is 2 and not 1, so the flag of run 2 stays set.
      if (owner->refreshGeneration_ == generation) owner->catalogueRefreshInFlight = false;
    }
  } release{this, ++refreshGeneration_};

  if (!IsVisibilityRemoteConfigEnabled()) co_return;
  if (!IsConfigured()) {
    LogWarning("Supabase URL / anon key not configured - running on cache only.");
    if (supabaseAnonKey.empty()) LogUnconfiguredOnce();
    co_return;
  }
  // The age test needs a game on display. Without one, with a refresh interval of zero or less, or
  // with force, the request is sent regardless of the cache's age.
  if (!force && featuredGame && catalogueRefreshHours > 0.0f) {
    const std::string path = cachePath;
    const std::int64_t nowTicks = engine::Runtime::Current().UtcNowTicks();
    const double hours = catalogueRefreshHours;
    auto check = CrossPromoWorkerJob::Run([path, nowTicks, hours](CrossPromoWorkerJob::Result& r) {
      if (!engine::Files::Exists(path)) return;
      const double age = static_cast<double>(nowTicks - engine::Files::GetLastWriteTimeUtc(path)) /
                         static_cast<double>(engine::TimeSpan::TicksPerHour);
      // With an interval of 24 hours, a file 23 hours old is fresh and one of exactly 24 hours is
      // not. A missing file leaves the flag false and leads to a request.
      r.flag = age < hours;
    });
    CrossPromoWorkerJob* job = check.get();
    auto checked = [job] { return job->isDone(); };
    co_await engine::WaitUntil(checked);
    // A failed age check counts as stale, so the catalogue is fetched instead of the refresh being
    // given up.
    if (!check->result().failed && check->result().flag) {
      Log("Cache is fresh, skipping refresh.");
      co_return;
    }
  }

  platform::HttpRequest request;
  request.method = "GET";
  request.url = Endpoint(supabaseUrl, "/rest/v1/cross_promo_games?is_active=eq.true&select=*");
  request.headers = {{"apikey", supabaseAnonKey}, {"Authorization", "Bearer " + supabaseAnonKey}, {"Accept", "application/json"}};
  request.timeoutSeconds = requestTimeoutSeconds;
  request.maxBodyBytes = kMaxCatalogueBytes;
  std::shared_ptr<platform::HttpOperation> operation = platform::Http::Get().Send(std::move(request));
  platform::HttpOperation* op = operation.get();
  auto answered = [op] { return op->isDone(); };
  co_await engine::WaitUntil(answered);
  if (!operation->succeeded()) {
    LogFailure("Cross promo refresh failed: " + operation->error());
    // The pending popup request is dropped, so a later successful refresh does not open the popup
    // unexpectedly. The games already loaded stay in use.
    openPopupWhenCatalogueReady = false;
    co_return;
  }
  // The body is copied before the operation is released, because both the parser and the cache job
  // still need it.
  const std::string body = operation->body();
  operation.reset();
  if (body.empty()) {
    openPopupWhenCatalogueReady = false;
    co_return;
  }
  co_await engine::NextFrame{};
  // Must be read before ApplyCatalogueJson, which sets featuredGame to null when the shown game
  // has left the catalogue.
  const bool hadBannerAlready = featuredGame != nullptr;
  // A catalogue without a usable game is neither shown nor cached, so the previous cache file
  // survives a bad answer.
  if (!ApplyCatalogueJson(body)) {
    if (!hadBannerAlready) HideBannerContainer();
    openPopupWhenCatalogueReady = false;
    co_return;
  }
  const std::string path = cachePath;
  // The raw answer is stored, not the filtered list, so the next start runs it through the same
  // filter. The job has its own copies of path and text.
  auto write = CrossPromoWorkerJob::Run([path, body](CrossPromoWorkerJob::Result&) { engine::Files::WriteAllText(path, body); });
  co_await engine::NextFrame{};
  if (force) {
    // A forced refresh drops the current choice before the banner is shown, so the earlier game is
    // not simply kept.
    featuredGame = nullptr;
    ShowBanner(false);
  } else if (!hadBannerAlready) {
    ShowBanner(true);
  }
  if (openPopupWhenCatalogueReady) {
    openPopupWhenCatalogueReady = false;
    OpenPopup();
  }
  CrossPromoWorkerJob* job = write.get();
  auto written = [job] { return job->isDone(); };
  // The write is awaited last, after the banner and popup are up, so slow storage does not delay
  // them.
  co_await engine::WaitUntil(written);
  if (write->result().failed) LogWarning("Could not write promo cache: " + write->result().error);
}

// ---- reading and filtering ----

std::optional<std::vector<CrossPromoGame>> SupabaseCrossPromo::ParseGames(const std::optional<std::string>& rawJson,
                                                                         std::string* error) {
  // Returns nullopt for missing or blank text, for a document without an items array and for a
  // parse error. An empty array is valid and gives an empty list; only an exception fills error.
  if (!rawJson) return std::nullopt;
  std::string text = Text::Trim(*rawJson);
  if (text.empty()) return std::nullopt;
  // The backend answers with a bare array; the reader takes an object.
  if (text.front() == '[') text = "{\"items\":" + text + "}";
  try {
    const engine::JsonValue document = engine::JsonRecords::ParseObject(text);
    if (!document.contains("items") || !document["items"].is_array()) return std::nullopt;
    CrossPromoGameList list;
    engine::JsonRecords::ReadInto(document, list);
    return list.items;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// Returns true only when at least one usable game was found. On false, validGames and featuredGame
// keep their earlier contents.
bool SupabaseCrossPromo::ApplyCatalogueJson(const std::optional<std::string>& rawJson) {
  std::string error;
  std::optional<std::vector<CrossPromoGame>> games = ParseGames(rawJson, &error);
  if (!error.empty()) LogFailure("Cross promo JSON parse failed: " + error);
  if (!games || games->empty()) return false;
  const bool keepOwn = IsOwnGameTestModeEnabled();
  std::vector<CrossPromoGamePtr> kept;
  for (CrossPromoGame& game : *games) {
    // An entry needs an id, a title, the active flag and an Android store link. The active flag is
    // tested here as well as in the request, because cached answers come through this function
    // too.
    if (game.id.empty() || game.title.empty() || !game.is_active || game.store_url_android.empty()) continue;
    if (!keepOwn && IsThisGame(game)) continue;
    // The entry is moved only after the tests that read it, since its strings may be empty
    // afterwards.
    kept.push_back(std::make_shared<CrossPromoGame>(std::move(game)));
  }
  if (kept.empty()) return false;
  validGames = std::move(kept);
  // validGames now holds new objects, so featuredGame is pointed at the entry with the same id, or
  // at null if there is none. Otherwise it would keep showing the old data.
  if (featuredGame) {
    CrossPromoGamePtr same;
    for (const CrossPromoGamePtr& game : validGames) {
      if (game->id == featuredGame->id) {
        same = game;
        break;
      }
    }
    featuredGame = same;
  }
  return true;
}

bool SupabaseCrossPromo::SameId(const std::string& a, const std::string& b) {
  // An unset id of our own matches nothing, so an empty setting does not filter out games.
  if (b.empty()) return false;
  return Text::EqualsIgnoreCase(a, Text::Trim(b));
}

bool SupabaseCrossPromo::MatchesOurId(const std::string& candidate) const {
  if (candidate.empty()) return false;
  const std::string id = Text::Trim(candidate);
  // The candidate is compared with the configured ids and the bundle id, ignoring case and
  // surrounding spaces.
  return SameId(id, myAppId) || SameId(id, myIosAppId) || SameId(id, std::string(CustomConstants::APP_BUNDLE_ID));
}

bool SupabaseCrossPromo::IsThisGame(const CrossPromoGame& game) const { return MatchesOurId(game.id) || MatchesOurId(game.ios_id); }

bool SupabaseCrossPromo::IsOwnGameTestModeEnabled() const {
#ifdef DUNGEON_DEVELOPER_BUILD
  const bool development = true;
#else
  const bool development = false;
#endif
  // Needs the option and, in addition, a developer build or the editor, so the option alone has no
  // effect in other builds.
  return includeOwnGameForTesting && (development || CustomPlatformUtils::IsEditor());
}

// ---- pings ----

std::string SupabaseCrossPromo::EscapeJson(const std::string& value) {
  // Makes text fit between the quotes of a JSON string. The caller supplies the quotes.
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        // The cast keeps the bytes of multi-byte UTF-8 characters from counting as negative and
        // thus below 0x20; they are copied unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[7];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string SupabaseCrossPromo::GetPlatformName() {
  // The editor is tested first, so its pings are not counted under the device profile it runs
  // with.
  if (CustomPlatformUtils::IsEditor()) return "editor";
  switch (platform::DeviceFacts::Get().Profile()) {
    case platform::PlatformProfile::Android: return "android";
    case platform::PlatformProfile::IOS: return "ios";
    case platform::PlatformProfile::Desktop: break;
  }
  return "linuxplayer";
}

// Sends one event and calls onComplete after success, after failure and when nothing is sent, so a
// waiting caller is released in each of these cases. The arguments are taken by value because the
// coroutine outlives the call that started it.
engine::Routine SupabaseCrossPromo::SendPingRoutine(std::string targetAppId, std::string eventType,
                                                    std::function<void()> onComplete) {
  if (!IsConfigured() || targetAppId.empty()) {
    if (onComplete) onComplete();
    co_return;
  }
  platform::HttpRequest request;
  request.method = "POST";
  request.url = Endpoint(supabaseUrl, "/rest/v1/rpc/log_promo_ping");
  request.headers = {{"Content-Type", "application/json"}, {"apikey", supabaseAnonKey}, {"Authorization", "Bearer " + supabaseAnonKey}};
  request.maxBodyBytes = 64 * 1024;  // the answer is not read
  request.body = "{\"source_app\":\"" + EscapeJson(myAppId) + "\",\"target_app\":\"" + EscapeJson(targetAppId) +
                 "\",\"event_type\":\"" + EscapeJson(eventType) + "\",\"platform_name\":\"" + EscapeJson(GetPlatformName()) + "\"}";
  request.timeoutSeconds = requestTimeoutSeconds;
  std::shared_ptr<platform::HttpOperation> operation = platform::Http::Get().Send(std::move(request));
  platform::HttpOperation* op = operation.get();
  auto answered = [op] { return op->isDone(); };
  co_await engine::WaitUntil(answered);
  if (operation->succeeded()) {
    Log("Ping ok: " + eventType + " -> " + targetAppId);
  } else {
    LogWarning("Ping (" + eventType + " -> " + targetAppId + ") failed: " + operation->error());
  }
  operation.reset();
  if (onComplete) onComplete();
}

// ---- clicks ----

std::string SupabaseCrossPromo::GetAnalyticsDialogOrigin() const {
  switch (analyticsDialogOrigin) {
    case CrossPromoAnalyticsDialogOrigin::MenuExit: return "menu_exit";
    case CrossPromoAnalyticsDialogOrigin::InGameExit: return "ingame_exit";
    // Any origin other than the two exit dialogs is reported as the main menu.
    default: return "main_menu";
  }
}

std::optional<std::string> SupabaseCrossPromo::GetStoreUrl(const CrossPromoGame* game) {
  if (!game || game->store_url_android.empty()) return std::nullopt;
  return game->store_url_android;
}

void SupabaseCrossPromo::OnGameEntryClicked(const CrossPromoGamePtr& game) {
  const std::optional<std::string> url = GetStoreUrl(game.get());
  // GetStoreUrl also returns nothing for a null game, so this test protects the accesses to game
  // below.
  if (!url) return;
  CustomAnalyticsSender::SendCrossPromoGameClicked(game->id, game->title, GetAnalyticsDialogOrigin());
  StartRoutine(ClickAndRedirectRoutine(game, *url));
}

// Gives the click ping a limited time to finish before the store opens, so a slow backend cannot
// hold the player back for longer than that.
engine::Routine SupabaseCrossPromo::ClickAndRedirectRoutine(CrossPromoGamePtr game, std::string storeUrl) {
  auto finished = std::make_shared<bool>(false);
  bool* flag = finished.get();
  // The callback shares ownership of the flag, because the ping may finish after this routine has
  // timed out and ended.
  StartRoutine(SendPingRoutine(game->id, "click", [finished] { *finished = true; }));
  // Real time is used, so game speed does not matter. Started at 10.0 s with a limit of 1.5 s, the
  // store opens by about 11.5 s; a negative limit counts as zero.
  const double deadline = engine::Time::realtimeSinceStartupAsDouble() + std::max(0.0f, clickPingMaxWaitSeconds);
  auto waiting = [flag, deadline] { return !*flag && engine::Time::realtimeSinceStartupAsDouble() < deadline; };
  // A ping that has already finished or a zero limit opens the store without waiting a frame.
  if (waiting()) co_await engine::WaitWhile(waiting);
  OpenStoreUrl(storeUrl);
}

void SupabaseCrossPromo::OpenStoreUrl(const std::string& url) {
  if (url.empty()) return;
  static const char* const allowed[] = {"http://", "https://", "market://", "itms-apps://"};
  bool ok = false;
  // The URL comes from the catalogue, so only web and store schemes are passed to the platform.
  // Upper-case spellings are accepted too.
  for (const char* scheme : allowed) ok = ok || Text::StartsWith(url, scheme, engine::StringComparison::OrdinalIgnoreCase);
  if (!ok) {
    engine::Log::Warning("[CrossPromo] Refusing to open unsupported URL scheme: " + url);
    return;
  }
  try {
    platform::UrlOpener::Get().OpenURL(url);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[CrossPromo] OpenURL failed: ") + e.what());
  }
}

// ---- maintenance ----

void SupabaseCrossPromo::ForceRefresh() {
  if (!IsVisibilityRemoteConfigEnabled()) {
    Log("Refresh skipped because this promo instance is disabled by its visibility key.");
    return;
  }
  StopAllRoutines();
  startupRoutine_ = {};
  // The stopped refresh may have left the flag set, and the new routine would then return at its
  // first test. The raised generation keeps a late release of the old run from clearing the flag
  // again.
  catalogueRefreshInFlight = false;
  StartRoutine(RefreshCatalogueRoutine(true));
}

void SupabaseCrossPromo::ClearLocalCache() {
  ClearCacheAt(engine::Application::persistentDataPath());
  // Textures already in memory are dropped along with the files; otherwise they would still be
  // served from here.
  textureCache.clear();
  engine::Log::Info("[CrossPromo] Local cache cleared.");
}

// Takes the folder as a parameter and removes the catalogue file, the thumbnails and the
// install-seen preference. Files that do not exist are skipped, and an exception ends the clean-up
// with a warning instead of reaching the caller.
void SupabaseCrossPromo::ClearCacheAt(const std::string& persistentPath) {
  try {
    const std::string file = engine::Paths::Combine(persistentPath, CACHE_FILE);
    if (engine::Files::Exists(file)) engine::Files::Delete(file);
    const std::string folder = engine::Paths::Combine(persistentPath, THUMB_FOLDER);
    if (engine::Directories::Exists(folder)) engine::Directories::Delete(folder);
    engine::Prefs::DeleteKey(INSTALL_SEEN_KEY);
    engine::Prefs::Save();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[CrossPromo] Could not clear cache: ") + e.what());
  }
}

// Writes to the same file name that ClearCacheAt removes. A failed write is logged and does not
// reach the caller.
void SupabaseCrossPromo::WriteCacheAt(const std::string& persistentPath, const std::string& json) {
  try {
    engine::Files::WriteAllText(engine::Paths::Combine(persistentPath, CACHE_FILE), json);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[CrossPromo] Could not write cache: ") + e.what());
  }
}

}  // namespace game
