// The remote configuration's ad side: which ad network serves the run, and forced interstitials
// with the forced-ads test enrolment.
#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/Guid.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/monetization/AdMobUtility.h"
#include "online/services/CohortManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

// Lowest 32-bit value, far outside 1 to 3, so a lookup that answers with this default fails
// TryParseAdRoutingMode just like a bad remote number. It is spelt as a subtraction because
// 2147483648 does not fit a 32-bit int before the minus is applied.
constexpr std::int32_t kNoRawMode = -2147483647 - 1;

}  // namespace

// ---- Ad routing ---------------------------------------------------------------------------------------

std::optional<std::string> RemoteConfigManager::SanitizeAdRoutingModeKeySuffix(const std::optional<std::string>& raw) {
  // Turns free text into a key part made of A to Z, 0 to 9 and single underscores: "abc-12 (x)"
  // becomes "ABC_12_X". Text without a single usable character gives none rather than an empty
  // suffix, so no key ends in a bare prefix.
  if (!raw || raw->empty()) return std::nullopt;
  const std::string upper = engine::Text::ToUpperInvariant(*raw);
  std::string out;
  bool lastWasSeparator = false;
  for (char ch : upper) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      out.push_back(ch);
      // A run of other characters collapses into one underscore, and the check on out keeps an
      // underscore from leading. The bytes of a non-ASCII character count as such a run too.
      lastWasSeparator = false;
    } else if (!lastWasSeparator && !out.empty()) {
      out.push_back('_');
      lastWasSeparator = true;
    }
  }
  // One pop is enough, since the loop never writes two underscores in a row.
  if (!out.empty() && out.back() == '_') out.pop_back();
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> RemoteConfigManager::GetAdRoutingModeDeviceKeySuffix() {
  std::optional<std::string> id;
  try {
    // A failure here must not stop routing: id stays empty, the suffix becomes none, and the
    // device key merely drops out of the candidates.
    id = AdMobUtility::GetTestDeviceId();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to build ad routing device key: ") + e.what());
  }
  return SanitizeAdRoutingModeKeySuffix(id);
}

std::optional<std::string> RemoteConfigManager::GetAdRoutingModeDeviceKey() {
  std::optional<std::string> suffix = GetAdRoutingModeDeviceKeySuffix();
  if (!suffix) return std::nullopt;
  return SETTINGS__AD_ROUTING_MODE_DEVICE_PREFIX + *suffix;
}

std::optional<std::string> RemoteConfigManager::GetAdRoutingModeModelKey() {
  std::optional<std::string> suffix = SanitizeAdRoutingModeKeySuffix(platform::DeviceFacts::Get().DeviceModel());
  if (!suffix) return std::nullopt;
  return SETTINGS__AD_ROUTING_MODE_MODEL_PREFIX + *suffix;
}

void RemoteConfigManager::AddAdRoutingModeCandidateKeys(std::vector<std::string>& candidateKeys,
                                                        const std::optional<std::string>& baseKey, bool altCohort) {
  if (!baseKey || baseKey->empty()) return;
  // The "_ALT" form goes in first because the first valid candidate wins; the plain key behind it
  // still serves the alternative cohort when no "_ALT" value exists.
  if (altCohort) candidateKeys.push_back(*baseKey + "_ALT");
  candidateKeys.push_back(*baseKey);
}

// Lists the keys from most to least specific, and that order is the priority: device, model,
// country, global. With country DE and the alternative cohort the tail is
// SETTINGS__AD_ROUTING_MODE_DE_ALT, SETTINGS__AD_ROUTING_MODE_DE, SETTINGS__AD_ROUTING_MODE_ALT,
// SETTINGS__AD_ROUTING_MODE.
std::vector<std::string> RemoteConfigManager::BuildAdRoutingModeCandidateKeys(bool altCohort) {
  std::vector<std::string> keys;
  keys.reserve(8);
  // Device and model keys pass false, so a setting aimed at one device or model applies whatever
  // the cohort.
  AddAdRoutingModeCandidateKeys(keys, GetAdRoutingModeDeviceKey(), false);
  AddAdRoutingModeCandidateKeys(keys, GetAdRoutingModeModelKey(), false);
  const std::string code = GetBestEffortIso2Upper();
  if (code != CustomPlatformUtils::ISO_UNKNOWN)
    AddAdRoutingModeCandidateKeys(keys, std::string(SETTINGS__AD_ROUTING_MODE) + "_" + code, altCohort);
  AddAdRoutingModeCandidateKeys(keys, std::string(SETTINGS__AD_ROUTING_MODE), altCohort);
  return keys;
}

bool RemoteConfigManager::TryParseAdRoutingMode(std::int32_t raw, AdRoutingMode& mode) {
  // The range check must come before the cast, which would accept any number. On false, mode keeps
  // the caller's value. A new AdRoutingMode entry needs the upper bound raised as well.
  if (raw < 1 || raw > 3) return false;
  mode = static_cast<AdRoutingMode>(raw);
  return true;
}

// Unlike the typed getters, this reports a missing key instead of answering with a default,
// because the caller has to move on to its next candidate. The source depends on initialized: the
// service after a successful fetch, the stored preference before it.
bool RemoteConfigManager::TryGetAdRoutingModeFromExistingKey(const std::string& key, AdRoutingMode& mode) {
  mode = AdRoutingMode::ForcedAdmob;
  if (key.empty()) return false;
  std::int32_t raw = kNoRawMode;
  if (initialized) {
    platform::IRemoteConfigService& service = platform::RemoteConfig::Get();
    if (!service.HasKey(key)) return false;
    raw = service.GetInt(key, kNoRawMode);
    // Gives a later run something to answer from before its own first fetch; an entry already
    // there is left alone.
    if (!GamePrefs::HasKey(key)) GamePrefs::SaveInt(key, raw);
  } else {
    if (!GamePrefs::HasKey(key)) return false;
    raw = GamePrefs::LoadInt(key, kNoRawMode);
  }
  if (TryParseAdRoutingMode(raw, mode)) {
    LogAdRoutingModeIfChanged(key, mode);
    return true;
  }
  // A present but invalid number counts as no answer: with 7 under the device key, the warning is
  // logged and the model key is tried next.
  mode = AdRoutingMode::ForcedAdmob;
  engine::Log::Warning("Invalid ad routing mode. key: " + key + " raw: " + std::to_string(raw) + ". Falling back.");
  return false;
}

bool RemoteConfigManager::TryResolveAdRoutingModeFromKeys(const std::vector<std::string>* candidateKeys,
                                                          AdRoutingMode& mode, std::optional<std::string>& resolvedKey) {
  // The outputs are reset first, so after false mode reads ForcedAdmob. That is only a
  // placeholder; the effective fallback is chosen in GetAdRoutingMode.
  mode = AdRoutingMode::ForcedAdmob;
  resolvedKey.reset();
  if (!candidateKeys) return false;
  for (const std::string& key : *candidateKeys) {
    AdRoutingMode found = AdRoutingMode::ForcedAdmob;
    if (TryGetAdRoutingModeFromExistingKey(key, found)) {
      mode = found;
      resolvedKey = key;
      return true;
    }
  }
  return false;
}

// Resolves afresh on each call, so the answer can change once a fetch completes or the cohort
// differs. Only the winning key is remembered, for GetAdRoutingModeResolvedKey.
AdRoutingMode RemoteConfigManager::GetAdRoutingMode() {
  const std::vector<std::string> keys = BuildAdRoutingModeCandidateKeys(CohortManager::IsResolvedAltCohort());
  AdRoutingMode mode = AdRoutingMode::ForcedAdmob;
  std::optional<std::string> resolved;
  if (TryResolveAdRoutingModeFromKeys(&keys, mode, resolved)) {
    lastResolvedAdRoutingModeKey = *resolved;
    return mode;
  }
  // ADS_RC_FALLBACK is a label here, not a candidate that gets looked up; it shows in the log and
  // in the resolved key that no candidate held a valid mode.
  lastResolvedAdRoutingModeKey = ADS_RC_FALLBACK;
  LogAdRoutingModeIfChanged(ADS_RC_FALLBACK, AdRoutingMode::ForcedLevelPlay);
  return AdRoutingMode::ForcedLevelPlay;
}

std::string RemoteConfigManager::GetAdRoutingModeResolvedKey() {
  // Resolves only if nothing was resolved yet. Otherwise the answer belongs to the latest
  // GetAdRoutingMode call, so call that first when the current key matters.
  if (lastResolvedAdRoutingModeKey.empty()) (void)GetAdRoutingMode();
  return lastResolvedAdRoutingModeKey;
}

void RemoteConfigManager::LogAdRoutingModeIfChanged(const std::string& key, AdRoutingMode mode) {
  // Keeps repeated lookups from flooding the log. Because initialized is compared too, the same
  // key and mode are logged once more when the source switches from stored preference to service.
  if (hasLoggedAdRoutingMode && key == lastLoggedAdRoutingModeKey && mode == lastLoggedAdRoutingMode &&
      initialized == lastLoggedAdRoutingModeInitialized)
    return;
  engine::Log::Info("Using ad routing mode. key: " + key + " mode: " + ToString(mode) +
                    " initialized: " + (initialized ? "True" : "False"));
  hasLoggedAdRoutingMode = true;
  lastLoggedAdRoutingModeKey = key;
  lastLoggedAdRoutingMode = mode;
  lastLoggedAdRoutingModeInitialized = initialized;
}

std::string RemoteConfigManager::GetOrCreateAdRoutingModeInstallGuid() {
  std::string id = GamePrefs::LoadString(GamePrefKey::AD_ROUTING_MODE_INSTALL_GUID, "");
  // An empty stored text counts as no id. The new id is saved before it is returned, so later
  // calls find the same one.
  if (!id.empty()) return id;
  id = engine::Guid::NewCompactText();
  GamePrefs::SaveString(GamePrefKey::AD_ROUTING_MODE_INSTALL_GUID, id);
  return id;
}

// ---- Forced interstitials ------------------------------------------------------------------------------

std::int64_t RemoteConfigManager::FirstPlayedBuild() {
  // The running build is the default, so an install with no recorded entry counts as first played
  // on this build.
  return GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER,
                             CustomPlatformUtils::GetGameBuildNumberVersion());
}

std::int64_t RemoteConfigManager::GetInterstitialForcedFirstAllowedBuildNumber() {
  return GetCountryLong("INTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER",
                        RPGConst::DEFAULT_IINTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER);
}

bool RemoteConfigManager::GetInterstitialForced() {
  // This gate comes before the test: with a first allowed build of 500, an install first played on
  // 480 gets false whatever its test group says, and this call does not enrol it.
  if (FirstPlayedBuild() < GetInterstitialForcedFirstAllowedBuildNumber()) return false;
  static constexpr const char* kKey = "INTERSTITIAL_FORCED";
  std::optional<std::string> groupKey;
  // The group key has already been through TryResolveCountryKey, so it is read as it stands. Only
  // when no group value exists does the ordinary country lookup decide.
  if (TryGetForcedTestGroupKey(kKey, groupKey)) return GetBool(*groupKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED);
  return GetCountryBool(kKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED);
}

bool RemoteConfigManager::GetInterstitialForcedAllowedBeforeBoss() {
  static constexpr const char* kKey = "INTERSTITIAL_FORCED_ALLOWED_BEFORE_BOSS";
  std::optional<std::string> groupKey;
  // Group value first, then the country value, as in GetInterstitialForced but without its build
  // gate; this getter does not tell whether forced interstitials are on.
  if (TryGetForcedTestGroupKey(kKey, groupKey))
    return GetBool(*groupKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED_ALLOWED_BEFORE_BOSS);
  return GetCountryBool(kKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED_ALLOWED_BEFORE_BOSS);
}

std::int32_t RemoteConfigManager::GetInterstitialForcedMinimumFloorToShowFirst() {
  static constexpr const char* kKey = "INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST";
  std::optional<std::string> groupKey;
  if (TryGetForcedTestGroupKey(kKey, groupKey))
    return GetInt(*groupKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST);
  return GetCountryInt(kKey, RPGConst::DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST);
}

std::int32_t RemoteConfigManager::GetInterstitialSpacing(const char* plainKey, const char* forcedKey,
                                                        std::int32_t defaultValue) {
  std::string key = plainKey;
  // With forced interstitials on, a player in test T1, group B reads forcedKey + "_T1_B" if that
  // key resolves, else forcedKey. The same defaultValue backs all three choices, and neither the
  // plain nor the forced key gets a country lookup here.
  if (GetInterstitialForced()) {
    std::optional<std::string> groupKey;
    key = TryGetForcedTestGroupKey(forcedKey, groupKey) ? *groupKey : forcedKey;
  }
  return GetInt(key, defaultValue);
}

std::int32_t RemoteConfigManager::GetInterstitialMinTimeBetweenAds() {
  return GetInterstitialSpacing("INTERSTITIAL_MIN_TIME_BETWEEN_ADS_SEC", "INTERSTITIAL_FORCED_MIN_TIME_BETWEEN_ADS_SEC",
                                RPGConst::DEFAULT_INTERSTITIAL_MIN_TIME_BETWEEN_ADS_SEC);
}

std::int32_t RemoteConfigManager::GetInterstitialMinFinishedFloorsBetweenAds() {
  return GetInterstitialSpacing("INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS",
                                "INTERSTITIAL_FORCED_MIN_FINISHED_FLOORS_BETWEEN_ADS",
                                RPGConst::DEFAULT_INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS);
}

// ---- Forced-ads test ------------------------------------------------------------------------------------

std::string RemoteConfigManager::GetForcedTestLabel(const std::optional<std::string>& testId, const std::string& group) {
  // Test "T1" with group "B" gives "T1_B"; a test without an id gives just "B".
  return !testId || testId->empty() ? group : *testId + "_" + group;
}

std::string RemoteConfigManager::GetForcedTestKeySuffix(const std::optional<std::string>& testId,
                                                        const std::string& group) {
  return "_" + GetForcedTestLabel(testId, group);
}

// Gives "off" without an enrolment. The group in the label is the one in effect, including a
// development override.
std::string RemoteConfigManager::GetForcedAdsTestLabel() {
  std::optional<std::string> testId;
  std::optional<std::string> group;
  if (!TryGetForcedAdsEnrolment(testId, group)) return "off";
  return GetForcedTestLabel(testId, *group);
}

bool RemoteConfigManager::IsForcedAdsTestRunning() {
  std::optional<std::string> testId;
  std::optional<std::string> group;
  // Not a pure query: asking can load, drop or create the enrolment and write the preference.
  return TryGetForcedAdsEnrolment(testId, group);
}

bool RemoteConfigManager::TryGetForcedTestGroupKey(const std::string& baseKey, std::optional<std::string>& groupKey) {
  groupKey.reset();
  std::optional<std::string> testId;
  std::optional<std::string> group;
  if (!TryGetForcedAdsEnrolment(testId, group)) return false;
  std::string resolved;
  // Being enrolled is not enough; the key must also resolve. For "INTERSTITIAL_FORCED", test T1
  // and group B the key asked for is "INTERSTITIAL_FORCED_T1_B". On false the callers fall back to
  // their ordinary key, so a test only needs remote values for the settings it changes.
  if (!TryResolveCountryKey(baseKey + GetForcedTestKeySuffix(testId, *group), resolved)) return false;
  groupKey = std::move(resolved);
  return true;
}

// Central access to the enrolment: loads the saved record once, drops it if it no longer fits, and
// tries to enrol when there is none. Whether enrolledForcedAdsTestId holds a value is the sole
// mark of being enrolled; an empty text in it means a test without an id, so never test it with
// empty().
bool RemoteConfigManager::TryGetForcedAdsEnrolment(std::optional<std::string>& testId,
                                                   std::optional<std::string>& group) {
  testId.reset();
  group.reset();
  if (!forcedAdsEnrolmentLoaded) {
    const std::string saved = GamePrefs::LoadString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "");
    if (!TryParseForcedAdsEnrolment(saved, enrolledForcedAdsTestId, enrolledForcedAdsGroup,
                                    enrolledForcedAdsFirstBuild))
      enrolledForcedAdsTestId.reset();
    forcedAdsEnrolmentLoaded = true;
  }
  const std::int64_t firstPlayed = FirstPlayedBuild();
  if (!enrolledForcedAdsTestId) {
    TryEnrolInForcedAdsTest(firstPlayed);
    if (!enrolledForcedAdsTestId) return false;
  } else if (firstPlayed < enrolledForcedAdsFirstBuild) {
    engine::Log::Info("Forced ads test: enrolment dropped, first played build " + std::to_string(firstPlayed) +
                      " < " + std::to_string(enrolledForcedAdsFirstBuild));
    enrolledForcedAdsTestId.reset();
    // The empty text parses as no enrolment, so the drop also holds after a restart, even if the
    // new attempt below fails.
    GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT, "");
    TryEnrolInForcedAdsTest(firstPlayed);
    if (!enrolledForcedAdsTestId) return false;
  }
  testId = enrolledForcedAdsTestId;
  std::string overrideLabel;
  // The override replaces the group only in this answer; the enrolled group and its saved record
  // stay as they were.
  group = CohortManager::TryGetDevelopmentOverrideLabel(overrideLabel) ? overrideLabel
                                                                        : enrolledForcedAdsGroup.value_or("");
  return true;
}

void RemoteConfigManager::TryEnrolInForcedAdsTest(std::int64_t firstPlayedBuildNumber) {
  // initialized must be tested first: LoadForcedAdsTestConfig caches what it reads, so running it
  // before a successful fetch would pin stored or default values.
  if (!initialized || !LoadForcedAdsTestConfig() || !forcedAdsTestSwitchOn) return;
  if (!IsFirstPlayedBuildInForcedAdsTest(firstPlayedBuildNumber, forcedAdsTestFirstBuild, forcedAdsTestLastBuild))
    return;
  // None means the remote id was rejected by SanitizeForcedTestId. A blank id arrives as an empty
  // text and does enrol.
  if (!forcedAdsTestId) return;
  enrolledForcedAdsTestId = forcedAdsTestId;
  enrolledForcedAdsGroup = CohortManager::ResolveForcedAdsTestGroup(*forcedAdsTestId, forcedAdsTestGroupCount);
  // Saved along with the group so that later checks use the bound valid at enrolment, not whatever
  // the service says by then.
  enrolledForcedAdsFirstBuild = forcedAdsTestFirstBuild;
  GamePrefs::SaveString(GamePrefKey::EXP_FORCED_ADS_ENROLMENT,
                        FormatForcedAdsEnrolment(*enrolledForcedAdsTestId, *enrolledForcedAdsGroup,
                                                 enrolledForcedAdsFirstBuild));
  engine::Log::Info("Forced ads test: enrolled as " + GetForcedTestLabel(enrolledForcedAdsTestId, *enrolledForcedAdsGroup));
}

bool RemoteConfigManager::LoadForcedAdsTestConfig() {
  // Once read completely, the settings stay fixed for this manager, so later fetches do not alter
  // the conditions for enrolling.
  if (forcedAdsTestConfigCached) return true;
  try {
    forcedAdsTestSwitchOn = GetCountryBool("INTERSTITIAL_FORCED_TEST_NEW_INSTALLS", false);
    forcedAdsTestFirstBuild = GetCountryLong("INTERSTITIAL_FORCED_TEST_FIRST_BUILD", 0);
    forcedAdsTestLastBuild = GetCountryLong("INTERSTITIAL_FORCED_TEST_LAST_BUILD", 0);
    forcedAdsTestId = SanitizeForcedTestId(GetString("INTERSTITIAL_FORCED_TEST_ID", std::string()));
    forcedAdsTestGroupCount = ClampForcedTestGroupCount(GetCountryInt("INTERSTITIAL_FORCED_TEST_GROUPS", 2));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("LoadForcedAdsTestConfig failed: ") + e.what());
    // The cached flag stays false, so the next call reads everything again; fields set before the
    // exception are not used, as the caller stops on false.
    return false;
  }
  forcedAdsTestConfigCached = true;
  return true;
}

bool RemoteConfigManager::TryParseForcedAdsEnrolment(const std::optional<std::string>& saved,
                                                     std::optional<std::string>& testId,
                                                     std::optional<std::string>& group, std::int64_t& firstBuild) {
  // Outputs are cleared here and filled only after every check passed, so a rejected record never
  // leaves half an enrolment behind.
  testId.reset();
  group.reset();
  firstBuild = 0;
  if (!saved || saved->empty()) return false;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at each bar and keeps empty fields: "|B|500" yields "", "B" and "500", the valid record
  // of a test without an id.
  while (true) {
    const std::size_t bar = saved->find('|', start);
    parts.push_back(saved->substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (parts.size() != 3) return false;
  const std::optional<std::string> id = SanitizeForcedTestId(parts[0]);
  // The id must already be in its sanitised form; "t1" is refused because it would become "T1" and
  // no longer match what was saved.
  if (!id || *id != parts[0]) return false;
  if (!IsValidForcedTestGroup(parts[1])) return false;
  std::int64_t build = 0;
  // Zero and negative builds are refused, matching the rule that enrolling needs a first build of
  // at least 1.
  if (!engine::TryParseInt64(parts[2], build, engine::NumberStyles::Integer, engine::Culture::Invariant()) ||
      build <= 0)
    return false;
  testId = parts[0];
  group = parts[1];
  firstBuild = build;
  return true;
}

std::string RemoteConfigManager::FormatForcedAdsEnrolment(const std::string& testId, const std::string& group,
                                                          std::int64_t firstBuild) {
  // No escaping is needed, as sanitised ids and group letters cannot contain a bar. Field order
  // must match TryParseForcedAdsEnrolment, or existing enrolments are lost.
  return testId + "|" + group + "|" + std::to_string(firstBuild);
}

bool RemoteConfigManager::IsFirstPlayedBuildInForcedAdsTest(std::int64_t firstPlayedBuildNumber,
                                                            std::int64_t firstBuild, std::int64_t lastBuild) {
  // Both ends are inclusive. With first 500 and last 520, builds 500 and 520 qualify and 521 does
  // not; a last build below 1 means no upper end. A first build of 0, the default, admits nobody.
  return firstBuild >= 1 && firstPlayedBuildNumber >= firstBuild && (lastBuild < 1 || lastBuild >= firstPlayedBuildNumber);
}

std::optional<std::string> RemoteConfigManager::SanitizeForcedTestId(const std::optional<std::string>& rawTestId) {
  // Two different outcomes: no input gives an empty text, a valid test without an id, while none
  // is returned only for a malformed id. " t1 " becomes "T1"; "T-1" and anything over 8 characters
  // are rejected.
  if (!rawTestId) return std::string();
  std::string id = engine::Text::ToUpperInvariant(engine::Text::Trim(*rawTestId));
  if (id.size() > FORCED_TEST_ID_MAX_LENGTH) return std::nullopt;
  for (char ch : id)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return std::nullopt;
  return id;
}

bool RemoteConfigManager::IsValidForcedTestGroup(const std::optional<std::string>& group) {
  // A to D covers FORCED_TEST_MAX_GROUPS = 4 groups; raise both together, or saved enrolments in
  // the new groups will not parse.
  return group && group->size() == 1 && (*group)[0] >= 'A' && (*group)[0] <= 'D';
}

std::int32_t RemoteConfigManager::ClampForcedTestGroupCount(std::int32_t groupCount) {
  // Out-of-range counts are pulled to the nearest limit instead of disabling the test: 0 becomes
  // 2, 7 becomes 4, 3 stays.
  if (groupCount > FORCED_TEST_MAX_GROUPS) return FORCED_TEST_MAX_GROUPS;
  if (groupCount < FORCED_TEST_MIN_GROUPS) return FORCED_TEST_MIN_GROUPS;
  return groupCount;
}

}  // namespace game
