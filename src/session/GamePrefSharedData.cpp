/*
 * Turns times into UTC stamp text and back through CustomUtils alone, so writing and reading share
 * one text form.
 */
#include "session/GamePrefSharedData.h"

#include "foundation/CustomUtils.h"

namespace game::shared_stamps {

std::string Of(engine::DateTime date) { return CustomUtils::DateTimeToUTCString(date); }
std::string Now() { return CustomUtils::DateTimeCurrentToUTCString(); }
engine::DateTime Read(const std::string& stamp) { return CustomUtils::DateTimeFromUTCString(stamp); }

}  // namespace game::shared_stamps
