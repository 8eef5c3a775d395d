#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;  // a listener may log again
  struct Entry {
    int id;
    const void* runtime;  // current when added, none between runtimes
    Log::Listener listener;
  };
  std::vector<Entry> listeners;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> echo{false};
  std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
  static LogState state;
  return state;
}

// Held by the runtime whose level was set: its end puts the default back.
struct LevelSetting {
  ~LevelSetting() { State().minimum = static_cast<int>(LogLevel::Info); }
};

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LevelName(level)) return level;
  return std::nullopt;
}

void Log::SetLevel(LogLevel minimum) {
  Runtime::Current().Service<LevelSetting>();
  State().minimum = static_cast<int>(minimum);
}

LogLevel Log::Level() { return static_cast<LogLevel>(State().minimum.load()); }

bool Log::IsWritten(LogLevel level) {
  const LogState& s = State();
  return s.enabled && static_cast<int>(level) >= s.minimum;
}

void Log::Debug(const std::string& text, const Object* context) { Write(LogLevel::Debug, text, context); }

void Log::Info(const std::string& text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(const std::string& text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(const std::string& text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, const std::string& text, const Object* context) {
  LogState& s = State();
  if (!s.enabled || static_cast<int>(level) < s.minimum) return;
  LogEntry entry{level, text, context ? context->GetInstanceID() : 0};
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    // Every line of a multi-line message carries the level, so a filter by level keeps it whole.
    std::string_view rest(text);
    for (;;) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
      if (end == std::string_view::npos || end + 1 == rest.size()) break;
      rest.remove_prefix(end + 1);
    }
  }
  auto snapshot = s.listeners;
  for (auto& l : snapshot) l.listener(entry);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetConsoleEcho(bool echo) { State().echo = echo; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  const void* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
  s.listeners.push_back({id, runtime, std::move(listener)});
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const LogState::Entry& l) { return l.id == id; });
}

namespace detail {

// A listener added while a runtime is current belongs to it: the runtime's end removes it, and
// puts the console echo back as it was when the runtime began, so nothing one runtime hooked
// into the log hears the next one. A listener added between runtimes (a test's capture that
// spans a restart) stays until its owner removes it.
void RemoveLogListenersOf(const void* runtime) {
  if (!runtime) return;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [runtime](const LogState::Entry& l) { return l.runtime == runtime; });
}

bool LogConsoleEcho() { return State().echo; }

}  // namespace detail

LogCapture::LogCapture() {
  id_ = Log::AddListener([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::ContainsSubstring(LogLevel level, const std::string& part) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(part) != std::string::npos;
  });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

BreadcrumbSink::BreadcrumbSink(std::size_t capacity) : capacity_(capacity) {
  id_ = Log::AddListener([this](const LogEntry& e) { Add(e.text); });
}
BreadcrumbSink::~BreadcrumbSink() { Log::RemoveListener(id_); }

void BreadcrumbSink::Add(const std::string& text) {
  crumbs_.push_back(text);
  if (crumbs_.size() > capacity_) crumbs_.erase(crumbs_.begin());
}

std::vector<std::string> BreadcrumbSink::Crumbs() const { return crumbs_; }

}  // namespace engine
