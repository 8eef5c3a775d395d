#pragma once
// The crash reporter's breadcrumb log: short messages that a crash report carries with it, so a
// report shows the last important steps before the failure. The headless stand-in keeps them.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/services/PlatformBinding.h"

namespace platform {

class ICrashReportBreadcrumbs {
 public:
  virtual ~ICrashReportBreadcrumbs() = default;
  virtual void Log(const std::string& message) = 0;
};

class CrashReportBreadcrumbsStandIn : public ICrashReportBreadcrumbs {
 public:
  static constexpr std::size_t kCapacity = 200;  // the oldest messages give way

  void Log(const std::string& message) override {
    messages_.push_back(message);
    if (messages_.size() > kCapacity) messages_.pop_front();
  }
  const std::deque<std::string>& Messages() const { return messages_; }

 private:
  std::deque<std::string> messages_;
};

// CrashReportBreadcrumbs::Get().Log(text) from the game; StandIn() in tests.
using CrashReportBreadcrumbs = ServiceAccess<ICrashReportBreadcrumbs, CrashReportBreadcrumbsStandIn>;

}  // namespace platform
