#pragma once
// The preference store's records: objects stored as JSON text under one key. Apart from
// session/GamePrefs.h so that only their users parse the JSON records.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Json.h"
#include "session/GamePrefs.h"

namespace game {

template <class T>
void GamePrefs::SaveObject(const std::string& key, const T& serializableObject) {
  SaveString(key, ToJson(serializableObject));
}

template <class T>
std::optional<T> GamePrefs::LoadObject(const std::string& key) {
  std::optional<T> out;
  ReadObject(key, [&out](std::string_view json) { out = FromJson<T>(json); });
  return out;
}

template <class T>
std::string GamePrefs::ToJson(const T& serializableObject) {
  return engine::JsonRecords::ToJson(serializableObject, false);
}

template <class T>
T GamePrefs::FromJson(std::string_view json) {
  return engine::JsonRecords::FromJson<T>(json);
}

}  // namespace game
