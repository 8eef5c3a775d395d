#pragma once
// Facts of the installed application: its version text as the store and the load window show it.
// The stand-in's is the build's own version (the project's version in CMake); tests may set
// another.
#include <string>

#include "platform/services/PlatformBinding.h"

namespace platform {

// The version this build was made with, e.g. "1.0.0".
std::string BuildVersionText();

class IApplicationInfo {
 public:
  virtual ~IApplicationInfo() = default;
  virtual std::string Version() const = 0;
};

class ApplicationInfoStandIn : public IApplicationInfo {
 public:
  std::string Version() const override { return version; }
  std::string version = BuildVersionText();
};

using ApplicationInfo = ServiceAccess<IApplicationInfo, ApplicationInfoStandIn>;

}  // namespace platform
