#pragma once
// The engine log: debug, information, warning and error entries, listeners, a global switch, a
// level below which entries are dropped, and a capture sink for tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Debug: diagnostics for developers (layout printouts, start-up buffers), dropped by default.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
  int contextId = 0;  // instance id of the context object, 0 when none
};

class Log {
 public:
  using Listener = std::function<void(const LogEntry&)>;

  static void Debug(const std::string& text, const Object* context = nullptr);
  static void Info(const std::string& text, const Object* context = nullptr);
  static void Warning(const std::string& text, const Object* context = nullptr);
  static void Error(const std::string& text, const Object* context = nullptr);
  static void Write(LogLevel level, const std::string& text, const Object* context = nullptr);

  // When disabled, nothing reaches listeners or the console (listeners still registered).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Entries below `minimum` are dropped (Info by default: no debug entries). The setting belongs
  // to the current runtime and ends with it; without a runtime it cannot be changed.
  static void SetLevel(LogLevel minimum);
  static LogLevel Level();
  static bool IsWritten(LogLevel level);
  // "debug", "info", "warning" or "error"; none for any other text.
  static std::optional<LogLevel> ParseLevel(std::string_view name);
  static const char* LevelName(LogLevel level);

  // Console echo (stderr) is on by default in the app and off in tests (a capture turns it off).
  static void SetConsoleEcho(bool echo);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Captures every entry written while alive, in order (the test sink).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(LogLevel level, const std::string& text) const;
  bool ContainsSubstring(LogLevel level, const std::string& part) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  int id_;
  std::vector<LogEntry> entries_;
};

// Keeps the last entries for a crash reporter's breadcrumb trail.
class BreadcrumbSink {
 public:
  explicit BreadcrumbSink(std::size_t capacity = 100);
  ~BreadcrumbSink();
  BreadcrumbSink(const BreadcrumbSink&) = delete;
  BreadcrumbSink& operator=(const BreadcrumbSink&) = delete;
  // Adds a breadcrumb directly (the reporter's own log call).
  void Add(const std::string& text);
  std::vector<std::string> Crumbs() const;

 private:
  int id_;
  std::size_t capacity_;
  std::vector<std::string> crumbs_;
};

}  // namespace engine
