#pragma once
// Bot scripts of the levels built on device and timing puzzles, enemies and coins.
// Included by LevelScripts.h, after the building blocks and before the table.

namespace fakeout::test::scripts {

inline void AddPuzzleScripts(ScriptTable& table) {
    (void)table;
}

}  // namespace fakeout::test::scripts
