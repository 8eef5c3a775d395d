// The preference store file sits in the player's data folder, where anyone can edit it and put a
// fresh digest after it: the reader must take any body behind a matching digest, and a store it
// accepts must write back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Crypto.h"
#include "engine/services/PreferenceStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The magic is given, so that the input is the part after it.
  std::vector<std::uint8_t> bytes = {'D', 'P', 'R', 'F'};
  bytes.insert(bytes.end(), data, data + size);
  const auto digest = engine::Sha256::Digest(bytes);
  bytes.insert(bytes.end(), digest.begin(), digest.end());
  std::string reason;
  const auto entries = engine::PreferenceStore::Decode(bytes, &reason);
  if (!entries) {
    if (reason.empty()) std::abort();  // a refusal always names its reason
    return 0;
  }
  if (engine::PreferenceStore::Encode(*entries) != bytes) std::abort();
  return 0;
}
