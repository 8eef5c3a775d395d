// The self-checks' hooks leave play alone.
#include <gtest/gtest.h>

#include "selfchecks/SelfCheckHooks.h"

namespace {

TEST(SelfCheckHooks, TakeNoPartInPlay) {
  EXPECT_FLOAT_EQ(game::SelfCheckHooks::AutoTestEnemyDamageScale, 0.5f);
  EXPECT_FALSE(game::SelfCheckHooks::AutoTestNoPlayerSideDodge(nullptr));
}

}  // namespace
