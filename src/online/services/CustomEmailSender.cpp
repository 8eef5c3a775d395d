/*
 * Gathers the pieces of a bug report (logs, saves, a screenshot) into a numbered temporary folder
 * and mails them over SMTP. InitializeSingleton subscribes to the log viewer's error event, which
 * leads to AutomaticBugReport; a player's request comes through SendBugReport, and both start the
 * same coroutine. SendEmail loads the mail settings and hands the message to the SMTP client,
 * which Update polls. SendCompletedCallback ends a send: it informs the player, deletes the report
 * folder and clears the in-progress flag. The shared automaticEmailSend must be set before the
 * coroutine starts, because the completion reads it to decide whether messages are shown.
 */
#include "online/services/CustomEmailSender.h"

#include <cctype>
#include <utility>

#include "characters/CharacterManager.h"
#include "engine/render/Display.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomUtils.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/LogViewer.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/net/SmtpClient.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "records/IPlayerData.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "types/CustomConstants.h"
#include "types/CustomScene.h"
#include "ui/screens/GuiManager.h"

namespace game {
namespace {

// Accepts plain decimal digits from 1 to 65535 and writes `port` only on success. Signs, spaces
// and empty text are refused: "587" gives 587, while "65536" and "+25" give false.
bool ParsePort(const std::string& text, int& port) {
  // Five digits are at most 99999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// Unknown names are ignored, so a settings file may hold other keys. The last branch does its work
// inside its condition: a good port is already stored by ParsePort, and a bad one becomes 0, which
// IsComplete refuses. A mistyped port therefore disables mailing instead of quietly leaving an
// earlier or default port in use.
void Assign(MailSettings& settings, const std::string& name, const std::string& value) {
  if (name == "mail_smtp_server") settings.server = value;
  else if (name == "mail_account") settings.account = value;
  else if (name == "mail_password") settings.password = value;
  else if (name == "mail_recipient") settings.recipient = value;
  else if (name == "mail_ca_file") settings.caFile = value;
  else if (name == "mail_smtp_port" && !ParsePort(value, settings.port)) settings.port = 0;
}

// The names Load looks up in the build settings. Each one needs a matching branch in Assign, or
// its value is dropped without a message.
constexpr const char* kMailSettingNames[] = {"mail_smtp_server", "mail_smtp_port", "mail_account",
                                             "mail_password",    "mail_recipient", "mail_ca_file"};

}  // namespace

// ---- Mail settings ---------------------------------------------------------------------------

MailSettings MailSettings::Parse(const std::string& text) {
  // Reads one "name = value" pair per line; blank lines, lines starting with '#' and lines without
  // '=' are skipped. When a name occurs twice, the later line wins.
  MailSettings settings;
  std::size_t pos = 0;
  // The comparison includes text.size(), so empty text or text ending in a newline gets one last
  // empty line, which is skipped. After the last line pos becomes size + 1 and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = engine::Text::Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // The first '=' splits the line, so a value may contain more of them: "mail_password = a=b"
    // gives the value "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    Assign(settings, engine::Text::Trim(line.substr(0, equals)), engine::Text::Trim(line.substr(equals + 1)));
  }
  return settings;
}

// The CA file is optional and not checked here. The port test catches the 0 that Assign stores for
// an unreadable port.
bool MailSettings::IsComplete() const {
  return !server.empty() && !account.empty() && !password.empty() && !recipient.empty() && port >= 1 &&
         port <= 65535;
}

// Builds the settings in two layers: first the file named by "mail_settings_file", then the
// individual build settings on top. A file that cannot be read is only a warning, since the second
// layer may still supply everything.
std::optional<MailSettings> MailSettings::Load() {
  MailSettings settings;
  if (std::optional<std::string> file = BuildSettings::Get("mail_settings_file"); file && !file->empty()) {
    // Read on the main thread: only a small regular file, never a FIFO or a device that blocks
    // or never ends.
    std::string refusal;
    try {
      if (std::optional<std::string> text = engine::Files::ReadBoundedText(*file, kMaxSettingsFileBytes, &refusal))
        settings = Parse(*text);
      else
        engine::Log::Warning("The mail settings file cannot be read (" + refusal + ")");
    } catch (const std::exception&) {
      engine::Log::Warning("The mail settings file cannot be read");
    }
  }
  // Runs after the file so that a build setting overrides the file's value for the same name. An
  // empty build setting counts as not given and leaves the file's value in place.
  for (const char* name : kMailSettingNames)
    if (std::optional<std::string> value = BuildSettings::Get(name); value && !value->empty())
      Assign(settings, name, *value);
  // Callers get either complete settings or nothing, so SendEmail needs no checks of single
  // fields.
  if (!settings.IsComplete()) return std::nullopt;
  return settings;
}

// ---- Life cycle ------------------------------------------------------------------------------

CustomEmailSender::CustomEmailSender() = default;
CustomEmailSender::~CustomEmailSender() = default;

// Creates the default client on first use, unless InstallSmtpClient has supplied one before.
// Installing null brings the default back on the next call.
platform::ISmtpClient& CustomEmailSender::SmtpClient() {
  if (!smtp_) smtp_ = std::make_unique<platform::SmtpClient>();
  return *smtp_;
}

void CustomEmailSender::InstallSmtpClient(std::unique_ptr<platform::ISmtpClient> client) { smtp_ = std::move(client); }

std::string CustomEmailSender::TemporaryFolder() { return CustomConstants::TEMPORARY_FOLDER_PATH; }

// Failures to create or tidy the temporary folder are only logged, so the sender still starts. The
// folder is created before the leftovers are looked for, because that search lists its content.
void CustomEmailSender::InitializeSingleton() {
  // A reporter that is already set is kept; otherwise the first LogViewer found is used. Without
  // any viewer there is no subscription, and the log methods below return nothing.
  if (!reporter) reporter = engine::Ref<LogViewer>(engine::Runtime::Current().FindFirst<LogViewer>());
  if (LogViewer* viewer = reporter.Get()) {
    errorToken_ = viewer->OnErrorHappened.Add([this](LogViewer* sender) { AutomaticBugReport(sender); }, this);
  }
  try {
    if (!engine::Directories::Exists(TemporaryFolder())) engine::Directories::Create(TemporaryFolder());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Cannot create the temporary folder: ") + e.what());
  }
  // The flag is set before the removal, so a repeated initialization cannot delete the folder of a
  // report that is being mailed at that moment.
  if (!leftoversCleared_) {
    leftoversCleared_ = true;
    RemoveLeftoverReports();
  }
  engine::Log::Info("CustomEmailSender initialized");
}

void CustomEmailSender::RemoveLeftoverReports() {
  // A report still being mailed when the game quit never reached the completion that removes its
  // folder (a deciphered save, logs, a screenshot): no report of this run exists yet, so every
  // report folder found now is such a leftover.
  try {
    for (const std::string& folder : engine::Directories::GetDirectories(TemporaryFolder())) {
      // rfind with position 0 is a prefix test: "report_3" is removed, "old_report_3" stays. The
      // prefix must match the one CreateReportFolder uses.
      if (engine::Paths::GetFileName(folder).rfind("report_", 0) != 0) continue;
      engine::Directories::Delete(folder);
      engine::Log::Info("Removed the leftovers of an unfinished report: " + engine::Paths::GetFileName(folder));
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Cannot remove the leftovers of unfinished reports: ") + e.what());
  }
}

void CustomEmailSender::Update() {
  // Looks at smtp_ directly rather than through SmtpClient(), so polling each frame does not
  // create a client before the first mail needs one.
  if (smtp_) smtp_->DeliverCompleted();
}

void CustomEmailSender::RemoveOldRecords() {
  if (LogViewer* viewer = reporter.Get()) viewer->RemoveOldRecords();
}

// ---- Entry points ----------------------------------------------------------------------------

void CustomEmailSender::SendBugReport(const std::string& feedbackText, bool sendGameSaves,
                                      const std::string& contactEmail) {
  // Completion messages are wanted for a report the player asked for, so the flag is cleared
  // before the coroutine can reach a completion.
  automaticEmailSend = false;
  platform::Scheduler::Run(SendBugReportCoroutine(false, feedbackText, sendGameSaves, contactEmail, false));
}

void CustomEmailSender::SendBugReport(bool automatic, const std::string& feedbackText, bool sendGameSaves,
                                      const std::string& contactEmail) {
  // Cleared even when `automatic` is true: reports started through this overload still show their
  // result to the player. Only AutomaticBugReport sets the flag.
  automaticEmailSend = false;
  platform::Scheduler::Run(SendBugReportCoroutine(automatic, feedbackText, sendGameSaves, contactEmail, false));
}

// Handles the viewer's error event. The checks run from the message itself to the limits and the
// repeat test, and a refused error changes neither the counter nor the remembered message.
void CustomEmailSender::AutomaticBugReport(LogViewer* sender) {
  LogViewer* viewer = sender ? sender : reporter.Get();
  const std::optional<std::string> message = viewer ? viewer->GetLastErrorMessage() : std::nullopt;
  if (engine::Text::IsNullOrWhiteSpace(message)) {
    engine::Log::Warning("Skipped automatic bug report because no error log is available.");
    return;
  }
  // Just the last reported message is remembered. The errors A, A, B give two reports, while A, B,
  // A give three if the limit allows.
  if (IsIgnoredRenderTargetSizeError(message) || !CanAutomaticSendBugReport() || message == autoLastErrorMessageText)
    return;
  // Message, flag and counter are updated before the coroutine starts, so the same error raised
  // again while the report is being built does not start a second one. The counter therefore
  // counts reports started, not mails delivered.
  autoLastErrorMessageText = message;
  engine::Log::Info("Sending automatic bug report.");
  automaticEmailSend = true;
  ++automaticBugReportCounter;
  platform::Scheduler::Run(SendBugReportCoroutine(true, {}, true, std::nullopt, true));
}

// The device, limit and desktop checks apply to everyone. The developer account skips just the
// last two conditions, the remote switch and the latest-version test.
bool CustomEmailSender::CanAutomaticSendBugReport() {
  if (ApplicationManager::State().isPreLaunchReportDevice) return false;
  // Equivalent to counter >= limit: with a limit of 3, the counter values 0, 1 and 2 pass and the
  // fourth report is refused.
  if (automaticBugReportCounter > AUTOMATIC_BUG_REPORT_LIMIT - 1) return false;
  if (disableAutomaticErrorForDesktop) {
    const platform::IDeviceFacts& device = platform::DeviceFacts::Get();
    // The name test also catches a machine whose reported type is not Desktop but whose name
    // contains "DESKTOP"; the comparison is case-sensitive.
    if (device.GetDeviceType() == platform::DeviceType::Desktop ||
        device.DeviceName().find("DESKTOP") != std::string::npos)
      return false;
  }
  // Refreshes currentUserId for the comparison below, since the signed-in user may have changed
  // since the last check.
  LoadCurrentUserName();
  if (currentUserId == BuildSettings::GetOr(DEVELOPER_ACCOUNT_SETTING, DEFAULT_DEVELOPER_ACCOUNT)) return true;
  RemoteConfigManager* config = RemoteConfigManager::InstanceIfSet();
  // Without remote configuration the answer is no: automatic mails need an explicit permission.
  if (!config || !config->GetAutosendBugreport()) return false;
  return CustomUtils::IsLatestVersion();
}

// ---- Filters ---------------------------------------------------------------------------------

bool CustomEmailSender::ContainsForbiddenErrors(const std::optional<std::string>& message) const {
  // True means the message is known and harmless, not that it is severe. The list is matched
  // case-sensitively, while the two helpers at the end ignore case. A missing message is not
  // filtered.
  if (!message) return false;
  static constexpr const char* kHarmless[] = {
      "404 Not Found",
      "when doing repaint",
      "[EGL] Unable to acquire context",
      "[EGL] Failed to create window surface",
      "Curl error",
      "HandleUserCancelledPurchaseFailure",
      "engine.ui.InputField.ClampCaretToDrawnText",
      "Screen position out of view frustum",
      "[Authentication]: Token has expired"};
  for (const char* text : kHarmless)
    if (message->find(text) != std::string::npos) return true;
  return IsIgnoredRenderTargetSizeError(message) || IsIgnoredAdMobBatchPostNetworkError(message);
}

// Needs no instance state, so AutomaticBugReport can apply it on its own before the costlier
// checks. Missing or empty text gives false.
bool CustomEmailSender::IsIgnoredRenderTargetSizeError(const std::optional<std::string>& message) {
  if (!message || message->empty()) return false;
  return LogViewer::ContainsIgnoringCase(*message, "RenderTexture.Create failed: requested size is too large") ||
         LogViewer::ContainsIgnoringCase(*message, "Texture has out of range width / height");
}

// Three things must come together: the batch error, one of the listed connection causes, and the
// ad library's request frame. "Error sending batch: Cannot resolve destination host" without that
// frame is not ignored, so the game's own network errors still show up.
bool CustomEmailSender::IsIgnoredAdMobBatchPostNetworkError(const std::optional<std::string>& message) {
  if (!message || message->empty()) return false;
  if (!LogViewer::ContainsIgnoringCase(*message, "Error sending batch:")) return false;
  const bool network = LogViewer::ContainsIgnoringCase(*message, "Cannot connect to destination host") ||
                       LogViewer::ContainsIgnoringCase(*message, "Cannot resolve destination host") ||
                       LogViewer::ContainsIgnoringCase(*message, "Unable to complete SSL connection");
  return network && LogViewer::ContainsIgnoringCase(*message, LogViewer::ADMOB_POST_REQUEST_FRAME);
}

// ---- Small shared operations -----------------------------------------------------------------

void CustomEmailSender::LoadCurrentUserName() {
  // Reset first, so a lookup that throws leaves the uninitialized marker instead of the name from
  // an earlier call.
  currentUserId = UNINITIALIZED_USER;
  try {
    currentUserId = platform::MobileServices::Get().UserName();
  } catch (const std::exception&) {
    currentUserId = UNINITIALIZED_USER;
  }
}

// Normalizes the separators, cuts the path down to its file name and lets GameSave take the
// character name from that. Without an underscore in the file name there is no result.
std::optional<std::string> CustomEmailSender::GetCharacterNameFromSavePath(
    const std::optional<std::string>& backupSavePath) {
  if (!backupSavePath || backupSavePath->find('_') == std::string::npos) return std::nullopt;
  std::string path = *backupSavePath;
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The first underscore test covers the whole path and is just a quick way out. This one is
  // needed because a folder may contain the underscore: "my_saves/auto.sav" passes the first and
  // stops here.
  if (name.find('_') == std::string::npos) return std::nullopt;
  return GameSave::GetCharacterName(name);
}

// Replaces each "{0}" with the current millisecond and the file counter: at millisecond 42 with
// counter 3, "log_{0}.txt" becomes "log_42_3.txt". A pattern without the placeholder is returned
// unchanged. The counter is read but not advanced here.
std::string CustomEmailSender::TemporaryFileName(const std::string& pattern) const {
  const std::string stamp = std::to_string(engine::DateTime::UtcNow().Millisecond()) + "_" + std::to_string(fileNameCounter);
  std::string name = pattern;
  // The search resumes behind the inserted stamp, so replaced text is not scanned again.
  for (std::size_t at = name.find("{0}"); at != std::string::npos; at = name.find("{0}", at + stamp.size()))
    name.replace(at, 3, stamp);
  return name;
}

std::string CustomEmailSender::WriteToTemporaryFile(const std::string& fileName, const std::string& content) {
  return WriteToTemporaryFile(TemporaryFolder(), fileName, content);
}

std::string CustomEmailSender::WriteToTemporaryFile(const std::string& fileName,
                                                    const std::vector<std::uint8_t>& content) {
  return WriteToTemporaryFile(TemporaryFolder(), fileName, content);
}

// Returns the path with the placeholder filled in; callers must attach that path, since calling
// TemporaryFileName again may give another name. Errors are not caught here but in the methods
// that collect the files.
std::string CustomEmailSender::WriteToTemporaryFile(const std::string& folder, const std::string& fileName,
                                                    const std::string& content) {
  const std::string path = engine::Paths::Combine(folder, TemporaryFileName(fileName));
  engine::Files::WriteAllText(path, content, /*byteOrderMark=*/true);
  return path;
}

// Bytes are written exactly as given, whereas the text version asks for a byte order mark.
std::string CustomEmailSender::WriteToTemporaryFile(const std::string& folder, const std::string& fileName,
                                                    const std::vector<std::uint8_t>& content) {
  const std::string path = engine::Paths::Combine(folder, TemporaryFileName(fileName));
  engine::Files::WriteAllBytes(path, content);
  return path;
}

// Clears the whole temporary folder, including the folders of reports still being mailed. The
// overload that takes a folder touches a single report.
void CustomEmailSender::ClearTempDir() {
  engine::Log::Info("Clearing temporary directory.");
  try {
    CustomUtils::ClearDirectory(TemporaryFolder());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ClearTempDir failed: ") + e.what());
  }
}

// Called at the end of each send. A folder that no longer exists is fine, and a failed deletion is
// only logged; its prefix lets RemoveLeftoverReports find it on the next start.
void CustomEmailSender::ClearTempDir(const std::string& reportFolder) {
  engine::Log::Info("Clearing temporary directory.");
  try {
    if (engine::Directories::Exists(reportFolder)) engine::Directories::Delete(reportFolder);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ClearTempDir failed: ") + e.what());
  }
}

// Gives each report a folder of its own, so finishing one does not delete the attachments of
// another. The number is raised first: a counter at 4 gives "report_5". ClearDirectory also
// empties a folder of that name left from before. The path is returned even after a failure.
std::string CustomEmailSender::CreateReportFolder() {
  const std::string folder =
      engine::Paths::Combine(TemporaryFolder(), "report_" + std::to_string(++reportFolderCounter_));
  try {
    CustomUtils::ClearDirectory(folder);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Cannot create the report folder: ") + e.what());
  }
  return folder;
}

// ---- Sending ---------------------------------------------------------------------------------

std::string CustomEmailSender::DeviceModelForSubject() {
  const platform::IDeviceFacts& device = platform::DeviceFacts::Get();
  return device.GetDeviceType() == platform::DeviceType::Desktop ? std::string("Desktop") : device.DeviceModel();
}

// Extends the subject with version, device name and model, as in "Bug v1.2 - Pad - Desktop". The
// attachments are passed as paths, so the report folder has to stay until the completion arrives.
void CustomEmailSender::SendEmail(const std::string& subject, const std::string& body,
                                  const std::vector<std::string>& attachmentPaths, const std::string& reportFolder) {
  const std::string fullSubject = subject + " v" + ApplicationVersion() + " - " +
                                  platform::DeviceFacts::Get().DeviceName() + " - " + DeviceModelForSubject();
  const std::optional<MailSettings> settings = MailSettings::Load();
  if (!settings) {
    // The mail cannot even be prepared: it completes at once, as a failed send does.
    SendCompletedCallback({std::string("the mail settings are missing"), true}, reportFolder);
    return;
  }
  platform::SmtpServer server;
  server.host = settings->server;
  server.port = settings->port;
  server.account = settings->account;
  server.password = settings->password;
  server.caFile = settings->caFile;
  platform::MailMessage message{settings->recipient, fullSubject, body, attachmentPaths};
  // The completion may arrive after this component is gone, so it holds a Ref and checks it rather
  // than keeping a plain pointer. The folder name is captured by value because the caller's string
  // may no longer exist by then. If the sender is gone, the folder waits for the next start's
  // cleanup.
  engine::Ref<CustomEmailSender> self(this);
  SmtpClient().SendAsync(server, message, [self, reportFolder](const platform::MailCompletion& e) {
    if (CustomEmailSender* sender = self.Get()) sender->SendCompletedCallback(e, reportFolder);
  });
}

// The common end of failed, cancelled and successful sends, also called directly by SendEmail when
// the settings are missing. Messages appear just for non-automatic sends and when a GuiManager
// exists.
void CustomEmailSender::SendCompletedCallback(const platform::MailCompletion& e, const std::string& reportFolder) {
  try {
    GuiManager* gui = GuiManager::InstanceIfSet();
    if (e.cancelled || e.error) {
      lastManualSendFailed = true;
      engine::Log::Warning("Email not sent: " + e.error.value_or("cancelled"));
      if (!automaticEmailSend && gui) {
        gui->ShowImportantMessage("main__menu__bugreport_sent__failure", GuiManager::Duration::NORMAL,
                                  GuiManager::Priority::NORMAL);
        gui->ShowImportantMessage("main__menu__bugreport_sent__failure_check_internet", GuiManager::Duration::NORMAL,
                                  GuiManager::Priority::NORMAL);
      }
    } else {
      lastManualSendFailed = false;
      engine::Log::Info("Email successfully sent.");
      if (!automaticEmailSend && gui)
        gui->ShowImportantMessage("main__menu__bugreport_sent__success", GuiManager::Duration::NORMAL,
                                  GuiManager::Priority::NORMAL);
    }
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("SendCompletedCallback: ") + error.what());
  }
  // Placed after the try block so that an exception from the messages cannot skip it. The files go
  // first and the in-progress flag is cleared last, so the flag covers the cleanup too.
  ClearTempDir(reportFolder);
  emailSendingInProgress = false;
}

// ---- Log and snapshot files ------------------------------------------------------------------

std::string CustomEmailSender::GetErrorLogsWithStackTrace() const {
  // The text starts with a newline so it can be appended to other text; without a viewer it is
  // empty.
  const LogViewer* viewer = reporter.Get();
  if (!viewer) return {};
  return "\n[ERROR_LOG] Count " + std::to_string(viewer->numOfCollapsedLogsError) + "\n" + viewer->GetErrorLogsString();
}

// Writes the last encrypted save content, still encrypted, to the report folder. No result means
// nothing to attach: no game data, blank content or a failed write. An error is only logged, so it
// does not stop the rest of the report.
std::optional<std::string> CustomEmailSender::GetPreviousEncryptedJson(const std::string& folder) {
  try {
    if (!GameData::IsInstanceSet()) return std::nullopt;
    const std::string& content = GameData::Instance().lastSaveEncryptedContent.str();
    if (engine::Text::IsNullOrWhiteSpace(content)) return std::nullopt;
    return WriteToTemporaryFile(folder, std::string(CustomConstants::SAVE_PREVIOUS_ENCRYPTED_FILE_NAME), content);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetPreviousEncryptedJson: ") + e.what());
    return std::nullopt;
  }
}

// Returns the path of the written log, or nothing when there is no viewer, the log is blank or
// writing fails. LOG_RECORDS_IN_REPORT is passed as the limit of records, and `autoSend` goes on
// to the viewer.
std::optional<std::string> CustomEmailSender::GetFullLog(const std::string& folder, bool autoSend) {
  try {
    const LogViewer* viewer = reporter.Get();
    const std::string text = viewer ? viewer->GetFullLogsString(LOG_RECORDS_IN_REPORT, autoSend) : std::string();
    if (engine::Text::IsNullOrWhiteSpace(text)) return std::nullopt;
    return WriteToTemporaryFile(folder, std::string(CustomConstants::FULL_LOGS_FILE_NAME), text);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetFullLog: ") + e.what());
    return std::nullopt;
  }
}

std::optional<std::string> CustomEmailSender::GetCollapsedLog(const std::string& folder) {
  try {
    const LogViewer* viewer = reporter.Get();
    const std::string text = viewer ? viewer->GetCollapsedLogsString(LOG_RECORDS_IN_REPORT) : std::string();
    if (engine::Text::IsNullOrWhiteSpace(text)) return std::nullopt;
    return WriteToTemporaryFile(folder, std::string(CustomConstants::COLLAPSED_LOGS_FILE_NAME), text);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("GetCollapsedLog: ") + e.what());
    return std::nullopt;
  }
}

// Appends to `attachments` and keeps what is already there. With onlyCurrentPlayerSave, one call
// adds at most one file, the first whose name yields characterName; otherwise it adds every file
// found. Listing errors are not caught here, so they reach the caller.
void CustomEmailSender::AddPlayerSaveToAttachments(const std::string& saveFolderPath, bool onlyCurrentPlayerSave,
                                                   const std::string& characterName,
                                                   std::vector<std::string>& attachments, bool backup) {
  // The game keeps each character's backups in a folder of its own inside the backup folder.
  std::vector<std::string> paths = engine::Directories::GetFiles(saveFolderPath, "*");
  // Goes exactly one level down. Files lying directly in the folder come first in the list, so
  // they win over those in subfolders when a single match is wanted.
  if (backup)
    for (const std::string& sub : engine::Directories::GetDirectories(saveFolderPath))
      for (const std::string& file : engine::Directories::GetFiles(sub, "*")) paths.push_back(file);
  for (const std::string& path : paths) {
    engine::Log::Info("SAVE CHECK: " + path + " backup: " + (backup ? "True" : "False"));
    const std::optional<std::string> name = GetCharacterNameFromSavePath(path);
    engine::Log::Info("Checking save char name: " + name.value_or(""));
    if (onlyCurrentPlayerSave) {
      // An empty characterName matches nothing, so an unknown player does not get some other
      // character's save attached.
      if (!characterName.empty() && name && *name == characterName && engine::Files::Exists(path)) {
        engine::Log::Info("Adding player attachment: " + path);
        attachments.push_back(path);
        return;
      }
    } else if (engine::Files::Exists(path)) {
      engine::Log::Info("Adding attachment2: " + path);
      attachments.push_back(path);
    }
  }
}

// ---- Screenshot ------------------------------------------------------------------------------

bool CustomEmailSender::IsValidScreenshotSize(int width, int height) {
  // Both sides must fit the device's texture limit: with 4096, a 3840x2160 screen passes and
  // 5120x1440 does not. The limit is taken as at least 1, even if the device reports 0 or less.
  const int largest = std::max(engine::DeviceInfo::Current().maxTextureSize, 1);
  return width >= 1 && height >= 1 && width <= largest && height <= largest;
}

// The flag is cleared before the routine starts, so once it is true again it belongs to this
// capture. screenshotPath is settled just then; before that it may still hold an earlier picture's
// path.
void CustomEmailSender::TakeScreenshot(const std::string& folder) {
  screenshotFinished = false;
  StartRoutine(CaptureScreenshotCoroutine(folder));
}

// Reads, encodes and writes the picture in separate frames to spread the cost. `folder` is taken
// by value because the coroutine goes on after the caller has returned, when a reference could
// dangle. Each failure resets screenshotPath, so an old picture is not taken for the new one.
engine::Routine CustomEmailSender::CaptureScreenshotCoroutine(std::string folder) {
  // Sets screenshotFinished on every way out, early returns included; otherwise code waiting for
  // the flag would wait forever. As the first local it is destroyed last, after screenshotPath has
  // its final value.
  struct Finish {
    CustomEmailSender* self;
    ~Finish() { self->screenshotFinished = true; }
  } finish{this};
  co_await engine::NextFrame{};  // the frame's end: its picture is complete
  // The size is read after the wait, so it is that of the frame being captured, even if the screen
  // was resized in between.
  const engine::Screen& screen = engine::Screen::Current();
  const int width = screen.width, height = screen.height;
  if (!IsValidScreenshotSize(width, height)) {
    engine::Log::Warning("CaptureScreenshotCoroutine skipped screenshot because screen size is invalid: " +
                         std::to_string(width) + "x" + std::to_string(height) + " (maxTextureSize: " +
                         std::to_string(engine::DeviceInfo::Current().maxTextureSize) +
                         ", device: " + platform::DeviceFacts::Get().DeviceModel() + ")");
    screenshotPath.reset();
    co_return;
  }
  engine::RawImage image;
  try {
    image = engine::ScreenCapture::Current().ReadPixels(0, 0, width, height);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CaptureScreenshotCoroutine failed to read pixels: ") + e.what());
    screenshotPath.reset();
    co_return;
  }
  co_await engine::NextFrame{};
  std::vector<std::uint8_t> imageBytes;
  try {
    imageBytes = engine::EncodeToJPG(image);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CaptureScreenshotCoroutine failed to encode: ") + e.what());
    screenshotPath.reset();
    co_return;
  }
  // Releases the raw pixels now; as a local of the coroutine they would otherwise stay in memory
  // through the next wait and the write.
  image = {};
  co_await engine::NextFrame{};
  try {
    screenshotPath =
        WriteToTemporaryFile(folder, std::string(CustomConstants::BUG_SCREENSHOT_FILE_NAME), imageBytes);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CaptureScreenshotCoroutine failed to write: ") + e.what());
    screenshotPath.reset();
  }
}

}  // namespace game
