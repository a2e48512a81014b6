#include <gtest/gtest.h>

#include "Engine/Core/Log.h"

namespace {

TEST(LogOnce, OneLinePerOwnerAndTextUntilTheOwnerIsForgotten) {
    engine::Log log;
    log.SetEcho(false);
    int a = 0, b = 0;
    EXPECT_TRUE(log.ErrorOnce(&a, "no camera"));
    EXPECT_FALSE(log.ErrorOnce(&a, "no camera"));
    EXPECT_TRUE(log.ErrorOnce(&a, "no player"));  // another fault of the same owner
    EXPECT_TRUE(log.ErrorOnce(&b, "no camera"));  // the same fault of another owner
    EXPECT_TRUE(log.WarnOnce(&b, "slow"));
    EXPECT_FALSE(log.WarnOnce(&b, "slow"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    // A freed owner's address may come back as a new object, which logs its own faults.
    log.ForgetOwner(&a);
    EXPECT_TRUE(log.ErrorOnce(&a, "no camera"));
    EXPECT_FALSE(log.ErrorOnce(&b, "no camera"));
}

}  // namespace
