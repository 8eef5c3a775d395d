/*
 * Forwards each static call to the runtime that is current at that moment and keeps no state of
 * its own, so the values follow a change of runtime.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::Current().unscaledDeltaTime(); }
// A float has 24 significant bits: from 131072 seconds on, neighbouring values lie 1/64 s apart.
// timeAsDouble avoids this narrowing.
float Time::time() { return static_cast<float>(Runtime::Current().time()); }
double Time::timeAsDouble() { return Runtime::Current().time(); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Current().realtimeSinceStartup()); }
double Time::realtimeSinceStartupAsDouble() { return Runtime::Current().realtimeSinceStartup(); }
float Time::timeScale() { return Runtime::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return Runtime::Current().fixedDeltaTime(); }
int Time::frameCount() { return Runtime::Current().frameCount(); }
std::int64_t Time::UtcNowTicks() { return Runtime::Current().UtcNowTicks(); }
std::int64_t Time::LocalNowTicks() { return Runtime::Current().LocalNowTicks(); }

}  // namespace engine
