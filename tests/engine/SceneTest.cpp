/*
 * Checks the life cycle of objects and components in a real world: first start, deactivation,
 * copying, parenting, lookup and deferred destruction. A recording behaviour writes the callbacks
 * it gets to a shared journal, and several tests compare its contents and order after stepping
 * frames by hand. World, clock and journal are reset before each test, and the world once more
 * after it.
 */
#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> journal;

class Recorder : public Cloneable<Recorder, Behaviour> {
public:
    // The tag is read at the time of each callback. AddComponent runs Awake before it returns, so
    // a tag set on its result comes too late for the awake entry, which still says r.
    std::string tag = "r";
    void Awake() override { journal.push_back(tag + ".awake"); }
    void Start() override { journal.push_back(tag + ".start"); }
    void Update() override { journal.push_back(tag + ".update"); }
    void LateUpdate() override { journal.push_back(tag + ".late"); }
    void OnDestroy() override { journal.push_back(tag + ".destroy"); }
    void OnDisable() override { journal.push_back(tag + ".disable"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Time::Reset();
        journal.clear();
    }
    void TearDown() override { World::Reset(); }
    void frame() {
        Time::BeginFrame(1.0 / 60);
        World::Step();
    }
};
} // namespace

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesWeakHandles) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // Weak handles are used because the objects are gone after frame(), when the raw pointers must
    // no longer be followed.
    Weak<GameObject> weakParent(parent), weakChild(child);
    GameObject::Destroy(parent);
    EXPECT_TRUE(weakParent) << "still there until the frame ends";
    EXPECT_TRUE(weakChild);
    frame();
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakChild) << "children go with their parent";
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(SceneTest, BehavioursStartOnceBeforeTheirFirstUpdateInTheFrameAfterTheyAreAdded) {
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake"}));
    frame();
    frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.awake", "r.start", "r.update", "r.late", "r.update", "r.late"}));
}

TEST_F(SceneTest, InactiveObjectsSkipTheirStepsAndDisableTheirBehaviours) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    frame();
    // The first frame uses up start and the first update, so clearing here leaves only what
    // deactivating the parent causes.
    journal.clear();
    parent->SetActive(false);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays set; it is inactive only through its parent.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(SceneTest, CopyDuplicatesComponentsAndChildrenWithTheirLocalPlacement) {
    GameObject* original = GameObject::Create("template");
    original->AddComponent<Recorder>()->tag = "t";
    GameObject* child = GameObject::Create("part", &original->transform());
    child->transform().SetLocalPosition({1, 2, 0});
    original->SetLayer(8);
    GameObject* copy = GameObject::Copy(*original, Vec3{5, 5, 0}, Quat::Identity());
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->layer(), 8);
    ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Recorder>()->tag, "t");
    ASSERT_EQ(copy->transform().childCount(), 1);
    Vec3 p = copy->transform().GetChild(0)->position();
    // The copy sits at (5, 5) unrotated and its child keeps the local (1, 2), which gives (6, 7).
    EXPECT_FLOAT_EQ(p.x, 6);
    EXPECT_FLOAT_EQ(p.y, 7);
}

TEST_F(SceneTest, ParentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    GameObject* kept = GameObject::Create("kept");
    kept->transform().SetPosition({10, 4, 0});
    kept->transform().SetParent(&parent->transform());
    EXPECT_NEAR(kept->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(kept->transform().position().y, 4, 1e-4);
    EXPECT_NEAR(kept->transform().localPosition().x, 2, 1e-4) << "(0,4) turned back by 90 degrees, halved";
    GameObject* local = GameObject::Create("local");
    local->transform().SetLocalPosition({1, 0, 0});
    local->transform().SetParent(&parent->transform(), false);
    // With false the local values are kept and the world placement changes: (1, 0) doubled is (2,
    // 0), turned by 90 degrees (0, 2), moved by the parent's position (10, 2).
    EXPECT_NEAR(local->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(local->transform().position().y, 2, 1e-4);
}

TEST_F(SceneTest, DestroyingAComponentRemovesOnlyIt) {
    GameObject* object = GameObject::Create("o");
    Weak<Recorder> recorder(object->AddComponent<Recorder>());
    GameObject::Destroy(recorder.Get());
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr) << "gone from lookups at once";
    // The component itself lives until this frame ends; then OnDestroy makes the last journal
    // entry and the handle empties, while the object stays.
    frame();
    EXPECT_FALSE(recorder);
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(journal.back(), "r.destroy");
}

TEST_F(SceneTest, FindReturnsActiveObjectsByName) {
    GameObject* a = GameObject::Create("Manager");
    EXPECT_EQ(GameObject::Find("Manager"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Manager"), nullptr);
}
