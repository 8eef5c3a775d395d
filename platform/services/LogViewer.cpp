/*
 * Splits counting from announcing: the log listener adds to an atomic counter on whichever thread
 * logs, and Update raises ErrorLogged until announced_ catches up.
 */
#include "platform/services/LogViewer.h"

#include <atomic>

#include "engine/core/Log.h"

namespace platform {

struct LogViewer::Counts {
  std::atomic<int> errors{0};
};

int LogViewer::errorCount() const { return counts_ ? counts_->errors.load() : 0; }

void LogViewer::Awake() {
  // The listener shares ownership of the counter instead of capturing this, so its count does not
  // depend on the viewer's lifetime.
  counts_ = std::make_shared<Counts>();
  // The listener may run on any thread: it only counts.
  listener_ = engine::Log::AddListener([counts = counts_](const engine::LogEntry& entry) {
    if (entry.level == engine::LogLevel::Error) counts->errors.fetch_add(1);
  });
}

void LogViewer::Update() {
  // Read once, so errors logged by ErrorLogged handlers wait for the next frame instead of
  // prolonging this loop.
  const int logged = errorCount();
  while (announced_ < logged) {
    ++announced_;
    ErrorLogged.Raise();
  }
}

void LogViewer::OnDestroy() {
  if (listener_ >= 0) engine::Log::RemoveListener(listener_);
  listener_ = -1;
}

}  // namespace platform
