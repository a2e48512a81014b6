// The dialogue box: typing on real time while the game stands still, the one button, the
// sounds and the face, and the one end action.
#include <gtest/gtest.h>

#include "DialogueScenes.h"

using fakeout::DialogueData;
using fakeout::test::Harness;
using namespace fakeout::test::dialogue;
using namespace fakeout::test::scenes;

namespace {

constexpr double kStep = DialogueManagerStepForTests();

}  // namespace
