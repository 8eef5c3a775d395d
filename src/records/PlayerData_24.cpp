#include "records/PlayerData_24.h"

namespace game {

std::string PlayerData_24::ToJson(bool prettyPrint) const { return engine::JsonUtility::ToJson(*this, prettyPrint); }

}  // namespace game
