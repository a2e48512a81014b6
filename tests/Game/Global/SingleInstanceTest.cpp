// The single-instance rule of the long-lived managers, through a test manager that uses the
// shared helper as every manager does, and through the lives keeper itself.

#include <gtest/gtest.h>

#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Global/HeartManager.h"
#include "Game/Scripts/Global/SingleInstance.h"
#include "Support/Harness.h"

using fakeout::HeartManager;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// A long-lived manager of the simplest kind: its creation work counts itself.
class SingleInstanceTestManager : public engine::Component {
    ENGINE_COMPONENT(SingleInstanceTestManager)
public:
    int value = 0;
    // Shared by all managers of this type. The handle reads empty once its holder is destroyed,
    // which frees the place for the next one.
    static inline engine::Handle<SingleInstanceTestManager> Instance;
    // Static, so it carries over from test to test; each test that reads it sets it to 0 first.
    static inline int creations = 0;
    void Fields(engine::FieldVisitor& f) override { f("value", value); }
    void Awake() override {
        // A refused claim means this object is a surplus copy, so it must return before any
        // creation work; otherwise `creations` would count the copy too.
        if (!fakeout::ClaimSingleInstance(*this, Instance)) return;
        ++creations;
    }
};
// Lets the scene text below create the component by its type name.
ENGINE_REGISTER_COMPONENT(SingleInstanceTestManager);

// Sits beside the manager to show that the copy's whole object goes, not only the manager.
class SingleInstanceTestNeighbour : public engine::Component {
    ENGINE_COMPONENT(SingleInstanceTestNeighbour)
public:
    void Update() override { ++updates; }
    int updates = 0;
};
ENGINE_REGISTER_COMPONENT(SingleInstanceTestNeighbour);

// Builds a manager with a child and a grandchild, named child + "Leaf", and beside it a separate
// root object, "SceneContent" + name. The tree shows what stays or goes with the manager, the root
// object what belongs to the scene alone.
std::string ManagerScene(const std::string& name, int value, const std::string& child) {
    return SceneJson(R"([
      {"name": ")" + name +
                     R"(", "components": [
         {"type": "SingleInstanceTestManager", "value": )" +
                     std::to_string(value) + R"(},
         {"type": "SingleInstanceTestNeighbour"}],
       "children": [{"name": ")" +
                     child + R"(", "children": [{"name": ")" + child + R"(Leaf"}]}]},
      {"name": "SceneContent)" +
                     name + R"("}
    ])");
}

// Follows both sides of the rule over a scene change: the first manager keeps its object tree and
// its running state, while the copy disappears with its children and neighbouring component.
TEST(SingleInstance, DuplicateInALaterSceneRemovesItsWholeObjectAndTheFirstKeepsItsState) {
    Harness h;
    SingleInstanceTestManager::creations = 0;
    h.LoadText(ManagerScene("FirstManager", 1, "FirstChild"), "One");
    h.Frames(2);
    SingleInstanceTestManager* first = SingleInstanceTestManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Differs from both scene values, 1 and 2, so neither a reload of the first manager nor a
    // takeover by the second could pass for it.
    first->value = 42;  // state gained while running

    h.LoadText(ManagerScene("SecondManager", 2, "SecondChild"), "Two");
    h.Frames(2);
    EXPECT_EQ(SingleInstanceTestManager::Instance.Get(), first);
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(SingleInstanceTestManager::creations, 1) << "the copy does none of its creation work";
    for (const char* gone : {"SecondManager", "SecondChild", "SecondChildLeaf"})
        EXPECT_EQ(h.Find(gone), nullptr) << gone;
    // Two scenes each brought one neighbour; the one left is the first manager's.
    EXPECT_EQ(h.rt().FindObjectsOfType<SingleInstanceTestNeighbour>().size(), 1u)
        << "the copy's other components go with its object";
    // The first survived the load with everything under it; the rest of scene two is there.
    EXPECT_NE(h.Find("FirstManager"), nullptr);
    // The grandchild shows that the whole tree was kept, not just the top object.
    EXPECT_NE(h.Find("FirstChildLeaf"), nullptr);
    // The ordinary root object of scene one goes with its scene, so the manager's survival is not
    // simply a scene that was never unloaded.
    EXPECT_EQ(h.Find("SceneContentFirstManager"), nullptr);
    EXPECT_NE(h.Find("SceneContentSecondManager"), nullptr);
    EXPECT_TRUE(first->gameObject()->scene()->persistent);
    // Two frames ran before the second load, so more than 2 updates means the kept object is still
    // being updated afterwards.
    EXPECT_GT(first->gameObject()->GetComponent<SingleInstanceTestNeighbour>()->updates, 2);
}

// With both managers in one scene, the order in the scene text decides: A comes first and keeps
// the place with value 1, and B is removed.
TEST(SingleInstance, DuplicateInTheSameSceneLeavesTheOneCreatedFirst) {
    Harness h;
    SingleInstanceTestManager::creations = 0;
    h.LoadText(SceneJson(R"([
      {"name": "A", "components": [{"type": "SingleInstanceTestManager", "value": 1}]},
      {"name": "B", "components": [{"type": "SingleInstanceTestManager", "value": 2}]}
    ])"));
    h.Frames(1);
    ASSERT_TRUE(SingleInstanceTestManager::Instance);
    EXPECT_EQ(SingleInstanceTestManager::Instance->value, 1);
    EXPECT_EQ(h.Find("B"), nullptr);
    EXPECT_EQ(SingleInstanceTestManager::creations, 1);
}

TEST(SingleInstance, ASlotWhoseHolderWasDestroyedIsTakenByTheNextManager) {
    Harness h;
    SingleInstanceTestManager::creations = 0;
    h.LoadText(ManagerScene("FirstManager", 1, "FirstChild"), "One");
    h.rt().Destroy(h.Find("FirstManager"));
    // The destruction is given a frame to take effect before the slot is expected to read empty.
    h.Frames(1);
    EXPECT_FALSE(SingleInstanceTestManager::Instance);
    // No frame follows this load: the new manager claims the free slot in Awake, while the scene
    // is being loaded.
    h.LoadText(ManagerScene("SecondManager", 2, "SecondChild"), "Two");
    ASSERT_TRUE(SingleInstanceTestManager::Instance);
    EXPECT_EQ(SingleInstanceTestManager::Instance->value, 2);
    // One creation for each manager, because this time the second one was not a copy.
    EXPECT_EQ(SingleInstanceTestManager::creations, 2);
}

// Calls to RemoveHeart leave the lives as they were, and the keeper from the first scene stays in
// charge with its own numbers.
TEST(HeartManager, LivesNeverChangeAndALaterKeeperRemovesItself) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Hearts", "tag": "HeartManager",
       "components": [{"type": "HeartManager", "maxHealth": 7, "currentHealth": 6}]}
    ])"),
               "One");
    HeartManager* keeper = HeartManager::Instance.Get();
    ASSERT_NE(keeper, nullptr);
    // 25 single losses and then one of 1000 go far past the 6 lives, so any subtraction, or a
    // floor at zero, would show in the check.
    for (int death = 0; death < 25; ++death) keeper->RemoveHeart(1);
    keeper->RemoveHeart(1000);
    EXPECT_EQ(keeper->currentHealth, 6);

    h.LoadText(SceneJson(R"([
      {"name": "OtherHearts", "tag": "HeartManager",
       "components": [{"type": "HeartManager", "maxHealth": 3, "currentHealth": 3}]}
    ])"),
               "Two");
    h.Frames(1);
    EXPECT_EQ(HeartManager::Instance.Get(), keeper);
    EXPECT_EQ(h.Find("OtherHearts"), nullptr);
    // Both scenes tag their keeper "HeartManager", so code that looks it up by tag must get the
    // surviving one.
    EXPECT_EQ(h.Tagged("HeartManager"), keeper->gameObject());
    EXPECT_EQ(keeper->maxHealth, 7);
    EXPECT_EQ(keeper->currentHealth, 6);
}

}  // namespace
