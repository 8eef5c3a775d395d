#pragma once
// What the leaderboard widgets (the top-players panel and the own row) share of their slow
// update: the game services' states polled, the load they ask for, and the start-up ticket
// completed once.
#include "foundation/CustomUtils.h"
#include "platform/services/MobileServices.h"
#include "session/StartupWorkCoordinator.h"

namespace game::leaderboard_polling {

inline bool SignedInAndReady() {
  const platform::IMobileServices& services = platform::MobileServices::Get();
  return services.IsInitialized() && services.IsSignedIn();
}

// Reads the online and signed-in states into the new ones; true when the change asks for a load:
// going online, or becoming signed in while online.
inline bool PollAsksForLoad(bool& newOnline, bool& newSignedIn, bool lastOnline, bool lastSignedIn) {
  newOnline = CustomUtils::IsOnline();
  newSignedIn = platform::MobileServices::Get().IsSignedIn();
  return (newOnline && !lastOnline) || (newOnline && newSignedIn && !lastSignedIn);
}

// Later calls do nothing: the ticket is dropped after its completion.
inline void CompleteOnce(StartupWorkCoordinator::Ticket& ticket) {
  if (!ticket) return;
  ticket->Complete();
  ticket.reset();
}

}  // namespace game::leaderboard_polling
