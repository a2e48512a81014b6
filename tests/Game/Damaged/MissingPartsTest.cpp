// A hazard that lacks a part it needs keeps the level running and says so in one line, however
// many frames the fault lasts.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Game/Enemy/EnemyScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;
using fakeout::test::enemies::Teleport;
using fakeout::test::enemies::Toucher;

namespace {

// One faulty scene and the log line it must produce. An entry of `objects` is pasted into the
// scene's array as it is, so it may hold several objects joined by commas, as the one from
// GunAround() does.
struct MissingPart {
    const char* what;
    std::vector<std::string> objects;
    // Runs after the first second, for a part that goes away while the level plays.
    std::function<void(Harness&)> midway;
    engine::LogLevel level;
    const char* line;  // a piece of the line that must appear exactly once
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in place of
// its raw bytes.
void PrintTo(const MissingPart& c, std::ostream* os) {
    *os << c.what;
}

// Counts log entries, not occurrences: a piece found twice in one entry counts once, and the same
// text at another level does not count.
size_t LinesWith(Harness& h, engine::LogLevel level, const std::string& piece) {
    size_t n = 0;
    for (const auto& e : h.log().Entries())
        if (e.level == level && e.text.find(piece) != std::string::npos) ++n;
    return n;
}

// A gun at the origin firing every tenth of a second at whoever is inside; its stand-in for the
// character waits outside until the level has run a second.
std::string GunAround(const std::string& components, const std::string& fields) {
    return Toucher(-10, 0) +
           R"(, {"name": "Gun", "children": [{"name": "Muzzle", "id": "muzzle"}],
                 "components": [{"type": "CircleCollider2D", "radius": 3, "isTrigger": true}, )" +
           components + R"({"type": "Gun", "fireRate": 0.1)" + fields + "}]}";
}

// One unit from the gun is inside its area. In the two seconds that follow, a period of 0.1 s
// gives about twenty chances to fire, so a report made per shot would show up as repeats.
void StepIn(Harness& h) {
    Teleport(*h.Find("Toucher"), {-1, 0});
}

// The box is 1 high and centred at -0.5, which puts its surface at y 0, where the player is
// placed.
std::string TrailFloor() {
    return R"({"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
               "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})";
}

class MissingParts : public ::testing::TestWithParam<MissingPart> {};

TEST_P(MissingParts, AreReportedOnceWhileTheLevelRuns) {
    const MissingPart& c = GetParam();
    SCOPED_TRACE(c.what);
    Harness h;
    std::vector<std::string> objects{Services(), DeathRoad()};
    objects.insert(objects.end(), c.objects.begin(), c.objects.end());
    std::string body;
    // The separator goes before every object but the first, because JSON allows no trailing comma.
    for (const auto& o : objects) body += (body.empty() ? "" : ",\n") + o;
    h.LoadText(fakeout::test::SceneJson("[" + body + "]"));
    h.Seconds(1);
    // A case with nullptr leaves the function empty, and calling an empty std::function throws.
    if (c.midway) c.midway(h);
    h.Seconds(2);
    // Counted after all three seconds, so both silence and a repeat on a later frame fail.
    EXPECT_EQ(LinesWith(h, c.level, c.line), 1u);
}

// The first two pieces match the start of a message and not its reason, so a second, different
// error from the same component would also break the count. The ghost case starts complete and
// loses the recorder along with the player after one second; it expects a warning, the others an
// error. Cases are named by index, as their descriptions contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingParts,
    ::testing::Values(MissingPart{"a homing bullet without a body",
                                  {R"({"name": "Homer", "components": [{"type": "SmoothHomingBullet"}]})"},
                                  nullptr,
                                  engine::LogLevel::Error,
                                  "SmoothHomingBullet on \"Homer\" in scene"},
                      MissingPart{
                          "a trail recorder without a body",
                          {R"({"name": "Recorder", "components": [{"type": "PlayerTrailRecorder"}]})"},
                          nullptr,
                          engine::LogLevel::Error,
                          "PlayerTrailRecorder on \"Recorder\" in scene"},
                      MissingPart{"a gun without a fire point, the character inside",
                                  {GunAround(R"({"type": "BulletPool"}, )", "")},
                                  StepIn,
                                  engine::LogLevel::Error,
                                  "firePoint is not set; it fires nothing"},
                      MissingPart{"a gun without a pool, the character inside",
                                  {GunAround("", R"(, "firePoint": "#muzzle")")},
                                  StepIn,
                                  engine::LogLevel::Error,
                                  "there is no BulletPool on its object; it fires nothing"},
                      MissingPart{"a ghost whose recorder goes away",
                                  {TrailFloor(), Player(0, 0, R"({"type": "PlayerTrailRecorder"})"),
                                   R"({"name": "Ghost", "position": [-2, 0.5], "components": [
                          {"type": "SpriteRenderer", "sprite": "shape:rounded"},
                          {"type": "Animator", "controller": "Animations/TrailGhost.json"},
                          {"type": "GhostFollower", "player": "#player"}]})"},
                                  [](Harness& h) { h.rt().Destroy(h.Tagged("Player")); },
                                  engine::LogLevel::Warning,
                                  "the recorder is gone; the ghost stops"}),
    [](const ::testing::TestParamInfo<MissingPart>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
