/*
 * Answers what the game runs on from device facts, flags of the registered GameData, the platform
 * bridge and the mobile services. The handheld-PC, cursor and country answers are kept in one
 * RuntimeState and so need a current runtime, while IsAndroid and IsIOS also work without one. The
 * handheld-PC answer feeds the desktop check, which in turn gates the keyboard and cursor answers.
 * Country queries share one lazy pass, Recompute, which ranks its sources and stores the outcome
 * for later calls.
 */
#include "foundation/CustomPlatformUtils.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Culture.h"
#include "engine/services/Text.h"
#include "engine/services/Utf.h"
#include "foundation/BuildSettings.h"
#include "types/CustomConstants.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "platform/services/PlatformBridge.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "ui/framework/UINavigationManager.h"

namespace game {

namespace {

// Without a runtime (start-up code, plain unit checks) the game is the Android build.
platform::PlatformProfile Profile() {
  return engine::Runtime::HasCurrent() ? platform::DeviceFacts::Get().Profile() : platform::PlatformProfile::Android;
}

}  // namespace

bool CustomPlatformUtils::IsAndroid() { return Profile() == platform::PlatformProfile::Android; }

bool CustomPlatformUtils::IsIOS() { return Profile() == platform::PlatformProfile::IOS; }

namespace {

bool ContainsIgnoreCase(const std::optional<std::string>& text, std::string_view part) {
  // A device that reports no text simply does not match, so both vendor checks can be false at
  // once.
  return text && engine::Text::Contains(*text, part, engine::StringComparison::OrdinalIgnoreCase);
}

// May be null; each caller tests the pointer and then treats the flag it wanted as off.
GameData* RegisteredGameData() { return GameData::InstanceIfSet(); }

// Country detection lines go to the engine log only while it is switched on.
void CountryLog(const std::string& message) {
  if (engine::Log::IsEnabled()) engine::Log::Info("[CountryDetect] " + message);
}

// None and an empty text both print as "null" in the log.
std::string Safe(const std::optional<std::string>& value) { return value && !value->empty() ? *value : "null"; }

// One platform road: any failure of the platform yields none, never an error for the caller.
template <class F>
std::optional<std::string> Guarded(F&& road) {
  // The second handler catches thrown values that do not derive from std::exception.
  try {
    return road();
  } catch (const std::exception&) {
    return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

// Step 3's road: the first locale's country, else the configuration's legacy locale. An empty
// text is a result (so the runtime region is not asked for it).
std::optional<std::string> LocaleRoad(const platform::IPlatformBridge& bridge) {
  std::optional<std::string> country = bridge.LocalesFirstCountry();
  // If this source gives none as well, the none is returned and makes Recompute ask the runtime
  // region.
  if (!country || country->empty()) country = bridge.ConfigurationLocaleCountry();
  return country;
}

// The runtime's own region: its two-letter name, else the part of the culture name after its last
// hyphen ("en-GB" gives "GB").
std::optional<std::string> RuntimeRegion(const platform::IPlatformBridge& bridge) {
  std::string region = bridge.RuntimeRegionName();
  if (!region.empty()) return region;
  const std::string& culture = engine::Culture::Current().Name();
  std::size_t hyphen = culture.rfind('-');
  // A trailing hyphen yields none instead of an empty region. "zh-Hans-CN" gives "CN"; "zh-Hans"
  // gives "Hans", which NormalizeIso2OrNull later drops for its length.
  if (hyphen != std::string::npos && hyphen + 1 < culture.size()) return culture.substr(hyphen + 1);
  return std::nullopt;
}

}  // namespace

// ---- Build variant and device ---------------------------------------------------------------

bool CustomPlatformUtils::IsSteamDeck() {
  // The optional tells "not asked yet" from a cached false, so a negative answer is kept too.
  if (State().isSteamDeck) return *State().isSteamDeck;
  GameData* data = RegisteredGameData();
  // The test flag wins, and the device name is read only when it is off. Once the answer is
  // cached, changing the flag has no effect until ResetIsSteamDeckCache or ResetStaticState runs.
  bool answer = data && data->steamdeckTest;
  if (!answer) {
    std::string name = platform::DeviceFacts::Get().DeviceName();
    answer = !name.empty() && engine::Text::Contains(name, "STEAMDECK", engine::StringComparison::OrdinalIgnoreCase);
  }
  State().isSteamDeck = answer;
  return answer;
}

void CustomPlatformUtils::ResetIsSteamDeckCache() { State().isSteamDeck.reset(); }

// Replacing the whole struct also covers any field added to RuntimeState later, as long as it has
// a sensible default.
void CustomPlatformUtils::ResetStaticState() { State() = RuntimeState{}; }

CustomPlatformUtils::RuntimeState& CustomPlatformUtils::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

bool CustomPlatformUtils::IsPCVersion() {
  // Checked first so that pcTest cannot turn a handheld PC into the desktop version.
  if (IsSteamDeck()) return false;
  GameData* data = RegisteredGameData();
  return data && data->pcTest;
}

bool CustomPlatformUtils::IsSteamVersion() {
  GameData* data = RegisteredGameData();
  return data && data->steamVersion;
}

bool CustomPlatformUtils::IsPlayTestVersion() {
  GameData* data = RegisteredGameData();
  return data && data->playTestVersion;
}

bool CustomPlatformUtils::IsHandheld() {
  return platform::DeviceFacts::Get().GetDeviceType() == platform::DeviceType::Handheld;
}

bool CustomPlatformUtils::IsConsole() {
  return platform::DeviceFacts::Get().GetDeviceType() == platform::DeviceType::Console;
}

bool CustomPlatformUtils::IsUnknownDeviceType() {
  return platform::DeviceFacts::Get().GetDeviceType() == platform::DeviceType::Unknown;
}

bool CustomPlatformUtils::IsKeybordEnabled() { return IsPCVersion() || IsUnknownDeviceType(); }

bool CustomPlatformUtils::IsAMDGPUUsed() {
  auto& facts = platform::DeviceFacts::Get();
  return ContainsIgnoreCase(facts.GraphicsDeviceVendor(), "amd") || ContainsIgnoreCase(facts.GraphicsDeviceName(), "amd");
}

bool CustomPlatformUtils::IsNvidiaGPUUsed() {
  auto& facts = platform::DeviceFacts::Get();
  return ContainsIgnoreCase(facts.GraphicsDeviceVendor(), "nvidia") ||
         ContainsIgnoreCase(facts.GraphicsDeviceName(), "nvidia");
}

bool CustomPlatformUtils::IsAdrenoGraphicsDevice() {
  std::optional<std::string> name = platform::DeviceFacts::Get().GraphicsDeviceName();
  // The name is lowered first so that the lower-case literal matches any spelling; the vendor text
  // is not consulted here.
  return name && engine::Text::Contains(engine::Text::ToLowerInvariant(*name), "adreno");
}

bool CustomPlatformUtils::IsDebugLoggingEnabled() {
  return GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING);
}

// ---- Developer account ----------------------------------------------------------------------

std::vector<std::string> CustomPlatformUtils::DeveloperAccountIds() {
  // A setting of "a1, ,b2" gives "a1" and "b2". An unset one gives an empty list, which matches
  // nobody.
  return engine::Text::Split(BuildSettings::GetOr(DEVELOPER_ACCOUNT_IDS_SETTING, ""), ',',
                             engine::SplitOptions::TrimEntries | engine::SplitOptions::RemoveEmptyEntries);
}

// The account is told by its stable player id, never by its display name, which players choose.
bool CustomPlatformUtils::IsCurrentUserMyAccount() {
  try {
    auto& services = platform::MobileServices::Get();
    if (!services.IsSignedIn()) return false;
    std::string id = services.PlayerId();
    // Being signed in without an id counts as not listed.
    if (id.empty()) return false;
    std::vector<std::string> allowed = DeveloperAccountIds();
    return std::find(allowed.begin(), allowed.end(), id) != allowed.end();
  } catch (const std::exception&) {
    // A failing service means no developer rights, so an error can never grant them.
    return false;
  }
}

// ---- Cursor ---------------------------------------------------------------------------------

void CustomPlatformUtils::EnsureCursorMemory() {
  // The device is asked once, to seed the memory. Reading it again later would overwrite the
  // visibility the game last applied.
  if (State().cursorMemoryInitialized) return;
  State().lastAppliedCursorVisible = platform::DeviceFacts::Get().CursorVisible();
  State().cursorMemoryInitialized = true;
}

bool CustomPlatformUtils::IsCursorVisible() {
  EnsureCursorMemory();
  // Outside the desktop version the answer is false whatever is remembered.
  return IsPCVersion() && State().lastAppliedCursorVisible;
}

void CustomPlatformUtils::SetCursorVisible(bool visible, bool onlyTransparent) {
  EnsureCursorMemory();
  auto& facts = platform::DeviceFacts::Get();
  // Stored even when the device already agrees, because IsCursorVisible answers from this memory
  // and not from the device.
  State().lastAppliedCursorVisible = visible;
  if (facts.CursorVisible() != visible) facts.SetCursorVisible(visible);
  platform::CursorLockMode wanted = platform::CursorLockMode::None;
  if (!visible && !onlyTransparent) wanted = platform::CursorLockMode::Locked;
  if (facts.CursorLockState() != wanted) facts.SetCursorLockState(wanted);
}

void CustomPlatformUtils::RefreshCursorVisibility() {
  if (UINavigationManager::IsInstanceSet()) {
    // The manager can exist without a controller; control then falls through to the remembered
    // visibility below.
    if (CursorAutoHideController* controller = UINavigationManager::Instance().cursorAutoHideController.Get()) {
      controller->Tick();
      return;
    }
  }
  // Read before SetCursorVisible, which may change the lock. A hidden, unlocked cursor passes true
  // and stays unlocked; passing false would lock it.
  bool unlocked = platform::DeviceFacts::Get().CursorLockState() == platform::CursorLockMode::None;
  SetCursorVisible(IsCursorVisible(), unlocked);
}

// ---- Country --------------------------------------------------------------------------------

std::optional<std::string> CustomPlatformUtils::NormalizeIso2OrNull(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  std::string trimmed = engine::Text::ToUpperInvariant(engine::Text::Trim(*text));
  // Counted in UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but is one unit, so it is
  // refused. " gb " passes as "GB".
  if (engine::Utf16Length(trimmed) != 2) return std::nullopt;
  return trimmed;
}

// Zero is not negative and prints as "0".
std::string CustomPlatformUtils::SafeMcc(int value) { return value < 0 ? "null" : std::to_string(value); }

void CustomPlatformUtils::Recompute() {
  auto& bridge = platform::PlatformBridge::Get();
  // Each source is guarded separately, so a failure in one leaves the others usable.
  std::optional<std::string> network = NormalizeIso2OrNull(Guarded([&] { return bridge.NetworkCountryIso(); }));
  std::optional<std::string> sim = NormalizeIso2OrNull(Guarded([&] { return bridge.SimCountryIso(); }));
  std::optional<std::string> locale = Guarded([&] { return LocaleRoad(bridge); });
  // Tested before normalising, so the region is asked only when the locale road gave none or
  // failed. A locale text of the wrong length, such as "GBR", still stops the search here and
  // becomes none on the next line.
  if (!locale) locale = Guarded([&] { return RuntimeRegion(bridge); });
  locale = NormalizeIso2OrNull(locale);

  // Kept apart from the best effort because it ignores the locale. With no network, SIM "DE" and
  // locale "US", both answers are "DE"; without the SIM this one is none and the best effort is
  // "US".
  State().telephonyIso = network ? network : sim;
  if (network) {
    State().bestEffortIso = *network;
  } else if (sim) {
    State().bestEffortIso = *sim;
  } else if (locale) {
    State().bestEffortIso = *locale;
  } else {
    State().bestEffortIso = ISO_UNKNOWN;
  }
  CountryLog("[Recompute] netIso=" + Safe(network) + " simIso=" + Safe(sim) + " locIso=" + Safe(locale) +
             " -> bestEffort=" + Safe(State().bestEffortIso));
  // Set even when the result is ISO_UNKNOWN, so the sources are not asked again until the state is
  // reset.
  State().countryCheckInitialized = true;
}

std::string CustomPlatformUtils::GetBestEffortIso2() {
  if (!State().countryCheckInitialized) Recompute();
  return State().bestEffortIso;
}

bool CustomPlatformUtils::IsBestEffortCountry(std::string_view iso2) {
  if (!State().countryCheckInitialized) Recompute();
  // The argument gets the same cleaning as the stored code, so " de " matches "DE". A malformed
  // one gives false, and "zz" matches while the country is unknown.
  std::optional<std::string> normalized = NormalizeIso2OrNull(iso2);
  return normalized && *normalized == State().bestEffortIso;
}

std::optional<std::string> CustomPlatformUtils::GetTelephonyIso2() {
  // The flag is tested, not the value, because none is a valid outcome here.
  if (!State().countryCheckInitialized) Recompute();
  return State().telephonyIso;
}

}  // namespace game
