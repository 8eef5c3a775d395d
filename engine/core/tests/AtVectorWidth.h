#pragma once
// For tests of code with a path per vector width: a test of a suite made from AtVectorWidth runs
// once per width, with the usable width capped to it, and skips a width the processor lacks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/VectorWidth.h"

namespace engine::testing {

class AtVectorWidth : public ::testing::TestWithParam<VectorWidth> {
 protected:
  void SetUp() override {
    if (UsableVectorWidth() != GetParam()) GTEST_SKIP() << "the processor lacks this width";
  }

 private:
  ScopedVectorWidthCap cap_{GetParam()};
};

inline auto EveryVectorWidth() { return ::testing::Values(VectorWidth::Scalar, VectorWidth::Avx2, VectorWidth::Avx512); }

// The test names' suffix: "Scalar", "Avx2", "Avx512".
inline std::string VectorWidthParamName(const ::testing::TestParamInfo<VectorWidth>& info) {
  return VectorWidthName(info.param);
}

}  // namespace engine::testing
