#pragma once
// Differences between two JSON texts that name where they are, for tests that compare records:
// one line per difference, "<JSON pointer>: expected <value>, actual <value>" (members missing,
// unexpected or out of order, lists of other lengths, values that differ). Texts that parse to the
// same value but are written differently (spacing, number forms) give the first differing line.
// Empty when the texts are the same.
#include <string>
#include <string_view>

namespace engine {

std::string JsonDiff(std::string_view expected, std::string_view actual, int maxDifferences = 20);

}  // namespace engine
