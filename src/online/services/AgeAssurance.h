#pragma once
// The player's age tier and whether the region makes age sharing mandatory, decided once per run
// and early so that ads and analytics can be restricted for minors and children. The answer comes
// from the platform's age signals, else the last answer stored in preferences, else a time-out
// that settles for what is known; a remote switch turns the check off (then nobody is
// restricted). All state lives with the runtime and is touched on the main thread only; the
// platform client posts its results there.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace game {

enum class AgeTier : std::int32_t { Unknown = 0, Adult = 1, Minor = 2, Child = 3 };
// The outcome of one platform round.
enum class AgeShareStatus : std::int32_t {
  NotAsked = 0,
  Shared = 1,
  NotShared = 2,
  VerificationRequired = 3,
  Declined = 4,
  Error = 5,
};

struct AgeDecision {
  struct Result {
    AgeTier tier = AgeTier::Unknown;
    bool mandatory = false;
    bool operator==(const Result&) const = default;
  };
  // Without an upper bound nobody is classed as a child.
  static AgeTier TierFromBounds(std::optional<int> lower, std::optional<int> upper);
  static Result Resolve(std::optional<bool> mandatory, AgeShareStatus status, std::optional<int> lower,
                        std::optional<int> upper, AgeTier cachedTier, bool cachedMandatory);
};

class AgeAssurance {
 public:
  static constexpr float RESOLVE_TIMEOUT_SECONDS = 4.0f;
  static constexpr std::int64_t DECLINE_COOLDOWN_TICKS = 6'048'000'000'000LL;  // 7 days
  static constexpr const char* SWITCH_KEY = "SETTINGS__AGE_SIGNALS_ENABLED";

  // Starts the check on the first call and advances it on later ones; cheap enough for every
  // frame; never throws.
  static void Begin();
  static bool IsRestricted();
  static bool IsChild();
  static bool IsResolved();
  static AgeTier Tier();
  static bool MandatoryRegion();
  static bool PromptInFlight();
  static int Generation();
  static void ForceResolved();

  // Raised on the main thread when the observable age state changes; the handlers read the
  // properties. Adding and removing handlers is safe from any thread.
  using Handler = std::function<void()>;
  static long long AddOnChanged(Handler handler);
  static void RemoveOnChanged(long long token);

  // Entry points of the platform client; each carries the round it was started with.
  static void OnMandatoryKnown(int gen, bool mandatory);
  static void SetPromptInFlight(int gen, bool inFlight);
  static void OnClientResult(int gen, std::optional<bool> mandatory, AgeShareStatus status, std::optional<int> lower,
                             std::optional<int> upper);
  static void StartPlatformClient(int gen, bool skipPrompt);

  // Run on every applied remote-configuration load once the check has begun.
  static void OnRemoteConfigLoaded();

 private:
  struct Handlers {
    std::mutex mutex;
    std::shared_ptr<const std::vector<std::pair<long long, Handler>>> list =
        std::make_shared<const std::vector<std::pair<long long, Handler>>>();
    long long nextToken = 1;
  };
  struct RuntimeState {
    bool isResolved = false;
    AgeTier tier = AgeTier::Unknown;
    bool mandatoryRegion = false;
    bool promptInFlight = false;
    int generation = 0;
    bool enabled = false;
    bool begun = false;
    bool remoteConfigSubscribed = false;
    bool platformSupported = false;
    bool initKickScheduled = false;
    double resolveDeadline = 0.0;
    double firstUnresolvedBeginTime = -1.0;
    std::shared_ptr<Handlers> onChanged = std::make_shared<Handlers>();
  };
  static RuntimeState& State();
  static void InnerBegin();
  static void SubscribeRemoteConfig();
  static bool ReadSwitch();
  static void StartRound();
  static bool DeclineCooldownActive();
  static void SetState(AgeTier tier, bool mandatory, bool resolved);
  static void ScheduleAdInitKick();
  static void RaiseChanged();
};

}  // namespace game
