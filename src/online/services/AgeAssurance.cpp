/*
 * Settles the player's age tier and whether the region makes the check mandatory, and lets ads
 * initialize once that is resolved. Begin starts a round: a stored answer is applied first, then
 * the platform client is asked and reports back through OnMandatoryKnown, SetPromptInFlight and
 * OnClientResult. Every round has a generation number, and reports from an older round are
 * dropped. All state belongs to the current runtime, and listeners hear of changes through
 * RaiseChanged. Begin may be called repeatedly; later calls retry the Remote Config subscription
 * and enforce the timeout. A loaded remote configuration can switch the check on or off during the
 * run.
 */
#include "online/services/AgeAssurance.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AndroidAgeSignalsClient.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

double Realtime() { return engine::Runtime::Current().realtimeSinceStartup(); }

// The player's age was withheld, as opposed to the query failing. In a mandatory region these
// statuses drop the cached tier and start the decline cool-down; Error does neither.
bool NotSharing(AgeShareStatus status) {
  return status == AgeShareStatus::NotShared || status == AgeShareStatus::VerificationRequired ||
         status == AgeShareStatus::Declined;
}

}  // namespace

// ---- The decision ----

AgeTier AgeDecision::TierFromBounds(std::optional<int> lower, std::optional<int> upper) {
  // The upper bound is tested first, so it can prove a child without a lower bound: (none, 12) is
  // Child, (13, 17) is Minor, (18, none) is Adult, and (none, 17) is Unknown.
  if (upper && *upper < 13) return AgeTier::Child;
  if (!lower) return AgeTier::Unknown;
  return *lower < 18 ? AgeTier::Minor : AgeTier::Adult;
}

AgeDecision::Result AgeDecision::Resolve(std::optional<bool> mandatory, AgeShareStatus status, std::optional<int> lower,
                                         std::optional<int> upper, AgeTier cachedTier, bool cachedMandatory) {
  // Order matters. An unknown region keeps the whole cached answer, and a region without the duty
  // discards the tier even if an age was shared. In a mandatory region a refusal gives Unknown,
  // while the last line keeps the cached tier for statuses such as Error.
  if (!mandatory) return {cachedTier, cachedMandatory};
  if (!*mandatory) return {AgeTier::Unknown, false};
  if (NotSharing(status)) return {AgeTier::Unknown, true};
  if (status == AgeShareStatus::Shared) return {TierFromBounds(lower, upper), true};
  return {cachedTier, true};
}

// ---- State ----

AgeAssurance::RuntimeState& AgeAssurance::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

// Without a runtime these getters return a neutral value instead of touching the state, so they
// can be called outside a session.
bool AgeAssurance::IsResolved() { return engine::Runtime::HasCurrent() && State().isResolved; }
AgeTier AgeAssurance::Tier() { return engine::Runtime::HasCurrent() ? State().tier : AgeTier::Unknown; }
bool AgeAssurance::MandatoryRegion() { return engine::Runtime::HasCurrent() && State().mandatoryRegion; }
bool AgeAssurance::PromptInFlight() { return engine::Runtime::HasCurrent() && State().promptInFlight; }
int AgeAssurance::Generation() { return engine::Runtime::HasCurrent() ? State().generation : 0; }

bool AgeAssurance::IsRestricted() {
  if (!engine::Runtime::HasCurrent()) return false;
  const RuntimeState& s = State();
  if (!s.enabled) return false;
  // Unknown is restricted only in a mandatory region; elsewhere it passes. Minor and Child are
  // restricted everywhere while the check is enabled.
  return s.tier == AgeTier::Minor || s.tier == AgeTier::Child || (s.mandatoryRegion && s.tier != AgeTier::Adult);
}

bool AgeAssurance::IsChild() {
  return engine::Runtime::HasCurrent() && State().enabled && State().tier == AgeTier::Child;
}

long long AgeAssurance::AddOnChanged(Handler handler) {
  Handlers& h = *State().onChanged;
  std::lock_guard lock(h.mutex);
  // The list is copied and replaced, never edited in place, so a RaiseChanged already walking the
  // old list is not disturbed.
  auto next = std::make_shared<std::vector<std::pair<long long, Handler>>>(*h.list);
  const long long token = h.nextToken++;
  next->emplace_back(token, std::move(handler));
  h.list = std::move(next);
  return token;
}

void AgeAssurance::RemoveOnChanged(long long token) {
  if (!engine::Runtime::HasCurrent()) return;
  Handlers& h = *State().onChanged;
  std::lock_guard lock(h.mutex);
  auto next = std::make_shared<std::vector<std::pair<long long, Handler>>>(*h.list);
  // A token that is not found removes nothing. A raise in progress holds the older list and may
  // still call the removed handler.
  std::erase_if(*next, [token](const auto& entry) { return entry.first == token; });
  h.list = std::move(next);
}

void AgeAssurance::RaiseChanged() {
  std::shared_ptr<const std::vector<std::pair<long long, Handler>>> list;
  {
    Handlers& h = *State().onChanged;
    std::lock_guard lock(h.mutex);
    // Only the pointer is taken under the lock. Handlers run after its release and may therefore
    // add or remove handlers themselves.
    list = h.list;
  }
  for (const auto& [token, handler] : *list) {
    try {
      // The catch sits inside the loop so that one throwing handler does not silence those after
      // it.
      handler();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AgeAssurance: OnChanged handler failed: ") + e.what());
    }
  }
}

// ---- Begin ----

void AgeAssurance::Begin() {
  if (!engine::Runtime::HasCurrent()) return;
  try {
    InnerBegin();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeAssurance: Begin failed, continuing without the age check: ") + e.what());
  }
  RuntimeState& s = State();
  if (s.isResolved) return;
  const double now = Realtime();
  // A negative time means that no unresolved call has been recorded. This second timeout works
  // even if InnerBegin threw before it set a deadline, but it needs a later Begin to notice it:
  // first call at 10 s, forced from 10 s plus the timeout.
  if (s.firstUnresolvedBeginTime < 0.0) {
    s.firstUnresolvedBeginTime = now;
  } else if (now - s.firstUnresolvedBeginTime >= RESOLVE_TIMEOUT_SECONDS) {
    ForceResolved();
  }
}

void AgeAssurance::InnerBegin() {
  // Repeated on every Begin because the manager may not exist at the first one.
  SubscribeRemoteConfig();
  RuntimeState& s = State();
  if (!s.begun) {
    // Set before the round starts, so later calls only check the deadline and do not start another
    // round.
    s.begun = true;
    s.platformSupported = true;
    if (ReadSwitch()) {
      s.enabled = true;
      StartRound();
    } else {
      s.enabled = false;
      SetState(AgeTier::Unknown, false, true);
    }
    return;
  }
  // A deadline of zero or less means that none was set. Timing out resolves with the tier and
  // region already held.
  if (s.enabled && !s.isResolved && s.resolveDeadline > 0.0 && Realtime() >= s.resolveDeadline)
    SetState(s.tier, s.mandatoryRegion, true);
}

// Every load of the remote configuration reaches OnRemoteConfigLoaded; a load that happened
// before the check began is caught up here once.
void AgeAssurance::SubscribeRemoteConfig() {
  RuntimeState& s = State();
  if (s.remoteConfigSubscribed) return;
  try {
    RemoteConfigManager* config = RemoteConfigManager::InstanceIfSet();
    if (!config) return;
    s.remoteConfigSubscribed = true;
    config->ConfigurationLoaded.Add([] { OnRemoteConfigLoaded(); });
    // On the first Begin, begun is still false here and the catch-up is skipped, since InnerBegin
    // reads the switch itself right afterwards.
    if (s.begun && config->initialized) OnRemoteConfigLoaded();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeAssurance: Remote Config subscribe failed: ") + e.what());
  }
}

bool AgeAssurance::ReadSwitch() {
  // The live configuration comes first, then the stored switch if there is no manager or reading
  // it throws, and with neither the check is on.
  if (RemoteConfigManager* config = RemoteConfigManager::InstanceIfSet()) {
    try {
      return config->GetAgeSignalsEnabled();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AgeAssurance: reading the Remote Config switch failed: ") + e.what());
    }
  }
  return GamePrefs::HasKey(SWITCH_KEY) ? GamePrefs::LoadBool(SWITCH_KEY, true) : true;
}

bool AgeAssurance::DeclineCooldownActive() {
  if (!GamePrefs::HasKey(GamePrefKey::AGE_LAST_DECLINE_TICKS)) return false;
  const std::int64_t declined = GamePrefs::LoadLong(GamePrefKey::AGE_LAST_DECLINE_TICKS, 0);
  const std::int64_t now = engine::Runtime::Current().UtcNowTicks();
  // A clock set back before the stored time ends the cool-down.
  return declined > 0 && now >= declined && now - declined < DECLINE_COOLDOWN_TICKS;
}

void AgeAssurance::StartRound() {
  RuntimeState& s = State();
  // Either key is enough to resolve at once, so ads need not wait for the platform, whose answer
  // can still revise the tier later. A stored tier outside 0 to 3, such as 4, is read as Unknown.
  if (GamePrefs::HasKey(GamePrefKey::AGE_TIER) || GamePrefs::HasKey(GamePrefKey::AGE_MANDATORY_REGION)) {
    const int stored = GamePrefs::LoadInt(GamePrefKey::AGE_TIER, 0);
    const AgeTier tier = stored >= 0 && stored <= 3 ? static_cast<AgeTier>(stored) : AgeTier::Unknown;
    SetState(tier, GamePrefs::LoadBool(GamePrefKey::AGE_MANDATORY_REGION, false), true);
  }
  const int gen = ++s.generation;
  StartPlatformClient(gen, DeclineCooldownActive());
  // No deadline is needed if the cache or an immediate client answer has resolved the check, or if
  // a newer round has replaced this one.
  if (s.isResolved || s.generation != gen) return;
  s.resolveDeadline = Realtime() + RESOLVE_TIMEOUT_SECONDS;
  // The generation is passed as a parameter, not captured: the lambda object is gone after this
  // statement, while a coroutine keeps its parameters in its own frame.
  platform::Scheduler::Run([](int round) -> engine::Routine {
    while (true) {
      co_await platform::Scheduler::WaitForOneFrame();
      RuntimeState& st = State();
      if (st.generation != round || st.isResolved) co_return;
      if (Realtime() >= st.resolveDeadline) {
        SetState(st.tier, st.mandatoryRegion, true);
        co_return;
      }
    }
  }(gen));
}

void AgeAssurance::StartPlatformClient(int gen, bool skipPrompt) { AndroidAgeSignalsClient::Start(gen, skipPrompt); }

// ---- Setting the state ----

void AgeAssurance::SetState(AgeTier tier, bool mandatory, bool resolved) {
  RuntimeState& s = State();
  // Compared before the assignment, and raised only after it, so handlers read the new values. The
  // first resolution raises even with equal values; later calls raise only on a change, and
  // passing false never undoes a resolution.
  const bool changed = s.tier != tier || s.mandatoryRegion != mandatory;
  s.tier = tier;
  s.mandatoryRegion = mandatory;
  if (resolved && !s.isResolved) {
    s.isResolved = true;
    ScheduleAdInitKick();
    RaiseChanged();
  } else if (changed) {
    RaiseChanged();
  }
}

void AgeAssurance::ForceResolved() {
  if (!engine::Runtime::HasCurrent()) return;
  State().isResolved = true;
  // A failure to schedule the kick must not keep the listeners from hearing that the wait is over.
  try {
    ScheduleAdInitKick();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeAssurance: ad init kick failed: ") + e.what());
  }
  RaiseChanged();
}

// Ads wait for the age decision; once per run they are kicked a frame after it.
void AgeAssurance::ScheduleAdInitKick() {
  RuntimeState& s = State();
  if (s.initKickScheduled) return;
  s.initKickScheduled = true;
  platform::Scheduler::Run([]() -> engine::Routine {
    co_await platform::Scheduler::WaitForOneFrame();
    try {
      // Both managers are looked up after the wait, so no pointer is held across the frame. If
      // either is not ready the kick does nothing, and the flag above prevents a second one.
      const RemoteConfigManager* config = RemoteConfigManager::InstanceIfSet();
      MultiAdManager* ads = MultiAdManager::InstanceIfSet();
      if (config && config->initialized && ads) ads->InitializeAdmob();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AgeAssurance: ad init kick failed: ") + e.what());
    }
  }());
}

// ---- The platform client's entry points ----

void AgeAssurance::OnMandatoryKnown(int gen, bool mandatory) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  if (gen != s.generation || !s.enabled) return;
  // Stored ahead of the final result, so the region is kept even if the round never finishes. This
  // neither resolves the check nor changes the tier.
  GamePrefs::SaveBool(GamePrefKey::AGE_MANDATORY_REGION, mandatory);
  if (mandatory == s.mandatoryRegion) return;
  // Must be read before the region changes. Going from false to true raises for an Unknown tier,
  // but not for Adult, whose restriction stays the same.
  const bool wasRestricted = IsRestricted();
  s.mandatoryRegion = mandatory;
  if (IsRestricted() != wasRestricted) RaiseChanged();
}

void AgeAssurance::SetPromptInFlight(int gen, bool inFlight) {
  if (!engine::Runtime::HasCurrent()) return;
  // An older round can neither set nor clear the flag of the current one.
  if (gen == State().generation) State().promptInFlight = inFlight;
}

void AgeAssurance::OnClientResult(int gen, std::optional<bool> mandatory, AgeShareStatus status,
                                  std::optional<int> lower, std::optional<int> upper) {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  if (gen != s.generation || !s.enabled) return;
  const AgeDecision::Result next = AgeDecision::Resolve(mandatory, status, lower, upper, s.tier, s.mandatoryRegion);
  s.promptInFlight = false;
  // An error still resolves the check below, but it does not overwrite the answer stored for the
  // next run.
  if (status != AgeShareStatus::Error) {
    GamePrefs::SaveInt(GamePrefKey::AGE_TIER, static_cast<int>(next.tier));
    GamePrefs::SaveBool(GamePrefKey::AGE_MANDATORY_REGION, next.mandatory);
  }
  // An empty optional equals neither true nor false, so an unknown region starts no cool-down and
  // ends one only if an age was shared. An error in a mandatory region leaves the stored time
  // alone.
  if (mandatory == true && NotSharing(status)) {
    GamePrefs::SaveLong(GamePrefKey::AGE_LAST_DECLINE_TICKS, engine::Runtime::Current().UtcNowTicks());
  } else if (status == AgeShareStatus::Shared || mandatory == false) {
    GamePrefs::DeleteKey(GamePrefKey::AGE_LAST_DECLINE_TICKS);
  }
  SetState(next.tier, next.mandatory, true);
}

void AgeAssurance::OnRemoteConfigLoaded() {
  if (!engine::Runtime::HasCurrent()) return;
  RuntimeState& s = State();
  if (!s.begun || !s.platformSupported) return;
  try {
    if (ReadSwitch()) {
      if (s.enabled) return;
      s.enabled = true;
      StartRound();
      // Raised in addition to whatever StartRound raised, because enabling the check can change
      // IsRestricted while tier and region stay the same.
      RaiseChanged();
      return;
    }
    // Already off and resolved, so further loads of the configuration do not notify anyone again.
    if (!s.enabled && s.isResolved) return;
    s.enabled = false;
    ++s.generation;  // orphans a platform round in flight
    s.promptInFlight = false;
    // Written directly instead of through SetState, so listeners are told once whatever the old
    // values were. The stored answer is left in the preferences, and a later switch-on starts from
    // it.
    s.tier = AgeTier::Unknown;
    s.mandatoryRegion = false;
    if (!s.isResolved) {
      s.isResolved = true;
      ScheduleAdInitKick();
    }
    RaiseChanged();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("AgeAssurance: OnRemoteConfigLoaded failed: ") + e.what());
  }
}

}  // namespace game
