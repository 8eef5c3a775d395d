/*
 * Writes the record as JSON text from the fields its header lists.
 */
#include "records/PlayerData_24.h"
#include "engine/services/Json.h"

namespace game {

std::string PlayerData_24::ToJson(bool prettyPrint) const { return engine::JsonRecords::ToJson(*this, prettyPrint); }

}  // namespace game
