#pragma once
// Bug reports and feedback by e-mail: automatic reports started by a logged error, manual ones from
// the feedback dialog, and the report of a save that cannot be loaded. One routine builds every
// report frame by frame on the scheduler (error logs, newest save, system information, control
// settings, save facts, totals, save snapshots, log files, a screenshot) and hands it to the SMTP
// client, which sends it in the background over a validated TLS connection.
//
// The mail server, account, password and recipient are never part of the build: they come from
// the environment or from a settings file the user names (MailSettings), and are never logged.
// Without them a report is not sent and its files are removed as after a failed send.
//
// Each report writes its files into a folder of its own under the temporary folder, and only that
// report's end removes it: a report that starts while another one is being sent keeps its save
// snapshots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/Singleton.h"
#include "types/ControlScheme.h"

namespace platform {
class ISmtpClient;
struct MailCompletion;
}  // namespace platform

namespace game {

class LogViewer;
class GameSave;

// Where the mail goes and how it gets there. Read from the settings mail_smtp_server,
// mail_smtp_port (587 when unset), mail_account, mail_password, mail_recipient and mail_ca_file
// (authorities to trust instead of the system's), each from the environment as DUNGEON_<NAME>;
// or from the file that the setting mail_settings_file names, "name = value" lines with the same
// names ('#' starts a comment line). The environment wins over the file.
struct MailSettings {
  // A settings file holds a few lines; a larger one is not read.
  static constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

  std::string server;
  int port = 587;
  std::string account;
  std::string password;
  std::string recipient;
  std::string caFile;

  // None unless server, account, password and recipient are all set and the port is 1 to 65535.
  static std::optional<MailSettings> Load();
  // The values of a settings file; unknown names and malformed lines are skipped. Never logs.
  static MailSettings Parse(const std::string& text);
  bool IsComplete() const;
};

class CustomEmailSender : public Singleton<CustomEmailSender> {
 public:
  static constexpr int SMTP_PORT = 587;
  static constexpr int AUTOMATIC_BUG_REPORT_LIMIT = 3;
  static constexpr const char* SUBJECT_APPNAME = "QF ";
  static constexpr const char* SUBJECT_BUGREPORT_AUTO = "A[BUGREPORT] ";
  static constexpr const char* SUBJECT_BUGREPORT_MANUAL = "M[BUGREPORT]- ";
  static constexpr const char* SUBJECT_FEEDBACK_MANUAL = "[FEEDBACK]- ";
  static constexpr const char* UNINITIALIZED_USER = "Uninitialized";
  // The developer account's game-services user name: a setting, this value when unset.
  static constexpr const char* DEVELOPER_ACCOUNT_SETTING = "bug_report_developer_account";
  static constexpr const char* DEFAULT_DEVELOPER_ACCOUNT = "3Tyrel";
  static constexpr int LOG_RECORDS_IN_REPORT = 2000;
  static constexpr int MAX_WAIT_FRAMES = 100000000;

  // ---- State (main thread) ----
  bool disableAutomaticErrorForDesktop = true;
  bool lastManualSendFailed = false;
  std::int32_t fileNameCounter = 0;
  std::int32_t automaticBugReportCounter = 0;
  std::string currentUserId;
  engine::Ref<LogViewer> reporter;
  std::optional<std::string> screenshotPath;
  bool screenshotFinished = true;
  bool automaticEmailSend = false;
  bool limitAutomaticSendingToMeOnly = false;
  bool emailSendingInProgress = false;
  std::optional<std::string> autoLastErrorMessageText;

  CustomEmailSender();
  ~CustomEmailSender() override;

  // The SMTP client the sender uses (libcurl's unless a test installs another).
  platform::ISmtpClient& SmtpClient();
  void InstallSmtpClient(std::unique_ptr<platform::ISmtpClient> client);

  // ---- Entry points ----
  void SendBugReport(const std::string& feedbackText, bool sendGameSaves, const std::string& contactEmail);
  void SendBugReport(bool automatic, const std::string& feedbackText, bool sendGameSaves,
                     const std::string& contactEmail);
  // The report routine, not started; the caller runs it on the scheduler. It works with the sender
  // registered when it first runs, and ends at once when there is none.
  static engine::Routine SendBugReportCoroutine(bool automatic, std::string feedbackText, bool sendGameSaves,
                                                std::optional<std::string> contactEmail,
                                                bool requireErrorLogForAutomaticReport);
  void AutomaticBugReport(LogViewer* sender);
  void RemoveOldRecords();

  // ---- Gates and filters ----
  bool CanAutomaticSendBugReport();
  bool ContainsForbiddenErrors(const std::optional<std::string>& message) const;
  static bool IsIgnoredRenderTargetSizeError(const std::optional<std::string>& message);
  static bool IsIgnoredAdMobBatchPostNetworkError(const std::optional<std::string>& message);

  // ---- Shared small operations ----
  void LoadCurrentUserName();
  static std::optional<std::string> GetCharacterNameFromSavePath(const std::optional<std::string>& backupSavePath);
  // Into the temporary folder itself, or into `folder` (a report's own).
  std::string WriteToTemporaryFile(const std::string& fileName, const std::string& content);
  std::string WriteToTemporaryFile(const std::string& fileName, const std::vector<std::uint8_t>& content);
  std::string WriteToTemporaryFile(const std::string& folder, const std::string& fileName, const std::string& content);
  std::string WriteToTemporaryFile(const std::string& folder, const std::string& fileName,
                                   const std::vector<std::uint8_t>& content);
  // The file name pattern with "{0}" replaced by the UTC millisecond, "_" and fileNameCounter.
  std::string TemporaryFileName(const std::string& pattern) const;
  // Empties the temporary folder, or removes one report's folder inside it.
  void ClearTempDir();
  void ClearTempDir(const std::string& reportFolder);

  // ---- Report contents ----
  std::string GetSystemInfo(const std::optional<std::string>& contactEmail);
  std::string GetControlSettingsInfo();
  static std::string FormatControlScheme(ControlScheme scheme);
  std::string GetLastSaveInfo(const GameSave* save);
  std::string GetStatistics();
  std::string GetTotalMonetizationStatistics();
  std::optional<std::string> GetLastSavedGame(bool onlyCurrentPlayerSave);
  std::optional<std::string> GetDecryptedJson(const std::string& folder, const std::string& filename,
                                              const std::string& jsonContent);
  static bool AppendIfTrue(std::string& builder, const std::string& text, bool condition);
  // "hh:mm:ss" of a span, with the whole days before it ("2.03:04:05") once it passes a day.
  static std::string FormatTimeSinceStartup(double seconds);

  // ---- Pipeline pieces ----
  std::string GetErrorLogsWithStackTrace() const;
  void AddPlayerSaveToAttachments(const std::string& saveFolderPath, bool onlyCurrentPlayerSave,
                                  const std::string& characterName, std::vector<std::string>& attachments,
                                  bool backup);
  std::optional<std::string> GetPreviousEncryptedJson(const std::string& folder);
  std::optional<std::string> GetFullLog(const std::string& folder, bool autoSend);
  std::optional<std::string> GetCollapsedLog(const std::string& folder);
  void TakeScreenshot(const std::string& folder);
  static bool IsValidScreenshotSize(int width, int height);
  // Completes the subject and hands the mail to the SMTP client. Without mail settings the mail
  // cannot be prepared: the completion runs at once, as a failed send.
  void SendEmail(const std::string& subject, const std::string& body, const std::vector<std::string>& attachmentPaths,
                 const std::string& reportFolder);
  void SendCompletedCallback(const platform::MailCompletion& e, const std::string& reportFolder);

  // The temporary folder, and a new empty folder in it for one report.
  static std::string TemporaryFolder();
  std::string CreateReportFolder();

 protected:
  void InitializeSingleton() override;
  // Removes the report folders an earlier run left behind (once, at this sender's start).
  void RemoveLeftoverReports();
  void Update() override;

 private:
  struct ReportState;
  static engine::Routine ReportSteps(std::shared_ptr<ReportState> state);
  static void AppendFlagLines(std::string& builder);
  engine::Routine CaptureScreenshotCoroutine(std::string folder);
  void PrepareSnapshots(ReportState& state);
  static std::string DeviceModelForSubject();
  // The version text of the build ("app_version", else the build number).
  static std::string ApplicationVersion();

  std::unique_ptr<platform::ISmtpClient> smtp_;
  engine::EventToken errorToken_ = 0;
  int reportFolderCounter_ = 0;
  bool leftoversCleared_ = false;
};

}  // namespace game
