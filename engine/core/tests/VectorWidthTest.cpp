#include "engine/core/VectorWidth.h"

#include <gtest/gtest.h>

namespace {

TEST(VectorWidth, ACapLowersTheUsableWidthUntilItEnds) {
  const engine::VectorWidth offered = engine::UsableVectorWidth();
  {
    engine::ScopedVectorWidthCap scalar(engine::VectorWidth::Scalar);
    EXPECT_EQ(engine::UsableVectorWidth(), engine::VectorWidth::Scalar);
    {
      // A cap above what the processor offers gives what it offers, never more.
      engine::ScopedVectorWidthCap widest(engine::VectorWidth::Avx512);
      EXPECT_EQ(engine::UsableVectorWidth(), offered);
    }
    EXPECT_EQ(engine::UsableVectorWidth(), engine::VectorWidth::Scalar);
  }
  EXPECT_EQ(engine::UsableVectorWidth(), offered);
  EXPECT_STREQ(engine::VectorWidthName(engine::VectorWidth::Avx2), "Avx2");
}

}  // namespace
