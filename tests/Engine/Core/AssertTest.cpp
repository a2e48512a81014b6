#include <gtest/gtest.h>

#include "Engine/Core/Assert.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Never attached to an object: what a component made by hand outside the runtime looks like.
class LooseComponent : public engine::Component {
public:
    const char* TypeName() const override { return "LooseComponent"; }
};

#if ENGINE_ASSERTIONS_ON

TEST(EngineAssertDeathTest, BrokenInvariantsStopADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Handle<engine::GameObject> empty;
    EXPECT_DEATH((void)empty->name(), "dereferenced an empty handle");
    EXPECT_DEATH((void)(*empty).name(), "dereferenced an empty handle");

    // A handle whose target was destroyed reads empty and asserts the same way.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Gone"}])"));
    h.Frames(1);
    engine::Handle<engine::GameObject> gone(h.Find("Gone"));
    h.rt().Destroy(gone.Get());
    h.Frames(1);
    ASSERT_FALSE(gone);
    EXPECT_DEATH((void)gone->name(), "dereferenced an empty handle");

    LooseComponent loose;
    EXPECT_DEATH((void)loose.runtime(), "component used before it was attached to an object");
}

#else

TEST(EngineAssertDeathTest, BrokenInvariantsStopADebugBuild) {
    GTEST_SKIP() << "assertions are compiled out of this build";
}

#endif

// A live handle reaches its target in every build.
TEST(EngineAssert, LiveHandleDereferences) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Here"}])"));
    engine::Handle<engine::GameObject> here(h.Find("Here"));
    EXPECT_EQ(here->name(), "Here");
    EXPECT_EQ(&*here, h.Find("Here"));
}

}  // namespace
