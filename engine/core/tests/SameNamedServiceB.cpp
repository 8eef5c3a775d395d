// The second file's Holder: of another layout than the first file's, so a mix-up shows.
#include "SameNamedServices.h"

namespace coretest {
namespace {

struct Holder {
  std::string name = "second";
  std::vector<int> steps{2, 3};
};

}  // namespace

SecondHolderView SecondFileHolder(engine::Runtime& rt) {
  Holder& holder = rt.Service<Holder>();
  return {&holder.name, &holder.steps};
}
bool SecondFileHolderFound(const engine::Runtime& rt) { return rt.FindService<Holder>() != nullptr; }

}  // namespace coretest
