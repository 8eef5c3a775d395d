// The menu's notices: the developers' message, the new-version offer, the link button with its
// internet-required notice, the cloud-restore button, the failed-load notices and the object that
// survives scene loads.
#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "engine/services/Utf.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/MobileServices.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/MenuNotices.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"

namespace game {

namespace {

bool PreLaunchDevice() { return ApplicationManager::State().isPreLaunchReportDevice; }

// A failing online test counts as offline.
bool OnlineOrFalse(const char* logPrefix) {
  bool online = false;
  try {
    online = CustomUtils::IsOnline();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  }
  engine::Log::Info(std::string(logPrefix) + (online ? "True" : "False"));
  return online;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `at`; -1 when there are fewer.
long ReadHex(const std::string& text, std::size_t at, int digits) {
  if (at + static_cast<std::size_t>(digits) > text.size()) return -1;
  long value = 0;
  for (int i = 0; i < digits; ++i) {
    const int v = HexValue(text[at + static_cast<std::size_t>(i)]);
    if (v < 0) return -1;
    // Moves the earlier digits up one place: "3F" goes 3, then 3 * 16 + 15 = 63. The result is
    // never negative, so -1 stays free to mean failure.
    value = value * 16 + v;
  }
  return value;
}

}  // namespace

// ---- Remote text escapes ----

std::optional<std::string> UnescapeRemoteText(const std::string& text) {
  // One pass over the text. Whenever a branch continues, `i` rests on the last character it used,
  // and the loop's own ++i steps to the next. A `continue` inside the switch goes on with this
  // loop, so only a character that names none of the cases reaches the code under the switch.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none, and
    // the whole text is rejected.
    if (++i >= text.size()) return std::nullopt;
    const char e = text[i];
    switch (e) {
      case 'n': out += '\n'; continue;
      case 'r': out += '\r'; continue;
      case 't': out += '\t'; continue;
      case 'f': out += '\f'; continue;
      case 'v': out += '\v'; continue;
      case 'a': out += '\a'; continue;
      case 'b': out += '\b'; continue;
      case 'e': out += '\x1b'; continue;
      case 'x':
      case 'u': {
        const int digits = e == 'x' ? 2 : 4;
        const long value = ReadHex(text, i + 1, digits);
        if (value < 0) return std::nullopt;
        // A lone surrogate has no UTF-8 form.
        engine::AppendUtf8(out, value >= 0xD800 && value <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(value));
        // After a 'u' at `i`, the digits sit at i + 1 to i + 4, so adding 4 lands on the last of
        // them.
        i += static_cast<std::size_t>(digits);
        continue;
      }
      case 'c': {
        if (i + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) return std::nullopt;
        // Keeps the low five bits, so case makes no difference: 'A' (0x41) and 'a' (0x61) both
        // give 1.
        out += static_cast<char>(text[++i] & 0x1F);
        continue;
      }
      default: break;
    }
    if (e >= '0' && e <= '7') {
      // Octal takes up to three digits, the first being `e` itself, where `i` still stands. The
      // digits 101 give 1, 8, then 65, which is 'A'.
      int value = 0;
      int n = 0;
      while (n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
        value = value * 8 + (text[i] - '0');
        ++i;
        ++n;
      }
      // The scan stopped one past the last digit; stepping back keeps the loop's ++i from skipping
      // a character.
      --i;
      // Three digits can reach 511 (777 in octal); the mask keeps the low eight bits, here 255.
      engine::AppendUtf8(out, static_cast<char32_t>(value & 0xFF));
      continue;
    }
    // A letter, digit or underscore that names no escape is an error; anything else stands for itself.
    if (std::isalnum(static_cast<unsigned char>(e)) || e == '_') return std::nullopt;
    out += e;
  }
  return out;
}

std::string UnescapeRemoteTextOrKeep(const std::string& text) {
  // Rejection covers the whole text: with one bad escape none of the others is resolved either,
  // and the raw backslashes stay.
  if (std::optional<std::string> resolved = UnescapeRemoteText(text)) return *resolved;
  engine::Log::Warning("Remote text has a malformed escape; it is shown as it came.");
  return text;
}

// ---- Developers' message ----

void DeveloperInfoDialog::ShowDialogIfRequired() {
  engine::Log::Info("ShowDialogIfRequired: DeveloperInfoDialog");
  ++showRequests;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // A refusal here leaves the dialog as it was, whereas a blank message further down hides it.
  if (!CustomUtils::IsOnline() || !remote || !remote->CheckShowDeveloperInfoDialog()) return;
  const std::string title = TomeLocalization::GetTranslationText("main_menu__developer_info_title");
  for (const engine::Ref<engine::ui::Text>* header : {&headerOuterOutline, &headerInnerShadow, &headerGradient})
    if (engine::ui::Text* t = header->Get()) t->text = title;
  const std::optional<std::string> message = remote->GetDevloperInfo();
  if (!message || engine::Text::IsNullOrWhiteSpace(*message)) {
    sceneObject().SetActive(false);
    return;
  }
  if (description) description->text = UnescapeRemoteTextOrKeep(*message);
  sceneObject().SetActive(true);
}

// Looks the message up again when the language differs from the last one seen. While
// `lastLanguage` holds nothing the test cannot match, so that update does the work too; on other
// frames the cost is one string comparison. A missing or blank message leaves the present text in
// place.
void DeveloperInfoDialog::Update() {
  const std::string& language = TomeLocalization::CurrentLanguage();
  if (lastLanguage && *lastLanguage == language) return;
  if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) {
    const std::optional<std::string> message = remote->GetDevloperInfo();
    if (message && !engine::Text::IsNullOrWhiteSpace(*message) && description)
      description->text = UnescapeRemoteTextOrKeep(*message);
  }
  lastLanguage = language;
}

// ---- New version ----

void NewUpdateAvailableDialog::Start() {
  // Hides the dialog when it has no link to offer. ShowDialogIfRequired therefore writes `url`
  // before it activates the object; otherwise a Start that follows the activation would undo it.
  sceneObject().SetActive(openBrowserScript && !openBrowserScript->url.empty());
}

void NewUpdateAvailableDialog::ShowDialogIfRequired() {
  engine::Log::Info("ShowDialogIfRequired: NewUpdateAvailableDialog");
  ++showRequests;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (!CustomUtils::IsOnline() || !remote || !remote->CheckShowAppUpdateRequiredDialog()) return;
  const std::optional<std::string> link = remote->GetAppDownloadLink();
  // A missing link and an empty one become the same here, so one test covers both.
  downloadLink = link.value_or("");
  if (downloadLink.empty()) {
    sceneObject().SetActive(false);
    return;
  }
  if (versionText) versionText->text = remote->GetAppVersionDesc();
  if (OpenBrowserScript* browser = openBrowserScript.Get()) browser->url = downloadLink;
  sceneObject().SetActive(true);
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) {
    if (button) navigation->UpdateNavigationAndVisibleElements(button.Get(), false);
    navigation->ScheduleUpdateAllNavigationNextFrame();
  }
}

void NewUpdateAvailableDialog::ClickDownloadLink() {
  // `linkOpened_` is set on the first accepted press and not cleared here, so later presses on
  // this dialog do nothing, even when it is shown again.
  if (linkOpened_ || PreLaunchDevice()) return;
  linkOpened_ = true;
  if (OpenBrowserScript* browser = openBrowserScript.Get()) browser->OpenUrl();
}

// ---- Links and the internet-required notice ----

void HideLater(engine::SceneObject& object, float seconds) {
  const engine::Ref<engine::SceneObject> target(&object);
  // The lambda captures nothing and takes its values as parameters: parameters are copied into the
  // coroutine's frame, while captures would stay in the lambda object, which is gone once
  // HideLater returns and the routine is still waiting.
  const auto hide = [](engine::Ref<engine::SceneObject> o, float s) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(s);
    if (engine::SceneObject* alive = o.Get()) alive->SetActive(false);
  };
  platform::Scheduler::Run(hide(target, seconds), platform::Segment::SlowUpdate);
}

void OpenBrowserScript::Start() {
  if (PreLaunchDevice()) sceneObject().SetActive(false);
}

void OpenBrowserScript::OpenUrl() {
  if (PreLaunchDevice()) return;
  engine::Log::Info("Open URL: " + url);
  openedUrls.push_back(url);
}

bool OpenBrowserScript::OpenUrlIfOnline() {
  if (PreLaunchDevice()) return false;
  if (OnlineOrFalse("Internet isOnline: ")) {
    engine::Log::Info("OpenUrlIfOnline: online");
    OpenUrl();
    return true;
  }
  engine::Log::Info("OpenUrlIfOnline: offline");
  // A notice already up is left alone, so repeated presses do not queue further hides for it.
  if (engine::SceneObject* notice = internetRequiredDialog.Get(); notice && !notice->activeSelf()) {
    notice->SetActive(true);
    HideLater(*notice, NOTICE_SECONDS);
  }
  return false;
}

void OpenBrowserScript::HideInternetRequiredDialog() { CustomUtils::Deactivate(internetRequiredDialog.Get()); }

void InternetRequiredScript::ShowDialog() {
  if (OnlineOrFalse("AdMob isOnline: ")) return;
  sceneObject().SetActive(true);
  HideLater(sceneObject(), OpenBrowserScript::NOTICE_SECONDS);
}

void InternetRequiredScript::HideDialog() { sceneObject().SetActive(false); }

// ---- Cloud restore button ----

void UICloudRecoveryButton::Start() {
  CustomUtils::Deactivate(cloudRecoveryButton.Get());
  StartRoutine(Watch());
}

engine::Routine UICloudRecoveryButton::Watch() {
  for (;;) {
    // Looked up on every pass, since the cloud manager may come or go while the menu is open;
    // without one the button counts as not visible.
    const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    const platform::IMobileServices& services = platform::MobileServices::Get();
    const bool visible = cloud && cloud->showRecoverSavesButton && services.IsInitialized() &&
                         services.IsSignedIn() && !GamePrefs::HasKey(GamePrefKey::CLOUD_SAVES_ALREADY_RESTORED);
    // On Android the button is offered only where the game runs from its expansion file; every
    // other build has none, and offers it whenever the cloud holds a restore.
    if (!CustomPlatformUtils::IsAndroid() || engine::Text::Contains(engine::Paths::DataPath(), "obb"))
      CustomUtils::SetActive(cloudRecoveryButton.Get(), visible);
    // The wait hands control back between checks; without it the endless loop would never yield.
    // Being real time, it does not depend on the speed of game time.
    co_await engine::WaitForSecondsRealtime(CHECK_SECONDS);
  }
}

// ---- Failed loads ----

void UILoadSaveFailedDialog::Start() {
  if (!GameData::IsInstanceSet()) return;
  GameData& data = GameData::Instance();
  // Each flag is cleared as its notice goes up, so the next scene start does not repeat it. The
  // two are independent, and both notices can show at once.
  if (data.showLoadingFailed) {
    CustomUtils::Activate(loadingFailedDialog.Get());
    data.showLoadingFailed = false;
  }
  if (data.showLoadingFailedHardcoreChar) {
    CustomUtils::Activate(loadingFailedHardcoreCharacterDialog.Get());
    data.showLoadingFailedHardcoreChar = false;
  }
}

// ---- Surviving object ----

namespace {
// Held by the current runtime instead of a static variable, so another runtime starts with no
// survivor.
struct SurvivorState {
  engine::Ref<SingletonScript> instance;
};
SurvivorState& Survivor() { return engine::Runtime::Current().Service<SurvivorState>(); }
}  // namespace

SingletonScript* SingletonScript::Instance() { return Survivor().instance.Get(); }

void SingletonScript::Awake() {
  // The first object to wake stays; one that wakes later, for instance when its scene loads again,
  // destroys itself and leaves the survivor registered.
  if (SingletonScript* live = Instance(); live && live != this) {
    engine::Runtime::Current().Destroy(&sceneObject());
    return;
  }
  Survivor().instance = this;
  engine::Runtime::Current().KeepAliveAcrossLoads(sceneObject());
}

void SingletonScript::Update() {
  const std::string active = engine::Runtime::Current().GetActiveScene().name();
  for (const std::string& scene : destroyScriptInScenes)
    if (scene == active) {
      engine::Runtime::Current().Destroy(&sceneObject());
      // Stops at the first match, so a scene listed twice does not destroy the object twice.
      return;
    }
}

void SingletonScript::OnDestroy() {
  // Duplicates turned away in Awake are destroyed too; without this test their end would clear the
  // reference to the instance still living.
  if (Survivor().instance.Get() == this) Survivor().instance = nullptr;
}

}  // namespace game
