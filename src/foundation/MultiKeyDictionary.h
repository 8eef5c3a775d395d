#pragma once
// A dictionary keyed by two keys: indexing by the first key always yields an inner dictionary
// (an empty one is added when the key is absent).
#include <unordered_map>

namespace game {

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::unordered_map<K1, std::unordered_map<K2, V>> {
 public:
  // Asks without adding anything.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.count(key2) > 0;
  }
};

}  // namespace game
