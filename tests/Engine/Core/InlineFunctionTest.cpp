/*
 * Checks that a callable wrapper reads as empty, and throws when called, if nothing was put in it,
 * that a move hands the captures over and leaves the source empty, and that it can hold and call a
 * std::function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Engine/Core/InlineFunction.h"

namespace {

using engine::InlineFunction;

TEST(InlineFunction, EmptyFromNothingAnEmptyFunctionOrANullPointer) {
    void (*none)() = nullptr;
    const InlineFunction<void()> cases[] = {InlineFunction<void()>(), InlineFunction<void()>(nullptr),
                                            InlineFunction<void()>(std::function<void()>()),
                                            InlineFunction<void()>(none)};
    for (const auto& f : cases) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
}

TEST(InlineFunction, MovesAndResetsReleaseTheCapturesOnce) {
    auto token = std::make_shared<int>(5);
    InlineFunction<int(int)> f([token](int x) { return *token + x; });
    // One count is the local token, the other the copy inside the lambda. It must still be 2 after
    // the move into g: a third would mean that f had kept a copy.
    EXPECT_EQ(token.use_count(), 2);
    InlineFunction<int(int)> g = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_EQ(g(1), 6);
    EXPECT_EQ(token.use_count(), 2);
    InlineFunction<int(int)> h;
    h = std::move(g);
    EXPECT_EQ(h(2), 7);
    h = nullptr;
    EXPECT_FALSE(h);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, AStdFunctionIsKeptAndCalled) {
    int seen = 0;
    std::function<void(int)> inner = [&seen](int v) { seen = v; };
    InlineFunction<void(int)> f(inner);
    f(4);
    EXPECT_EQ(seen, 4);
}

}  // namespace
