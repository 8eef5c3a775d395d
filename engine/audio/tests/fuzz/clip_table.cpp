// The audio clip table is a content file under the data folder ("name = seconds" lines): the
// reader must take any text, skip what it cannot use with a warning, and register only clips
// with a usable length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/services/tests/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Runtime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_support::Runtime();
  engine::AudioClipRegistry& registry = engine::AudioClipRegistry::Get();
  registry.Clear();
  const int added = registry.LoadTableText(text, "clips.txt");
  if (added < 0 || static_cast<std::size_t>(added) != registry.Count()) std::abort();
  for (const std::string& name : registry.Names()) {
    if (name.empty() || !std::isfinite(registry.Find(name)->length())) std::abort();
  }
  return 0;
}
