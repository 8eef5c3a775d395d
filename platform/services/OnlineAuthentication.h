#pragma once
// The engine's online services with their anonymous authentication: whether the services are
// initialised, whether a player is signed in, and that player's id. Asking may fail on a device
// (std::runtime_error). The stand-in is a scripted record.
#include <stdexcept>
#include <string>

#include "platform/services/PlatformBinding.h"

namespace platform {

class IOnlineAuthentication {
 public:
  virtual ~IOnlineAuthentication() = default;
  virtual bool ServicesInitialized() const = 0;
  virtual bool IsSignedIn() const = 0;
  virtual std::string PlayerId() const = 0;
};

class OnlineAuthenticationStandIn : public IOnlineAuthentication {
 public:
  bool ServicesInitialized() const override { return initialized; }
  bool IsSignedIn() const override {
    if (fails) throw std::runtime_error("authentication unavailable");
    return signedIn;
  }
  std::string PlayerId() const override { return signedIn ? playerId : std::string(); }

  // The anonymous sign-in made at start-up.
  void SignInAnonymously(std::string id) {
    initialized = true;
    signedIn = true;
    playerId = std::move(id);
  }
  bool initialized = false;
  bool signedIn = false;
  bool fails = false;
  std::string playerId;
};

using OnlineAuthentication = ServiceAccess<IOnlineAuthentication, OnlineAuthenticationStandIn>;

}  // namespace platform
