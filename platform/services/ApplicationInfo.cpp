/*
 * Hands out the version text compiled in through the DUNGEON_VERSION macro.
 */
#include "platform/services/ApplicationInfo.h"

namespace platform {

std::string BuildVersionText() { return DUNGEON_VERSION; }

}  // namespace platform
