// Transforms keep their world state between writes: every read must still be what folding the
// local values up through the ancestors gives, bit for bit, whatever was written, reparented,
// switched off or read before; and a watch hears of each move.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "Engine/Core/Runtime.h"
#include "Support/Harness.h"

using engine::Affine2;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The world state folded afresh from the local values, child first, as an uncached read does.
struct Folded {
    Affine2 matrix;
    Vec3 position;
    float rotationZ = 0;
    Vec3 lossyScale;
};

Affine2 LocalOf(const Transform& t) {
    const Vec3 p = t.localPosition(), s = t.localScale();
    const float r = t.localEulerAngles().z * engine::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Folded Fold(const GameObject& o) {
    const Transform& t = o.transform();
    Folded f{LocalOf(t), {}, t.localEulerAngles().z, t.localScale()};
    float z = t.localPosition().z;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        f.matrix = LocalOf(p->transform()) * f.matrix;
        z += p->transform().localPosition().z;
        f.rotationZ += p->transform().localEulerAngles().z;
        const Vec3 ps = p->transform().localScale();
        f.lossyScale = {f.lossyScale.x * ps.x, f.lossyScale.y * ps.y, f.lossyScale.z * ps.z};
    }
    const Vec2 xy = f.matrix.Apply({0, 0});
    f.position = {xy.x, xy.y, z};
    return f;
}

uint32_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

// Which world read to check; each reads through the cache.
enum class Read { Position, Rotation, Scale, Matrix, All };

void ExpectFresh(const GameObject& o, Read read) {
    SCOPED_TRACE(o.Path());
    const Folded f = Fold(o);
    const Transform& t = o.transform();
    if (read == Read::Position || read == Read::All) {
        const Vec3 p = t.position();
        EXPECT_EQ(Bits(p.x), Bits(f.position.x));
        EXPECT_EQ(Bits(p.y), Bits(f.position.y));
        EXPECT_EQ(Bits(p.z), Bits(f.position.z));
    }
    if (read == Read::Rotation || read == Read::All) {
        EXPECT_EQ(Bits(t.rotationZ()), Bits(f.rotationZ));
    }
    if (read == Read::Scale || read == Read::All) {
        const Vec3 s = t.lossyScale();
        EXPECT_EQ(Bits(s.x), Bits(f.lossyScale.x));
        EXPECT_EQ(Bits(s.y), Bits(f.lossyScale.y));
    }
    if (read == Read::Matrix || read == Read::All) {
        const Affine2 m = t.WorldMatrix();
        for (auto [got, want] : {std::pair{m.a, f.matrix.a},
                                 {m.b, f.matrix.b},
                                 {m.c, f.matrix.c},
                                 {m.d, f.matrix.d},
                                 {m.tx, f.matrix.tx},
                                 {m.ty, f.matrix.ty}}) {
            EXPECT_EQ(Bits(got), Bits(want));
        }
    }
}

TEST(Transforms, ReadsFollowWritesToAncestorsThatWereReadInBetween) {
    Harness h;
    h.LoadText(SceneJson("[]"));
    GameObject* a = h.rt().CreateObject("A");
    GameObject* b = h.rt().CreateObject("B", a);
    GameObject* c = h.rt().CreateObject("C", b);
    GameObject* other = h.rt().CreateObject("Other");
    other->transform().SetLocalPosition({10, 0, 1});
    other->transform().SetLocalEulerAngles({0, 0, 90});
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetLocalPosition({1, 0, 0});
    c->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(c->transform().position(), (Vec3{4, 0, 0}));
    // Written twice with only the top read between: the grandchild sees the second write.
    a->transform().SetLocalPosition({0, 5, 0});
    EXPECT_EQ(a->transform().position(), (Vec3{0, 5, 0}));
    a->transform().SetLocalPosition({0, 7, 0});
    EXPECT_EQ(c->transform().position(), (Vec3{4, 7, 0}));
    ExpectFresh(*c, Read::All);
    // Moved under another parent without keeping its place: the new line of ancestors counts.
    b->SetParent(other, false);
    ExpectFresh(*c, Read::All);
    EXPECT_NEAR(c->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 2, 1e-5);
    EXPECT_EQ(c->transform().rotationZ(), 90);
    // Keeping its place: the same world position, read through the new parent.
    const Vec3 before = b->transform().position();
    b->SetParent(a, true);
    EXPECT_NEAR(b->transform().position().x, before.x, 1e-5);
    EXPECT_NEAR(b->transform().position().y, before.y, 1e-5);
    ExpectFresh(*c, Read::All);
    // Switched off, moved through its parent while off, switched on.
    b->SetActive(false);
    a->transform().SetLocalEulerAngles({0, 0, 45});
    b->SetActive(true);
    ExpectFresh(*c, Read::All);
}

TEST(Transforms, EveryReadMatchesTheFoldAfterAnyMixOfWritesReparentingAndReads) {
    Harness h;
    h.LoadText(SceneJson("[]"));
    std::vector<GameObject*> objects;
    for (int i = 0; i < 9; ++i)
        objects.push_back(
            h.rt().CreateObject("O" + std::to_string(i), i > 0 ? objects[(i - 1) / 2] : nullptr));
    std::mt19937 rng(7);
    auto pick = [&]() { return objects[rng() % objects.size()]; };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        GameObject* o = pick();
        Transform& t = o->transform();
        switch (rng() % 10) {
            case 0:
                t.SetLocalPosition({value(-5, 5), value(-5, 5), value(-1, 1)});
                break;
            case 1:
                t.SetLocalEulerAngles({0, 0, value(-180, 180)});
                break;
            case 2:
                t.SetLocalScale({value(-2, 2), value(-2, 2), 1});
                break;
            case 3:
                t.SetPosition(Vec2{value(-20, 20), value(-20, 20)});
                break;
            case 4:
                t.SetRotationZ(value(-360, 360));
                break;
            case 5: {
                GameObject* p = rng() % 4 ? pick() : nullptr;
                if (p == o || (p && p->IsDescendantOf(o))) break;
                o->SetParent(p, rng() % 2);
                break;
            }
            case 6:
                o->SetActive(!o->activeSelf());
                break;
            case 7:
                if (objects.size() < 16)
                    objects.push_back(h.rt().Instantiate(*o, rng() % 2 ? pick() : nullptr));
                break;
            default:
                break;  // a read only
        }
        ExpectFresh(*pick(), static_cast<Read>(rng() % 4));
        if (step % 500 == 499)
            for (GameObject* each : objects) ExpectFresh(*each, Read::All);
        if (::testing::Test::HasFailure()) return;
    }
}

// The turn of the local matrix is kept with the angle it came from: turning back and forth,
// to angles that compare equal but differ in sign (0 and -0), or writing only the position
// and scale in between, the matrix is still the one a fresh cosine and sine give.
TEST(Transforms, LocalTurnFollowsEveryAngleToTheBit) {
    Harness h;
    h.LoadText(SceneJson("[]"));
    GameObject* o = h.rt().CreateObject("Turning");
    Transform& t = o->transform();
    struct Write {
        const char* what;
        float degrees;  // the z angle written
        bool turn;      // false: position and scale only
    } writes[] = {
        {"unturned", 0, false},        {"minus zero", -0.0f, true}, {"zero again", 0, true},
        {"a quarter", 90, true},       {"moved only", 90, false},   {"a tiny turn", 1e-30f, true},
        {"its mirror", -1e-30f, true}, {"half", 180, true},         {"back to minus zero", -0.0f, true},
        {"scaled only", -0.0f, false},
    };
    float step = 1;
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        if (w.turn) t.SetLocalEulerAngles({0, 0, w.degrees});
        step += 0.5f;
        t.SetLocalPosition({step, -step, 0});
        t.SetLocalScale({step, 2 * step, 1});
        ExpectFresh(*o, Read::Matrix);
    }
}

struct CountingWatch final : engine::TransformWatch {
    int told = 0;
    void TransformMoved() override { ++told; }
};

TEST(Transforms, AWatchHearsOfMovesFromAboveOnceUntilThePoseIsReadAgain) {
    Harness h;
    h.LoadText(SceneJson("[]"));
    GameObject* top = h.rt().CreateObject("Top");
    GameObject* mid = h.rt().CreateObject("Mid", top);
    GameObject* leaf = h.rt().CreateObject("Leaf", mid);
    GameObject* elsewhere = h.rt().CreateObject("Elsewhere");
    CountingWatch w;
    (void)leaf->transform().position();
    leaf->transform().AddWatch(w);
    struct Case {
        const char* what;
        std::function<void()> act;
        int told;
    };
    const std::vector<Case> cases = {
        {"its own write",
         [&] {
             leaf->transform().SetLocalPosition({1, 0, 0});
         },
         1},
        {"a grandparent's write",
         [&] {
             top->transform().SetLocalScale({2, 1, 1});
         },
         1},
        {"two writes above, the parent read between",
         [&] {
             top->transform().SetLocalPosition({0, 1, 0});
             (void)mid->transform().position();
             top->transform().SetLocalPosition({0, 2, 0});
         },
         1},
        {"a reparenting", [&] { mid->SetParent(elsewhere, false); }, 1},
        {"a write elsewhere",
         [&] {
             top->transform().SetLocalPosition({5, 5, 0});
         },
         0},
        {"a sibling's write", [&] { h.rt().CreateObject("Sibling", mid)->transform().SetLocalPosition({}); },
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        w.told = 0;
        k.act();
        EXPECT_EQ(w.told, k.told);
        k.act();  // not read in between: nothing more to tell
        EXPECT_EQ(w.told, k.told);
        ExpectFresh(*leaf, Read::All);
    }
    leaf->transform().RemoveWatch(w);
    leaf->transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(w.told, 0);
}

}  // namespace
