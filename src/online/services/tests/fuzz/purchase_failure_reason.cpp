// Purchase failure reasons are the store's own texts: any text must give a non-empty reason of at
// most 100 characters, without reading outside the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "online/services/CustomAnalyticsSender.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string reason = game::CustomAnalyticsSender::NormalizePurchaseFailureReason(text);
  if (reason.empty() || reason.size() > game::CustomAnalyticsSender::FAILURE_REASON_MAX_LENGTH) std::abort();
  return 0;
}
