/*
 * Steps a bare runtime once with one object, without booting scenes.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(Smoke, Runs) {
  engine::Runtime rt;
  auto& o = rt.CreateObject("a");
  EXPECT_TRUE(o.activeInHierarchy());
  rt.Step(0.02f);
}
