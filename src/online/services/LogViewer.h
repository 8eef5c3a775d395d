#pragma once
// The in-game log viewer: it records every message the game logs, in a full list and in a
// collapsed list with one record per distinct message and stack trace, keeps the device and run
// texts a bug report quotes, and turns its records into the report's log attachments and error
// block. Two families of known harmless messages are never recorded.
//
// Messages may be logged on any thread: they wait in a locked queue and are stored on the main
// thread once per frame (and by Flush), where the capture filter runs and OnErrorHappened is
// raised. The exports, the newest-error lookup and the trimming run on the main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace game {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType type);

struct LogRecord {
  std::string condition;  // the message
  std::string stacktrace;
  LogType logType = LogType::Log;
  int count = 1;
  std::string timeStamp;  // never filled: exports write it empty
};

class LogViewer : public engine::Component {
 public:
  static constexpr int NUMBER_OF_LOGS_TO_PERSIST = 2000;
  // The viewer's own bound between two game starts: past it the lists are trimmed at once.
  static constexpr int MAX_RECORDS_IN_MEMORY = 20000;
  // How the ad network client's shared post-request routine shows in stack traces.
  static constexpr std::string_view ADMOB_POST_REQUEST_FRAME = "platform.AdNetworkSdk.PostRequest";

  // Oldest first; an absent entry (none) is skipped by every export.
  std::vector<std::shared_ptr<LogRecord>> logs;
  std::vector<std::shared_ptr<LogRecord>> collapsedLogs;
  int numOfLogs = 0, numOfLogsWarning = 0, numOfLogsError = 0;
  int numOfCollapsedLogs = 0, numOfCollapsedLogsWarning = 0, numOfCollapsedLogsError = 0;
  engine::Event<LogViewer*> OnErrorHappened;

  // Device and run texts, filled when the viewer starts (tests may set them).
  std::optional<std::string> buildInformation;  // "build_info.txt" of the read-only data; none when unreadable
  std::string startTime;
  std::string deviceName, deviceModel, deviceType;
  std::string systemMemorySize, graphicsMemorySize, maxTextureSize;
  std::string fpsText = "0.000";
  std::string currentScene;  // the active scene, updated when a scene finishes loading
  bool show = false;         // the window is open

  // Thread-safe: queues one message for the next frame.
  void Enqueue(LogType type, std::string message, std::string stacktrace = {});
  // Stores everything queued so far (main thread; also run each frame).
  void Flush();

  std::string GetFullLogsString(int count, bool automatic) const;
  std::string GetCollapsedLogsString(int count) const;
  std::string GetErrorLogsString() const;
  std::optional<std::string> GetLastErrorMessage() const;
  void RemoveOldRecords();
  static bool ContainsForbiddenLog(const LogRecord* record);
  static bool IsIgnoredAndroidByteSByteWarning(LogType kind, std::string_view message, std::string_view stacktrace);
  static bool IsIgnoredAdMobBatchPostNetworkError(LogType kind, std::string_view message, std::string_view stacktrace);
  static bool ContainsIgnoringCase(std::string_view text, std::string_view part);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Pending {
    LogType type;
    std::string message;
    std::string stacktrace;
  };
  struct Queue {
    std::mutex mutex;
    std::deque<Pending> items;
  };
  void Store(Pending item);
  void FillDeviceTexts();
  static void LowerCounter(const LogRecord* record, int& messages, int& warnings, int& errors);

  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  std::map<std::pair<std::string, std::string>, std::shared_ptr<LogRecord>> collapsedIndex_;
  int listener_ = 0;
  engine::EventToken sceneToken_ = 0;
  float fpsAccumulated_ = 0.0f;
  int fpsFrames_ = 0;
};

}  // namespace game
