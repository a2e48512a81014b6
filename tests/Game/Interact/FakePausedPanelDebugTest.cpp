/*
 * Jumps in level L11 with the button held for the first 21 of 90 frames and prints the greatest
 * height reached, as a trace to read by eye.
 */
#include <gtest/gtest.h>
#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/FakePausedPanel.h"
using fakeout::test::Harness;
using namespace fakeout::test::scenes;
TEST(FakePausedPanelDebug, Trace) {
    Harness h;
    h.Load("Boot"); h.Seconds(0.3); h.Load("L11"); h.Frames(2);
    Character hero(h);
    hero.PressJump();
    float maxY = 0;
    for (int i = 0; i < 90; ++i) { h.Frames(1); maxY = std::max(maxY, hero.position().y); if (i == 20) hero.ReleaseJump(); }
    printf("max y %f  (start %f)\n", maxY, 0.5);
}
