/*
 * Captures log messages from any thread into a locked queue and turns them into records on the
 * main thread. Each frame Update calls Flush, which empties the queue and passes each message to
 * Store; Store filters it, adds it to the full list, merges repeats into the collapsed list and
 * raises the error event. The exports read those two lists. The counters and the collapsed index
 * must change together with the lists, which is why trimming adjusts all of them.
 */
#include "online/services/LogViewer.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/render/Display.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"

namespace game {
namespace {

// Assert and Exception count as errors along with Error, as they do in the counters of Store and
// LowerCounter.
bool IsErrorKind(LogType type) { return type != LogType::Warning && type != LogType::Log; }

const char* DeviceTypeName(platform::DeviceType type) {
  switch (type) {
    case platform::DeviceType::Handheld: return "Handheld";
    case platform::DeviceType::Console: return "Console";
    case platform::DeviceType::Desktop: return "Desktop";
    case platform::DeviceType::Unknown: break;
  }
  return "Unknown";
}

// Messages from the engine listener therefore arrive only as Error, Warning or Log; Assert and
// Exception come in through Enqueue.
LogType FromLevel(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return LogType::Error;
    case engine::LogLevel::Warning: return LogType::Warning;
    case engine::LogLevel::Debug:
    case engine::LogLevel::Info: break;
  }
  return LogType::Log;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

bool LogViewer::ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return engine::Text::Contains(text, part, engine::StringComparison::OrdinalIgnoreCase);
}

bool LogViewer::IsIgnoredAndroidByteSByteWarning(LogType kind, std::string_view message, std::string_view stacktrace) {
  if (kind != LogType::Warning) return false;
  // The stack trace is searched only when the message is empty; a non-empty message that does not
  // match is kept whatever its trace says.
  const std::string_view text = !message.empty() ? message : stacktrace;
  if (text.empty()) return false;
  return ContainsIgnoringCase(text, "using Byte parameters is obsolete, use SByte parameters instead") ||
         ContainsIgnoringCase(text, "Byte array is obsolete, use SByte array instead");
}

bool LogViewer::IsIgnoredAdMobBatchPostNetworkError(LogType kind, std::string_view message,
                                                    std::string_view stacktrace) {
  if (kind != LogType::Error && kind != LogType::Exception) return false;
  if (message.empty() || !ContainsIgnoringCase(message, "Error sending batch:")) return false;
  const bool network = ContainsIgnoringCase(message, "Cannot connect to destination host") ||
                       ContainsIgnoringCase(message, "Cannot resolve destination host") ||
                       ContainsIgnoringCase(message, "Unable to complete SSL connection");
  // Three things must agree: the batch prefix, a known network cause and the post-request frame in
  // the trace. A similar failure from other code is still recorded, and so is one without a trace,
  // which includes those from the engine listener.
  return network && !stacktrace.empty() && ContainsIgnoringCase(stacktrace, ADMOB_POST_REQUEST_FRAME);
}

bool LogViewer::ContainsForbiddenLog(const LogRecord* record) {
  if (!record) return false;
  if (IsIgnoredAndroidByteSByteWarning(record->logType, record->condition, record->stacktrace)) return true;
  return IsIgnoredAdMobBatchPostNetworkError(record->logType, record->condition, record->stacktrace);
}

void LogViewer::Enqueue(LogType type, std::string message, std::string stacktrace) {
  std::lock_guard lock(queue_->mutex);
  queue_->items.push_back({type, std::move(message), std::move(stacktrace)});
}

void LogViewer::Flush() {
  std::deque<Pending> pending;
  {
    // The lock covers only the swap. Store raises OnErrorHappened, and a handler that logs would
    // need this same non-recursive mutex; its message now waits for the next Flush.
    std::lock_guard lock(queue_->mutex);
    pending.swap(queue_->items);
  }
  for (Pending& item : pending) Store(std::move(item));
  if (logs.size() > static_cast<std::size_t>(MAX_RECORDS_IN_MEMORY)) RemoveOldRecords();
}

void LogViewer::Store(Pending item) {
  if (IsIgnoredAndroidByteSByteWarning(item.type, item.message, item.stacktrace) ||
      IsIgnoredAdMobBatchPostNetworkError(item.type, item.message, item.stacktrace))
    return;
  // The strings are copied here because the originals are moved into the lookup key below.
  auto record = std::make_shared<LogRecord>(LogRecord{item.message, item.stacktrace, item.type, 1, {}});
  logs.push_back(record);
  const bool error = IsErrorKind(item.type);
  if (item.type == LogType::Warning) ++numOfLogsWarning;
  else if (item.type == LogType::Log) ++numOfLogs;

  auto key = std::make_pair(std::move(item.message), std::move(item.stacktrace));
  // The key is message and stack trace without the type, so the same text logged first as Warning
  // and then as Error stays one Warning record with count 2, and the collapsed counters do not
  // change.
  auto found = collapsedIndex_.find(key);
  if (found != collapsedIndex_.end()) {
    ++found->second->count;
  } else {
    // A separate copy, so repeats raise the count in the collapsed list while each record in the
    // full list keeps 1.
    auto collapsed = std::make_shared<LogRecord>(*record);
    collapsedLogs.push_back(collapsed);
    collapsedIndex_.emplace(std::move(key), std::move(collapsed));
    if (item.type == LogType::Warning) ++numOfCollapsedLogsWarning;
    else if (item.type == LogType::Log) ++numOfCollapsedLogs;
    else ++numOfCollapsedLogsError;
  }
  if (error) {
    ++numOfLogsError;
    // Raised last, when the lists and counters already include this record and a handler can
    // export it.
    OnErrorHappened.Raise(this);
  }
}

std::string LogViewer::GetFullLogsString(int count, bool automatic) const {
  const bool detailed = automatic || CustomPlatformUtils::IsDebugLoggingEnabled();
  std::string out;
  // Signed arithmetic keeps a short list from wrapping around: 5 records with count 100 give -95,
  // raised to 0, while 10 records with count 3 start at index 7.
  const std::size_t start = static_cast<std::size_t>(std::max<long long>(static_cast<long long>(logs.size()) - count, 0));
  for (std::size_t i = start; i < logs.size(); ++i) {
    const LogRecord* r = logs[i].get();
    if (!r) continue;
    out += "[" + r->timeStamp + "] " + LogTypeName(r->logType) + "\t" + r->condition;
    bool withTrace;
    // Warnings carry their trace unless the filter matches them. Errors and exceptions have it in
    // both modes and plain messages in neither, so the detailed mode adds only the traces of
    // asserts.
    if (r->logType == LogType::Warning) withTrace = !ContainsForbiddenLog(r);
    else if (detailed) withTrace = r->logType != LogType::Log;
    else withTrace = r->logType == LogType::Error || r->logType == LogType::Exception;
    if (withTrace) out += "\n" + r->stacktrace + "\n";
    out += "\n";
  }
  return out;
}

std::string LogViewer::GetCollapsedLogsString(int count) const {
  std::string out;
  const std::size_t start =
      static_cast<std::size_t>(std::max<long long>(static_cast<long long>(collapsedLogs.size()) - count, 0));
  // The window is chosen before records are skipped, so the result may hold fewer than count
  // lines.
  for (std::size_t i = start; i < collapsedLogs.size(); ++i) {
    const LogRecord* r = collapsedLogs[i].get();
    if (!r || ContainsForbiddenLog(r)) continue;
    out += "[" + r->timeStamp + "] " + LogTypeName(r->logType) + "\t" + r->condition + "\tcount: " +
           std::to_string(r->count) + "\n";
  }
  return out;
}

std::string LogViewer::GetErrorLogsString() const {
  std::string out;
  int number = 0;
  for (const auto& record : collapsedLogs) {
    // Asserts are left out here although they raise the error counters. The number grows only for
    // listed records, so it has no gaps.
    if (!record || (record->logType != LogType::Error && record->logType != LogType::Exception)) continue;
    out += "\nERROR nr." + std::to_string(++number) + "\n---------------------------\n" + record->condition +
           "\nCount:" + std::to_string(record->count) + "\n\nStacktrace: \n" + record->stacktrace;
  }
  return out;
}

std::optional<std::string> LogViewer::GetLastErrorMessage() const {
  // Records stand in the order of their first appearance and a repeat does not move one: after
  // errors A, B, A this returns the message of B.
  for (auto it = collapsedLogs.rbegin(); it != collapsedLogs.rend(); ++it)
    if (*it && ((*it)->logType == LogType::Error || (*it)->logType == LogType::Exception)) return (*it)->condition;
  return std::nullopt;
}

// Mirrors the counting in Store, so the counters keep matching the lists after a trim.
void LogViewer::LowerCounter(const LogRecord* record, int& messages, int& warnings, int& errors) {
  if (!record) return;
  if (record->logType == LogType::Warning) --warnings;
  else if (record->logType == LogType::Log) --messages;
  else --errors;
}

void LogViewer::RemoveOldRecords() {
  auto trim = [](std::vector<std::shared_ptr<LogRecord>>& list, int& messages, int& warnings, int& errors,
                 auto&& forget) -> bool {
    if (list.size() <= static_cast<std::size_t>(NUMBER_OF_LOGS_TO_PERSIST)) return false;
    // With 20001 records r is 18000 and the newest 2001 remain. A list of 2001 gives 0 and is left
    // alone.
    const long long r = static_cast<long long>(list.size()) - NUMBER_OF_LOGS_TO_PERSIST - 1;
    if (r < 1) return false;
    for (long long i = 0; i < r; ++i) {
      // Counters and index are updated while the records still exist; the erase afterwards removes
      // them in one move.
      LowerCounter(list[static_cast<std::size_t>(i)].get(), messages, warnings, errors);
      forget(list[static_cast<std::size_t>(i)]);
    }
    list.erase(list.begin(), list.begin() + r);
    return true;
  };
  if (trim(logs, numOfLogs, numOfLogsWarning, numOfLogsError, [](const std::shared_ptr<LogRecord>&) {}))
    engine::Log::Info("Removed old records from the log");
  // A repetition of a trimmed collapsed record starts a new one.
  if (trim(collapsedLogs, numOfCollapsedLogs, numOfCollapsedLogsWarning, numOfCollapsedLogsError,
           [this](const std::shared_ptr<LogRecord>& record) {
             // Otherwise the map would keep the trimmed record alive, and later repeats would be
             // counted on an entry no export can reach.
             if (record) collapsedIndex_.erase({record->condition, record->stacktrace});
           }))
    engine::Log::Info("Removed old records from collapsed log");
}

void LogViewer::FillDeviceTexts() {
  const std::string buildInfoPath = engine::Paths::Combine(engine::Application::dataPath(), "build_info.txt");
  try {
    if (engine::Files::Exists(buildInfoPath)) buildInformation = engine::Files::ReadAllText(buildInfoPath);
  } catch (const std::exception&) {
    // The build text is optional: a read error leaves it empty and start-up goes on.
    buildInformation.reset();
  }
  startTime = engine::DateTime::Now().ToString();
  const platform::IDeviceFacts& device = platform::DeviceFacts::Get();
  deviceName = device.DeviceName();
  deviceModel = device.DeviceModel();
  deviceType = DeviceTypeName(device.GetDeviceType());
  const engine::DeviceInfo& info = engine::DeviceInfo::Current();
  systemMemorySize = std::to_string(info.systemMemorySize);
  graphicsMemorySize = std::to_string(info.graphicsMemorySize);
  maxTextureSize = std::to_string(info.maxTextureSize);
}

void LogViewer::Awake() {
  FillDeviceTexts();
  engine::Runtime& rt = engine::Runtime::Current();
  currentScene = rt.GetActiveScene().name();
  // The handler asks for the active scene and ignores the one passed in, so a scene loaded beside
  // the active one does not change the text.
  sceneToken_ = rt.sceneLoaded.Add([this](engine::Scene, engine::LoadSceneMode) {
    currentScene = engine::Runtime::Current().GetActiveScene().name();
  });
  // The listener may run on another thread while the viewer is being destroyed. It therefore
  // captures the queue weakly and not this; lock() keeps the queue alive for the push, or finds it
  // gone and drops the message.
  std::weak_ptr<Queue> queue = queue_;
  listener_ = engine::Log::AddListener([queue](const engine::LogEntry& entry) {
    if (auto q = queue.lock()) {
      std::lock_guard lock(q->mutex);
      q->items.push_back({FromLevel(entry.level), entry.text, {}});
    }
  });
}

void LogViewer::Update() {
  Flush();
  fpsAccumulated_ += engine::Time::unscaledDeltaTime();
  ++fpsFrames_;
  // Averages over at least half a second of unscaled time, so slow motion or a paused time scale
  // does not distort it: 30 frames in 0.5 s show as 60.000.
  if (fpsAccumulated_ >= 0.5f) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(3);
    text << static_cast<float>(fpsFrames_) / fpsAccumulated_;
    fpsText = text.str();
    fpsAccumulated_ = 0.0f;
    fpsFrames_ = 0;
  }
}

void LogViewer::OnDestroy() {
  engine::Log::RemoveListener(listener_);
  // The scene handler captures this and must be removed, but the runtime may already be gone at
  // shutdown.
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().sceneLoaded.Remove(sceneToken_);
}

}  // namespace game
