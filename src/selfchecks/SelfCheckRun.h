#pragma once
// Every built-in self-check in one run, as the game's `--self-checks` starts them: in the running
// game, on a check host placed beside the managers the checks read.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

struct SelfCheckRunResult {
  // The error lines logged while the checks ran: each is a failure.
  std::vector<std::string> failures;
  bool Passed() const { return failures.empty(); }
};

// Places the check host (and an item manager with a look for every item kind and the game's
// tips, when the scene has none: old saves and item texts need them), runs every check, steps
// frames through `step` until the delayed gem merge has run, and removes what it placed.
SelfCheckRunResult RunSelfChecks(engine::Runtime& runtime, const std::function<void()>& step);

// "self-checks: passed" or "self-checks: N failed", the failures following one a line.
std::string SelfCheckSummary(const SelfCheckRunResult& result);

}  // namespace game
