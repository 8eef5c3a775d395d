#include "apps/dungeon/DungeonRun.h"

#include "apps/dungeon/DesktopSession.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/BudgetClock.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/render/DrawnFrame.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/FolderLock.h"
#include "engine/services/Random.h"
#include "dungeon/DungeonCreator.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/GameServicesScene.h"
#include "online/monetization/AdStandInScreen.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/StoreClient.h"
#include "platform/services/SavedGames.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/GameTour.h"
#include "selfchecks/SelfCheckRun.h"
#include "session/EncryptionUtils.h"
#include "session/GameContent.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/FrontEndDriver.h"

namespace dungeon_app {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }

// Frames until start-up settles before a visit begins regardless.
constexpr int kStartupFrameLimit = 600;
// A visit is not an exit under the platform's clock: it may wait for its saves to reach the disk,
// which takes longer than the exit's drain budget while the device is busy syncing.
constexpr int kVisitSaveWaitMs = 30000;
// Frames the cloud's uploads and restores get to end before the quit.
constexpr int kCloudSettleFrameLimit = 600;
// The one player of the game services' stand-in account.
constexpr const char* kCloudPlayerId = "local-player";
constexpr const char* kCloudPlayerName = "Player";

// Steps frames: back to back with a fixed delta on the manual clock under --headless, else paced
// to the target frame rate on the real clock with the measured delta.
class FrameDriver {
 public:
  FrameDriver(engine::Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless) {}

  void Step() {
    const int rate = runtime_.targetFrameRate > 0 ? runtime_.targetFrameRate : 60;
    if (headless_) {
      runtime_.Step(1.0f / static_cast<float>(rate));
      return;
    }
    std::this_thread::sleep_until(last_ + std::chrono::microseconds(1000000 / rate));
    const auto now = std::chrono::steady_clock::now();
    const float delta = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    runtime_.Step(delta);
  }

 private:
  engine::Runtime& runtime_;
  bool headless_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

struct Run {
  const Options& options;
  const RunIo& io;
  engine::Runtime& runtime;
  std::uint32_t seed = 0;
  FrameDriver driver{runtime, options.headless};
  // The window, when the game runs in one.
  DesktopSession* desktop = nullptr;
  // The desktop edition without a window: a headless run as the desktop.
  std::optional<DesktopEdition> headlessDesktop = std::nullopt;
  bool windowClosed = false;
  bool interrupted = false;

  // The front end did not reach the loading screen.
  bool frontEndUnfinished = false;

  // With --cloud-dir the menu's services start-up signs in and starts the shared restore cycle,
  // which also decides the recovery offer; the offer is taken at once, as there is no screen to
  // show it on.
  void CloudStep() {
    game::CloudSaveManager* cloud = game::CloudSaveManager::InstanceIfSet();
    if (options.cloudDir.empty() || !cloud) return;
    if (cloud->showCloudSaveDialog && !cloud->cloudSaveDialogShown) {
      cloud->showCloudSaveDialog = false;
      cloud->cloudSaveDialogShown = true;
      game::CustomUtils::LogImportantProgramPhase("Cloud recovery offer taken: restoring the characters from the cloud");
      cloud->RestoreSaves();
    }
  }
  void Step() {
    if (desktop && !desktop->BeforeFrame()) windowClosed = true;
    if (headlessDesktop) headlessDesktop->BeforeFrame();
    driver.Step();
    if (desktop) desktop->AfterFrame();
    CloudStep();
  }
  // The cloud's uploads and restores in flight end before the quit.
  void SettleCloud() {
    game::CloudSaveManager* cloud = game::CloudSaveManager::InstanceIfSet();
    if (options.cloudDir.empty() || !cloud) return;
    for (int i = 0; i < kCloudSettleFrameLimit && MayStep(); ++i) {
      if (cloud->uploadsInFlight() == 0 && cloud->deferredUploads().empty() && !cloud->SharedUploadInFlight() &&
          !cloud->showLoadingCircle && !cloud->cloudSaveCheckInProgress)
        return;
      Step();
    }
  }

  // Room for one more frame: within --frames, and no quit asked for.
  bool MayStep() {
    if (options.frames && runtime.frameCount() >= *options.frames) return false;
    if (!interrupted && ((io.quitRequested && io.quitRequested()) || windowClosed)) {
      interrupted = true;
      game::CustomUtils::LogImportantProgramPhase("Shut-down requested");
    }
    return !interrupted;
  }

  int Menu() {
    bool reportedReady = false;
    while (MayStep()) {
      Step();
      if (!reportedReady && game::StartupWorkCoordinator::IsReady()) {
        reportedReady = true;
        engine::Log::Info("Start-up: settled in frame " + std::to_string(runtime.frameCount()));
        if (!options.headless && !options.frames)
          io.out << (desktop ? "dungeon: the main menu is running in its window; the log goes to standard error. "
                               "Closing the window or Ctrl-C quits.\n"
                             : "dungeon: the main menu is running without a window (no display); the log goes to "
                               "standard error. Ctrl-C quits.\n")
                 << std::flush;
      }
      if (runtime.quitRequested()) break;
    }
    return kExitOk;
  }

  // Start-up settled, then the new character selected; false (the reason told) when it is refused.
  bool SelectCharacter() {
    for (int i = 0; i < kStartupFrameLimit && MayStep() && !game::StartupWorkCoordinator::IsReady(); ++i) Step();
    // An autoplay run whose character is saved already goes on with it from its last save (a run
    // that was cut short, started again on its data folder).
    const bool saved =
        options.autoplay && !game::GameData::FindNewestSavePathForPlayer(options.newCharacterName).empty();
    // A refused name leaves the old selection in place: playing on would save over another character.
    if (const auto refused = saved ? std::nullopt : game::GameData::RefuseNewCharacterName(options.newCharacterName)) {
      engine::Log::Error(*refused);
      io.err << "dungeon: " << *refused << "\n";
      return false;
    }
    // The character is made on the front end's screens, pressed through the virtual input source,
    // up to the loading screen; the floor's own run loads the gameplay scene from there.
    const game::FrontEndEntryResult entered = game::EnterNewCharacterThroughFrontEnd(
        runtime, [this] { Step(); }, kStartupFrameLimit * 10, [this] { return !MayStep(); },
        {options.newCharacterName, options.newCharacterClass, options.hardcore, saved});
    if (entered.failure) {
      frontEndUnfinished = true;
      if (!options.autoplay)
        io.err << "dungeon: the floor visit did not complete: " << (interrupted ? "it was interrupted" : *entered.failure)
               << "\n";
      else if (MayStep())  // a frame cap or a quit is told by the run's summary
        io.err << "dungeon: the autoplay did not end the floor: " << *entered.failure << "\n";
      return false;
    }
    // The player's choice of scheme, as the controls window commits it; the floor fixes it when it loads.
    if (options.controlScheme)
      game::ControlSettingsService::Instance().CommitScheme(static_cast<std::int32_t>(*options.controlScheme));
    return true;
  }

  // Once start-up has settled, every built-in check; its outcome on standard output.
  int SelfChecks() {
    for (int i = 0; i < kStartupFrameLimit && MayStep() && !game::StartupWorkCoordinator::IsReady(); ++i) Step();
    if (interrupted) return kExitFailure;
    const game::SelfCheckRunResult result = game::RunSelfChecks(runtime, [this] { Step(); });
    io.out << game::SelfCheckSummary(result) << std::flush;
    return result.Passed() ? kExitOk : kExitFailure;
  }

  // Every screen from the main menu on, pressed through the virtual input source.
  int Tour() {
    game::TourReached picture;
    bool pictured = true;
    if (!options.screenshotDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(options.screenshotDir, ec);
      // Only the screens reached are drawn, as they are then: the frames between them (a floor
      // played to its end) are not looked at.
      picture = [this, &pictured](int number, const char* screen) {
        engine::draw::FrameDrawer::Current().DrawNow();
        pictured = WriteScreenshot(ScreenshotName(number, screen)) && pictured;
      };
    }
    const game::TourResult toured = game::RunTour(runtime, [this] { Step(); }, VisitFrames(kTourFrameLimit),
                                                  [this] { return !MayStep(); }, io.out, picture);
    return toured.Passed() && pictured ? kExitOk : kExitFailure;
  }

  // "03-language dialog.png" reads "03-language-dialog.png": only letters and digits of the name.
  std::string ScreenshotName(int number, const std::string& screen) const {
    std::string file = (number < 10 ? "0" : "") + std::to_string(number) + "-";
    for (char c : screen) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return (std::filesystem::path(options.screenshotDir) / (file + ".png")).string();
  }

  bool WriteScreenshot(const std::string& path) {
    std::string problem;
    if (engine::WriteDrawnFramePng(engine::DrawnFrame::Current(), path, &problem)) return true;
    io.err << "dungeon: the screenshot " << path << " was not written: " << problem << "\n";
    return false;
  }

  int VisitFrames(int limit) const { return options.frames ? *options.frames - runtime.frameCount() : limit; }

  // The floor played through the virtual input source; its summary line either way.
  int Autoplay() {
    if (!SelectCharacter()) {
      if (!frontEndUnfinished || MayStep()) return kExitFailure;
      // The frames ran out, or a quit came, before the floor: the run's summary tells it.
      game::AutoPlayResult played;
      played.outcome = interrupted ? game::AutoPlayOutcome::Interrupted : game::AutoPlayOutcome::FrameCap;
      played.runFrames = runtime.frameCount();
      io.out << game::AutoPlaySummary(seed, played) << "\n" << std::flush;
      io.err << "dungeon: the autoplay did not end the floor: " << game::ToString(played.outcome) << " after "
             << played.runFrames << " frames\n";
      return kExitFailure;
    }
    game::AutoPlaySettings settings;
    settings.heroHealthCap = options.testHeroHealth;
    settings.floors = options.floors;
    settings.levelFrameCap = kAutoplayLevelFrameLimit;
    const game::AutoPlayResult played = game::RunAutoPlay(
        runtime, [this] { Step(); }, VisitFrames(kAutoplayFrameLimit * options.floors), [this] { return !MayStep(); },
        settings);
    io.out << game::AutoPlaySummary(seed, played) << "\n";
    if (options.floors > 1) io.out << game::AutoPlayRunSummary(options.floors, played) << "\n";
    io.out << std::flush;
    const bool ended = played.outcome == game::AutoPlayOutcome::Completed ||
                       played.outcome == game::AutoPlayOutcome::Died ||
                       played.outcome == game::AutoPlayOutcome::ActCompleted;
    const std::optional<std::string> saveProblem = game::LastSaveProblem(kVisitSaveWaitMs);
    if (ended && !saveProblem) return kExitOk;
    io.err << "dungeon: the autoplay did not end the floor";
    if (!ended) io.err << ": " << game::ToString(played.outcome) << " after " << played.runFrames << " frames";
    if (saveProblem) io.err << (ended ? ": " : "; ") << *saveProblem;
    io.err << "\n";
    return kExitFailure;
  }

  int Visit() {
    if (!SelectCharacter()) return kExitFailure;
    const int maxFrames = VisitFrames(kVisitFrameLimit);
    const game::FloorVisitResult visit =
        game::RunFloorVisit(runtime, [this] { Step(); }, maxFrames, [this] { return !MayStep(); });
    std::string failure;
    if (interrupted) {
      failure = "it was interrupted";
    } else if (!visit.started) {
      failure = "the floor did not start within " + std::to_string(visit.frames) + " frames";
    } else if (!visit.left) {
      failure = "the floor was not left within " + std::to_string(visit.frames) + " frames";
    }
    // A visit that ended early may still have saved; its outcome is told all the same.
    const std::optional<std::string> saveProblem = game::LastSaveProblem(kVisitSaveWaitMs);
    if (failure.empty() && !saveProblem) {
      io.out << "dungeon: the floor visit ended on " << visit.nextScene << " after " << visit.frames
             << " frames; the character is saved\n";
      return kExitOk;
    }
    io.err << "dungeon: the floor visit did not complete";
    if (!failure.empty()) io.err << ": " << failure;
    if (saveProblem) io.err << (failure.empty() ? ": " : "; ") << *saveProblem;
    io.err << "\n";
    return kExitFailure;
  }
};

}  // namespace

const char* const kRequiredAssets[14] = {"settings/build.settings",     "localization/English.txt",
                                         "audio/clips.txt",             "audio/music.txt",
                                         "dungeon/themes.txt",
                                         "dungeon/tiles.txt",           "dungeon/levels.txt",
                                         "animation/characters.txt",    "animation/interactables.txt",
                                         "enemies/enemies.txt",         "skills/skilltrees.txt",
                                         "quests/quests.txt",           "quests/tips.txt",
                                         "items/looks.txt"};

std::optional<std::string> AssetsProblem(const std::string& assetsDir) {
  std::error_code ec;
  if (!std::filesystem::exists(assetsDir, ec)) return "the assets folder " + assetsDir + " does not exist";
  if (!std::filesystem::is_directory(assetsDir, ec)) return "the assets folder " + assetsDir + " is not a folder";
  std::string missing;
  for (const char* file : kRequiredAssets)
    if (!std::filesystem::is_regular_file(std::filesystem::path(assetsDir) / file, ec))
      missing += (missing.empty() ? "" : ", ") + std::string(file);
  if (missing.empty()) return std::nullopt;
  return "the assets folder " + assetsDir + " is incomplete: it lacks " + missing;
}

std::int64_t HeadlessClockStart(std::int64_t wallUtcTicks, const Options& options) {
  if (!options.autoplay && !options.tour) return wallUtcTicks;
  constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay;
  return wallUtcTicks - wallUtcTicks % kDay + kDay / 2;
}

int RunGame(const Options& options, const RunIo& io) {
  // The game's data first: without it every later message would be about a consequence.
  if (const std::optional<std::string> problem = AssetsProblem(options.assetsDir)) {
    io.err << "dungeon: " << *problem << "\n";
    return kExitFailure;
  }
  engine::RuntimeOptions ro;
  if (options.headless) {
    // The game's own clock, started at the wall-clock time so that dates and backup names are real.
    ro.clock = std::make_unique<engine::ManualClock>(HeadlessClockStart(engine::SystemClock().UtcNowTicks(), options));
  } else {
    ro.clock = std::make_unique<engine::SystemClock>();
  }
  ro.persistentDataPath = options.dataDir;
  ro.dataPath = options.assetsDir;
  // Taken once the data folder is there; held until the runtime's end has written its last file.
  std::optional<engine::FolderLock> folderLock;
  engine::Runtime runtime(std::move(ro));
  // A seeded headless run repeats frame for frame on any machine, however loaded.
  if (options.headless) engine::SetBudgetsOnGameTime(runtime, true);
  engine::Log::SetLevel(options.logLevel);  // ends with the runtime

  // Every content file, read once into the runtime the game plays from: a broken one would only
  // show as a floor without its enemies or skills, after the new character was saved.
  if (const std::optional<std::string> problem = game::ReadGameContent()) {
    io.err << "dungeon: " << *problem << "\n";
    return kExitFailure;
  }

  // Every save and preference needs the cipher settings: check them before anything is written.
  game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
  try {
    game::EncryptionUtils::CheckSettings();
  } catch (const game::CipherSettingError& e) {
    io.err << "dungeon: " << e.what() << "\n";
    return kExitFailure;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    io.err << "dungeon: cannot create the data folder " << options.dataDir << ": " << ec.message() << "\n";
    return kExitFailure;
  }

  // One game per data folder: a second one would write saves and preferences over the first's.
  // The system drops the lock with the process, so a killed game never keeps the next one out.
  folderLock.emplace(options.dataDir);
  if (folderLock->state() == engine::FolderLockState::InUse) {
    io.err << "dungeon: the data folder " << options.dataDir
           << " is in use by another game; quit that one or give another folder (--data-dir)\n";
    return kExitFailure;
  }
  engine::Log::Info("Start-up: data folder " + options.dataDir);
  // A folder that cannot hold the lock (read-only, say) cannot hold a second game's saves either.
  if (folderLock->state() == engine::FolderLockState::Unavailable)
    engine::Log::Warning("Start-up: the data folder cannot be locked (" + folderLock->problem() + "): " +
                         folderLock->path());
  if (options.analyticsLog)
    platform::AnalyticsService::StandIn().WriteJsonLinesTo(
        (std::filesystem::path(options.dataDir) / ANALYTICS_LOG_FILE).string());
  // Runs differ unless a seed is given; the seed is logged so a run can be repeated.
  const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  engine::Random::InitState(static_cast<int>(seed));
  game::DungeonCreator::SeedLayouts(static_cast<int>(seed));  // one seed, one floor, whatever the class
  engine::Log::Info("Start-up: random seed " + std::to_string(seed));
  // A file a run's option names: its text, or the reason on standard error and none.
  const auto readOptionFile = [&io](const char* option, const std::string& file, std::size_t maxBytes,
                                    const auto& parse) -> bool {
    std::string refusal;
    std::optional<std::string> text;
    try {
      text = engine::Files::ReadBoundedText(file, maxBytes, &refusal);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    const std::string malformed = text ? parse(*text) : "";
    if (text && malformed.empty()) return true;
    io.err << "dungeon: " << option << " " << file << ": "
           << (text ? malformed : refusal.empty() ? "cannot be read" : refusal) << "\n";
    return false;
  };
  if (!options.remoteValuesFile.empty()) {
    // What the remote-configuration service holds for this run: the start-up fetch applies it.
    std::map<std::string, std::string> values;
    if (!readOptionFile("--remote-values", options.remoteValuesFile, kMaxRemoteValuesFileBytes,
                        [&values](const std::string& text) { return ParseRemoteValues(text, values); }))
      return kExitFailure;
    for (const auto& [key, value] : values) platform::RemoteConfig::StandIn().serverValues.insert_or_assign(key, value);
    engine::Log::Info("Start-up: remote values " + options.remoteValuesFile + " (" + std::to_string(values.size()) +
                      " keys)");
  }
  if (!options.storeOutcomesFile.empty()) {
    // How the store answers this run: the gem store's purchases and the start-up restore.
    StoreOutcomes outcomes;
    if (!readOptionFile("--store-outcomes", options.storeOutcomesFile, kMaxStoreOutcomesFileBytes,
                        [&outcomes](const std::string& text) { return ParseStoreOutcomes(text, outcomes); }))
      return kExitFailure;
    platform::StoreClientStandIn& store = platform::StoreClient::StandIn();
    for (platform::StoreClientStandIn::PurchaseScript& script : outcomes.purchases) store.ScriptPurchase(std::move(script));
    if (outcomes.restoreFails) store.SetRestoreFails(true, outcomes.restoreFailure);
    for (const std::string& product : outcomes.owned) store.SetOwned(product, true);
    engine::Log::Info("Start-up: store outcomes " + options.storeOutcomesFile + " (" +
                      std::to_string(outcomes.purchases.size()) + " purchases)");
  }
  if (!options.standInsFile.empty()) {
    // How the platform's stand-ins behave this run: a slow or failing asset delivery, the answers
    // to permission requests, slow cloud writes, the platform the game runs as.
    if (!readOptionFile("--stand-ins", options.standInsFile, kMaxStandInsFileBytes, ConfigureStandIns))
      return kExitFailure;
    engine::Log::Info("Start-up: stand-in settings " + options.standInsFile);
  }
  if (!options.cloudDir.empty()) {
    // The stand-in's one account: its saved games live in the cloud folder, the menu's silent
    // sign-in signs it in, and its leaderboard lives for the run.
    platform::SavedGames::StandIn().SetFolder(options.cloudDir);
    platform::MobileServices::StandIn().SetSignInPlayer(kCloudPlayerId, kCloudPlayerName);
    platform::Leaderboards::StandIn().AddBoard(game::BestPlayersLeaderboard::GetLeaderboardName());
    platform::Leaderboards::StandIn().PutProfile({kCloudPlayerId, kCloudPlayerName, ""});
    game::GameServicesScene::Enable();
    engine::Log::Info("Start-up: cloud folder " + options.cloudDir);
  }
  game::BootGame(runtime);
  if (auto* ads = runtime.FindFirst<game::AdStandInScreen>()) ads->fill = options.adFill;
  // The account's services, and the remote values and store a run serves, are reached over a network that
  // is there.
  if (!options.cloudDir.empty() || !options.remoteValuesFile.empty() || !options.storeOutcomesFile.empty())
    if (auto* network = runtime.FindFirst<platform::NetworkReachabilityVerifier>())
      network->SetStatus(platform::NetworkStatus::Verified);

  Run run{options, io, runtime, seed};
  // A window when a person can see one; headless runs and runs without a display draw nothing.
  std::unique_ptr<DesktopSession> desktop;
  if (!options.headless && DisplayAvailable()) {
    std::string problem;
    desktop = DesktopSession::Open(runtime, &problem);
    if (desktop) run.desktop = desktop.get();
    else io.err << "dungeon: no window (" << problem << "); running without one\n";
  }
  // Run as the desktop without a window (the stand-ins' "device platform = desktop"), the game is
  // the desktop edition all the same: its keys, its display pickers.
  if (!desktop && platform::DeviceFacts::StandIn().profile == platform::PlatformProfile::Desktop) {
    run.headlessDesktop.emplace(platform::InputSystem::Get());
    engine::Log::Info("Start-up: the desktop edition without a window");
  }
  // Frames are drawn when someone looks at them: a screenshot (the window draws its own).
  if (!options.screenshot.empty()) engine::draw::FrameDrawer::Current().Enable();
  int code = options.selfChecks                ? run.SelfChecks()
             : options.tour                     ? run.Tour()
             : options.newCharacterName.empty() ? run.Menu()
             : options.autoplay                 ? run.Autoplay()
                                                : run.Visit();
  run.SettleCloud();
  if (!options.screenshot.empty() && !run.WriteScreenshot(options.screenshot)) code = kExitFailure;

  runtime.SendQuit();  // the quit saves
  if (!game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs)) {
    io.err << "dungeon: the save writer did not finish within " << game::SaveIoWorker::kExitDrainTimeoutMs
           << " ms\n";
    code = kExitFailure;
  }
  // A program phase: logged also when the player turned the log off for play.
  game::CustomUtils::LogImportantProgramPhase("Shut-down after " + std::to_string(runtime.frameCount()) + " frames");
  return code;
}

void InstallQuitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second signal is not caught
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return quitSignal != 0; }

void ResetQuitSignal() { quitSignal = 0; }

}  // namespace dungeon_app
