#pragma once
// The platform's address opener: hands an address to the system (a store page, a web page). The
// stand-in records every address it is given and can be scripted to fail the way a device does
// (std::runtime_error with a message).
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void OpenURL(const std::string& url) = 0;
};

class UrlOpenerStandIn : public IUrlOpener {
 public:
  void OpenURL(const std::string& url) override {
    if (!failWith.empty()) throw std::runtime_error(failWith);
    opened.push_back(url);
  }
  std::string failWith;             // scripted: a non-empty message makes the call fail
  std::vector<std::string> opened;  // observed
};

using UrlOpener = ServiceAccess<IUrlOpener, UrlOpenerStandIn>;

}  // namespace platform
