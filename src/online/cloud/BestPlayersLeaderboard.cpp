/*
 * Fills a fixed set of rows with the best scores of a platform leaderboard, and switches the
 * panel's texts, loading circle and buttons as connection and sign-in change. SlowUpdate polls
 * that state and starts LoadLeaderboard once a load is requested and the service is ready. Scores
 * are fetched first and player profiles second; each service callback only fills an Inbox, and
 * Update passes the answer on during the panel's own frame. A timer in each stage supplies an
 * empty answer if the service stays silent. The start-up ticket taken in Start is completed when a
 * load ends, cannot begin, or the panel goes away.
 */
#include "online/cloud/BestPlayersLeaderboard.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardPolling.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "platform/services/MobileServices.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

using engine::Log;

constexpr const char* kSlowUpdate = "SlowUpdate";
constexpr const char* kScoresWait = "LoadScoresWait";

platform::IMobileServices& Services() { return platform::MobileServices::Get(); }
using leaderboard_polling::SignedInAndReady;
void SetShown(engine::SceneObject* object, bool shown) {
  // Panel parts may be left unset, so a null object is simply passed over.
  if (object) object->SetActive(shown);
}
bool PreLaunchDevice() { return ApplicationManager::State().isPreLaunchReportDevice; }
std::string TF(bool v) { return v ? "True" : "False"; }

// Kept as a service of the running Runtime and not in the panel, so a panel that is built again
// still knows the tutorial was used up.
struct PanelRunFlags {
  bool androidLeaderboardTutorialConsumed = false;
};

}  // namespace

// A service answer waiting for the panel's frame.
struct BestPlayersLeaderboard::Inbox {
  // Held by the service callback while it writes and by Update while it reads the flags, so the
  // callback need not run on the panel's thread.
  std::mutex lock;
  bool answered = false;
  // The inbox stays in its member after it is read; this flag keeps Update from handling the same
  // answer again on the next frame.
  bool taken = false;
  std::vector<platform::LeaderboardScore> scores;
  std::vector<platform::LeaderboardProfile> profiles;
};

bool BestPlayersLeaderboard::AndroidLeaderboardTutorialConsumedThisSession() {
  return engine::Runtime::Current().Service<PanelRunFlags>().androidLeaderboardTutorialConsumed;
}

// ---- Creation and start ----

void BestPlayersLeaderboard::Awake() {
  SetShown(achievementsButton, false);
  SetShown(cloudSaveButton, false);
  // SlowUpdate leaves these two buttons alone on such a device, so hiding them here keeps them
  // hidden.
  if (PreLaunchDevice()) {
    SetShown(signInButton, false);
    SetShown(leaderboardButton, false);
  }
  SetHeader();
  // Registered with this as owner, which OnDestroy uses to remove it. Otherwise a language change
  // would call into a destroyed panel.
  TomeLocalization::OnLocalizationChanged().Add([this] { SetHeader(); }, this);
}

void BestPlayersLeaderboard::SetHeader() {
  const std::string text = TomeLocalization::GetTranslationText(HEADER_PHRASE);
  // A missing translation keeps the header that is already there instead of blanking it.
  if (!text.empty()) headerText = text;
}

void BestPlayersLeaderboard::Start() {
  startupLeaderboardTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_WORK_NAME);
  ShowLoadingCircle(false);
  ClearRows();
  // The first pass runs one interval after the start; from then on SlowUpdate books its own next
  // call.
  Invoke(kSlowUpdate, slowUpdateRate, [this] { SlowUpdate(); });
}

// A disabled panel must not keep the start-up waiting for its leaderboard.
void BestPlayersLeaderboard::OnDisable() { CompleteTicket(); }

void BestPlayersLeaderboard::OnDestroy() {
  CompleteTicket();
  TomeLocalization::OnLocalizationChanged().RemoveOwner(this);
}

// One load can come here more than once: OnUsersLoaded calls it directly and again through
// CompleteLoad.
void BestPlayersLeaderboard::CompleteTicket() {
  leaderboard_polling::CompleteOnce(startupLeaderboardTicket);
}

// ---- Slow update ----

void BestPlayersLeaderboard::SlowUpdate() {
  // Booked before the work, so the next pass is set whatever the rest of this one does.
  Invoke(kSlowUpdate, slowUpdateRate, [this] { SlowUpdate(); });
  if (leaderboard_polling::PollAsksForLoad(newOnlineState, newAuthenticatedState, lastOnlineState,
                                           lastAuthenticatedState))
    loadLeaderboardRequested = true;
  // The request stays set until the service is signed in and ready, so a load asked for while
  // signed out starts in a later pass.
  if (loadLeaderboardRequested && SignedInAndReady()) {
    ShowLoadingCircle(true);
    Log::Info("BES|LOAD_START requested=true source=immediate");
    LoadLeaderboard(GetLeaderboardName());
    loadLeaderboardRequested = false;
  }
  // A load requested while signed out cannot start: it does not keep the start-up waiting.
  if (startupLeaderboardTicket && !StartupWorkCoordinator::HasPending("platform-services") && !SignedInAndReady() &&
      (!loadLeaderboardRequested || !Services().IsSignedIn()))
    CompleteTicket();
  if (showUsers) {
    ShowUserRows();
    showUsers = false;
  }
  // The first row stands for the whole board: once it has a user, losing the connection does not
  // bring up the offline text in the branch below.
  const bool firstRowReady = rows[0] && rows[0]->IsInitialized();
  // loadAtStart forces this branch and the sign-in branch on the first pass, when no change of
  // state may have been seen yet.
  if (newOnlineState != lastOnlineState || loadAtStart) {
    lastOnlineState = newOnlineState;
    if (newOnlineState) {
      ShowOfflineText(false);
      if (!newAuthenticatedState) {
        // The default is false, so without a stored choice the player only sees the sign-in text
        // and nothing is started.
        if (GamePrefs::LoadBool(GamePrefKey::PLAY_GAMES_AUTO_SIGN_IN, false)) {
          try {
            StartRoutine(QuietInitialization());
          } catch (const std::exception& e) {
            Log::Error(e.what());
          }
        }
        ShowSignInText(true);
      }
    } else if (!firstRowReady) {
      ShowOfflineText(true);
    }
  }
  // Unlike the branch above, this runs on every pass and so puts the texts right again after other
  // code has changed them.
  if (newOnlineState) {
    ShowOfflineText(false);
    if (!newAuthenticatedState) ShowSignInText(true);
  } else if (!usersShown) {
    ShowOfflineText(true);
  }
  if (newAuthenticatedState != lastAuthenticatedState || loadAtStart) {
    lastAuthenticatedState = newAuthenticatedState;
    if (!PreLaunchDevice()) {
      SetShown(leaderboardButton, newAuthenticatedState);
      SetShown(signInButton, !newAuthenticatedState);
    }
    SetShown(achievementsButton, newAuthenticatedState);
    SetShown(cloudSaveButton, false);
    // Signing out empties the board. ClearRows also resets leaderboardLoaded, so the loading
    // circle can appear again after the next sign-in.
    if (!newAuthenticatedState) ClearRows();
    if (SignedInAndReady() && newOnlineState && !leaderboardLoaded) ShowLoadingCircle(true);
    // The offline text wins over the sign-in text. Without this check ShowSignInText(true) would
    // hide it.
    if (!newAuthenticatedState && !Shown(offlineText)) {
      ShowSignInText(true);
    } else {
      ShowSignInText(false);
    }
  }
  // Comes after the changes above because the overlay is worked out from which of the three
  // notices are showing.
  UpdateOverlay();
  // Cleared last, since both change checks above read it.
  loadAtStart = false;
}

// Asks for connection and sign-in afresh when the player returns, without waiting for the next
// slow pass. The remembered last states are left alone, so SlowUpdate still notices the change.
void BestPlayersLeaderboard::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  const bool online = CustomUtils::IsOnline();
  if (online) {
    ShowOfflineText(false);
  } else if (!usersShown) {
    ShowOfflineText(true);
  }
  ShowSignInText(!Services().IsSignedIn() && !Shown(offlineText));
}

void BestPlayersLeaderboard::UpdateOverlay() {
  SetShown(overlayImage, Shown(offlineText) || Shown(signInText) || Shown(loadingCircle));
}

// ---- Loading ----

void BestPlayersLeaderboard::LoadBestPlayerLeaderboard() {
  // Set before the check: if the service is not ready, the request remains and SlowUpdate starts
  // the load later.
  loadLeaderboardRequested = true;
  if (SignedInAndReady()) {
    ShowLoadingCircle(true);
    Log::Info("BES|LOAD_START requested=true source=immediate");
    LoadLeaderboard(GetLeaderboardName());
    loadLeaderboardRequested = false;
  }
}

void BestPlayersLeaderboard::LoadLeaderboard(const std::string& name) {
  // Removes the rows and user list of an earlier load, so profiles arriving now cannot be matched
  // to old entries.
  ClearRows();
  Log::Info("BES|1 LoadLeaderboard: " + name);
  leaderboardName = name;
  // Kept for the whole load: OnUserScoresLoaded finds the player's own score by this id.
  currentUserId = Services().PlayerId();
  if (!Services().IsSignedIn()) {
    Log::Warning("LoadLeaderboard: platform user not available / not initialized");
    CompleteTicket();
    return;
  }
  ShowLoadingCircle(true);
  userScoreCallbackCalled = false;
  taskCanceled_ = false;
  Log::Info("BES|LOAD_SCORES source=remote");
  // On a timeout an empty list takes the same path as a real answer and ends in NoPlayersEnd. The
  // flag was reset just above, so an answer handled in time makes this do nothing.
  Invoke(LOAD_LEADERBOARD_TAG, SCORES_TIMEOUT_SECONDS, [this, name] {
    if (userScoreCallbackCalled) return;
    Log::Info("OnUserScoresLoadedTimeout for: " + name);
    const std::vector<platform::LeaderboardScore> none;
    OnUserScoresLoaded(name, &none);
  });
  // Each load has its own inbox, and the callback holds it only weakly. When a newer load replaces
  // it or the panel is destroyed, a late answer finds nothing to write to and is dropped.
  auto inbox = std::make_shared<Inbox>();
  scoresAnswer_ = inbox;
  scoresAwaited_ = true;
  // This timer only writes a log line; the timeout above is the one that ends the wait.
  Invoke(kScoresWait, SCORES_WAIT_SECONDS, [this, name] {
    if (!scoresAwaited_) return;
    Log::Warning("LoadScoresAsync timed out. leaderboard=" + name + ", userScoreCallbackCalled=" +
                 TF(userScoreCallbackCalled) + ", loadUsersCallbackCalled=" + TF(loadUsersCallbackCalled));
  });
  platform::Leaderboards::Get().LoadScores(
      name, ROW_COUNT, [weak = std::weak_ptr<Inbox>(inbox)](const std::vector<platform::LeaderboardScore>& scores) {
        if (const std::shared_ptr<Inbox> target = weak.lock()) {
          std::lock_guard<std::mutex> guard(target->lock);
          target->scores = scores;
          target->answered = true;
        }
      });
}

void BestPlayersLeaderboard::Update() {
  // Scores go first because their handler requests the profiles: if those are answered at once,
  // the second turn of this loop can take them in the same frame.
  for (const bool scores : {true, false}) {
    // A copy of the pointer, so the inbox outlives the handler even if that handler puts a new one
    // in the member.
    const std::shared_ptr<Inbox> inbox = scores ? scoresAnswer_ : usersAnswer_;
    if (!inbox) continue;
    std::unique_lock<std::mutex> guard(inbox->lock);
    if (!inbox->answered || inbox->taken) continue;
    inbox->taken = true;
    // Released before the handler runs, so the lock is not held while it fills rows and sends the
    // next request. taken is already set by then.
    guard.unlock();
    if (scores) {
      scoresAwaited_ = false;
      OnUserScoresLoaded(leaderboardName, &inbox->scores);
    } else {
      OnUsersLoaded(&inbox->profiles);
    }
  }
}

void BestPlayersLeaderboard::OnUserScoresLoaded(const std::string& name,
                                                const std::vector<platform::LeaderboardScore>* scores) {
  userScoreCallbackCalled = true;
  if (!scores) {
    Log::Info("BES|8 You don't have any score reported to leaderboard " + name);
    return NoPlayersEnd();
  }
  std::vector<platform::LeaderboardScore> kept;
  for (std::size_t i = 0; i < scores->size(); ++i) {
    const platform::LeaderboardScore& score = (*scores)[i];
    // Rows are matched to profiles by user id, so a score with an empty or blank id could never
    // get a name and is dropped.
    if (score.userId.empty() || score.userId.find_first_not_of(" \t\r\n") == std::string::npos) {
      Log::Warning("BES|DROP_SCORE reason=missing-user-id leaderboard=" + name + " index=" + std::to_string(i) +
                   " rank=" + std::to_string(score.rank) + " value=" + std::to_string(score.value));
      continue;
    }
    kept.push_back(score);
  }
  LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet();
  // The player's own value is replaced before the sort, so it can change the order. With others at
  // 100, a raw 80 that is displayed as 120 moves the player from second place to first.
  for (platform::LeaderboardScore& score : kept) {
    if (score.userId != currentUserId) continue;
    if (reporter) {
      const std::int64_t display = reporter->BuildDisplayScore(name, score.value);
      Log::Info("BES|3 FINAL SCORE: " + std::to_string(display) + " rawRemote: " + std::to_string(score.value));
      score.value = display;
    } else {
      Log::Warning("BES|3 REPORTER missing, using raw remote score for current user display.");
    }
  }
  if (kept.empty()) {
    Log::Warning("BES|7 No valid score userIds loaded. leaderboard=" + name +
                 " rawScoreCount=" + std::to_string(scores->size()));
    return NoPlayersEnd();
  }
  // Highest value first, with the service's rank breaking ties: 50 (rank 3), 70 (rank 2), 70 (rank
  // 1) becomes 70 (rank 1), 70 (rank 2), 50.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    if (a.value != b.value) return a.value > b.value;
    return a.rank < b.rank;
  });
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const platform::LeaderboardScore& score = kept[i];
    // The place shown is the position after this sort, counted from 1, and not the rank the
    // service sent.
    const int place = static_cast<int>(i) + 1;
    const bool own = score.userId == currentUserId;
    if (own && currentPlayerPlace) currentPlayerPlace->TryApplyTopLeaderboardFallback(score.userId, score.value, place);
    // Goes on instead of breaking off, because the player's own score may lie beyond the last row
    // and still has to reach the place display above.
    if (i >= ROW_COUNT) continue;
    if (own && currentPlayerPlace && currentPlayerPlace->currentUser) currentPlayerPlace->currentUser->rank = place;
    LeaderboardUser* row = rows[i];
    if (!row) continue;
    row->SetupUser(score.userId, std::to_string(score.value), place);
    // A repeated id still fills its row, but its profile is asked for only once, with the first of
    // its rows.
    if (seen.insert(score.userId).second) {
      users.push_back(row);
      ids.push_back(score.userId);
    }
  }
  // Possible even with valid scores, when the row objects for them are not set.
  if (ids.empty()) {
    Log::Info("BES|7 No userIds loaded");
    return NoPlayersEnd();
  }
  loadUsersCallbackCalled = false;
  Log::Info("BES|LOAD_USERS source=remote");
  // The second stage works like the first: silence turns into an empty profile list, which shows
  // the "no users" view.
  Invoke(LOAD_LEADERBOARD_TAG, USERS_TIMEOUT_SECONDS, [this, name] {
    if (loadUsersCallbackCalled) return;
    Log::Info("OnLoadUsersLoadedTimeout for: " + name);
    const std::vector<platform::LeaderboardProfile> none;
    OnUsersLoaded(&none);
  });
  try {
    auto inbox = std::make_shared<Inbox>();
    usersAnswer_ = inbox;
    platform::Leaderboards::Get().LoadProfiles(
        ids, [weak = std::weak_ptr<Inbox>(inbox)](const std::vector<platform::LeaderboardProfile>& profiles) {
          if (const std::shared_ptr<Inbox> target = weak.lock()) {
            std::lock_guard<std::mutex> guard(target->lock);
            target->profiles = profiles;
            target->answered = true;
          }
        });
  } catch (const std::exception& e) {
    Log::Info(std::string("BES|6 LoadUsers failed.") + e.what());
    // A request that throws ends the load here, so the start-up ticket does not stay open.
    NoPlayersEnd();
  }
}

void BestPlayersLeaderboard::NoPlayersEnd() {
  SetShown(leaderboardNoUsers, true);
  SetShown(leaderboardGUI, false);
  // An empty board counts as loaded too, so SlowUpdate does not turn the loading circle on for it
  // again.
  leaderboardLoaded = true;
  CompleteLoad();
}

void BestPlayersLeaderboard::CompleteLoad() {
  CompleteTicket();
  // Tells the kScoresWait timer that nothing is awaited any more, so it logs no warning.
  scoresAwaited_ = false;
}

void BestPlayersLeaderboard::OnUsersLoaded(const std::vector<platform::LeaderboardProfile>* profiles) {
  CompleteTicket();
  loadUsersCallbackCalled = true;
  Log::Info("BES|8 OnUsersLoaded: users: " + (profiles ? std::to_string(profiles->size()) : std::string("null")));
  if (!profiles || profiles->empty()) {
    SetShown(leaderboardNoUsers, true);
    SetShown(leaderboardGUI, false);
    return CompleteLoad();
  }
  Log::Info("BES|9 users.Length = " + std::to_string(profiles->size()));
  for (const platform::LeaderboardProfile& profile : *profiles) {
    Log::Info("BES|10 Going trough user profile: " + profile.userName + " id: " + profile.id);
    if (profile.id.empty()) continue;
    // Profiles may come in any order or be incomplete: each is matched by id to a row of this
    // load, and a row without a profile is not initialised here.
    for (LeaderboardUser* row : users) {
      if (row->userId.empty() || row->userId != profile.id) continue;
      row->InitializeUser(profile);
      break;
    }
  }
  SetShown(leaderboardGUI, true);
  SetShown(leaderboardNoUsers, false);
  leaderboardLoaded = true;
  ShowUserRows();
  CompleteLoad();
}

void BestPlayersLeaderboard::ShowUserRows() {
  ShowLoadingCircle(false);
  ShowOfflineText(false);
  ShowSignInText(false);
  bool any = false;
  for (LeaderboardUser* row : rows) {
    if (!row || !row->IsInitialized()) continue;
    SetShown(row->loadedData, true);
    any = true;
  }
  // True only if at least one row has its user, as this flag is what keeps the offline text away.
  // With none ready, showUsers asks SlowUpdate to call this again.
  usersShown = any;
  if (!any) showUsers = true;
  UpdateOverlay();
}

void BestPlayersLeaderboard::ClearRows() {
  usersShown = false;
  leaderboardLoaded = false;
  for (LeaderboardUser* row : rows)
    if (row) row->ClearUser();
  users.clear();
}

void BestPlayersLeaderboard::StopTask() {
  // The score and profile timeouts share this tag, so one call covers whichever stage is waiting.
  CancelInvoke(LOAD_LEADERBOARD_TAG);
  CancelInvoke(kScoresWait);
  taskCanceled_ = true;
}

// ---- Views ----

bool BestPlayersLeaderboard::Shown(const engine::SceneObject* object) const { return object && object->activeSelf(); }

// Loading circle, offline text and sign-in text exclude each other: showing one hides the other
// two, while hiding one leaves the others as they are. The calls with false do not call back, so
// there is no endless loop.
void BestPlayersLeaderboard::ShowLoadingCircle(bool shown) {
  if (shown) {
    ShowSignInText(false);
    ShowOfflineText(false);
  }
  SetShown(loadingCircle, shown);
}

void BestPlayersLeaderboard::ShowOfflineText(bool shown) {
  if (shown) {
    SetShown(loadingCircle, false);
    SetShown(signInText, false);
  }
  SetShown(offlineText, shown);
}

void BestPlayersLeaderboard::ShowSignInText(bool shown) {
  if (shown) {
    SetShown(loadingCircle, false);
    SetShown(offlineText, false);
  }
  SetShown(signInText, shown);
}

void BestPlayersLeaderboard::ShowGui() { SetShown(leaderboardGUI, true); }
void BestPlayersLeaderboard::HideGui() { SetShown(leaderboardGUI, false); }
bool BestPlayersLeaderboard::IsGuiShown() const { return Shown(leaderboardGUI); }

// ---- Buttons ----

void BestPlayersLeaderboard::ShowAchievements() { Services().ShowAchievementsUI(); }

void BestPlayersLeaderboard::OnLeaderboardClicked() {
  Log::Info("OnLeaderboardClicked: start");
  Log::Info("OnLeaderboardClicked: android");
  PanelRunFlags& flags = engine::Runtime::Current().Service<PanelRunFlags>();
  if (!flags.androidLeaderboardTutorialConsumed) {
    // Set before the dialog is looked for, so a panel without one also uses up the tutorial and
    // goes straight on to the leaderboard.
    flags.androidLeaderboardTutorialConsumed = true;
    if (leaderboardAndroidTutorialDialog) {
      Log::Info("OnLeaderboardClicked: showing android tutorial dialog");
      Log::Info("OnLeaderboardClicked: end");
      leaderboardAndroidTutorialDialog->SetActive(true);
      return;
    }
    Log::Info("OnLeaderboardClicked: tutorial dialog missing, opening leaderboard");
  }
  Log::Info("LEADERBOARD CLICKED");
  Services().ShowLeaderboardUI(GetLeaderboardName());
  Log::Info("OnLeaderboardClicked: end");
}

// Closes the tutorial and opens the leaderboard, which the first click did not do when it showed
// the dialog.
void BestPlayersLeaderboard::ShowLeaderboardUI() {
  Log::Info("ShowLeaderboardUI");
  SetShown(leaderboardAndroidTutorialDialog, false);
  Services().ShowLeaderboardUI(GetLeaderboardName());
}

void BestPlayersLeaderboard::OnSignInClicked() {
  // If no dialog is set, an offline click falls through and tries to sign in anyway.
  if (!CustomUtils::IsOnline() && internetRequiredDialog) {
    internetRequiredDialog->SetActive(true);
    return;
  }
  if (!SignedInAndReady()) StartRoutine(InteractiveInitialization());
}

// Started without a click, so it leaves an initialised service alone even if nobody is signed in.
// Exceptions from Initialize are caught inside the routine and only logged.
engine::Routine BestPlayersLeaderboard::QuietInitialization() {
  co_await engine::NextFrame();
  const bool wasInitialized = Services().IsInitialized();
  co_await engine::NextFrame();
  if (wasInitialized) co_return;
  try {
    Services().Initialize();
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
}

engine::Routine BestPlayersLeaderboard::InteractiveInitialization() {
  co_await engine::NextFrame();
  // The test is stricter than in the quiet routine: a service that is initialised but signed out
  // still goes on to InitializeFromButton.
  const bool ready = SignedInAndReady();
  co_await engine::NextFrame();
  if (ready) co_return;
  try {
    Services().InitializeFromButton();
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
}

// Lists only rows that have a user, so a board still waiting for its profiles prints as an empty
// pair of brackets after the name.
std::string BestPlayersLeaderboard::ToString() const {
  std::string text = "LEADERBOARD: " + leaderboardName + " [";
  for (const LeaderboardUser* row : rows)
    if (row && row->IsInitialized()) text += "[" + row->ToString() + "]\n";
  return text + "]";
}

}  // namespace game
