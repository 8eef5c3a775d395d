#pragma once
// Two files each keep a service type named Holder in an anonymous namespace, as game files do;
// some compilers give such types the same type_info name. Each function returns its file's service.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace coretest {

struct FirstHolderView {
  int* value;  // 1 when made
};
struct SecondHolderView {
  std::string* name;        // "second" when made
  std::vector<int>* steps;  // {2, 3} when made
};

FirstHolderView FirstFileHolder(engine::Runtime& rt);
SecondHolderView SecondFileHolder(engine::Runtime& rt);
bool FirstFileHolderFound(const engine::Runtime& rt);
bool SecondFileHolderFound(const engine::Runtime& rt);

}  // namespace coretest
