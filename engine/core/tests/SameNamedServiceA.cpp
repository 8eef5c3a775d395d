// The first file's Holder: one int.
#include "SameNamedServices.h"

namespace coretest {
namespace {

struct Holder {
  int value = 1;
};

}  // namespace

FirstHolderView FirstFileHolder(engine::Runtime& rt) { return {&rt.Service<Holder>().value}; }
bool FirstFileHolderFound(const engine::Runtime& rt) { return rt.FindService<Holder>() != nullptr; }

}  // namespace coretest
