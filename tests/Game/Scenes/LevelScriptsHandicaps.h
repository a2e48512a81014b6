#pragma once
// Bot scripts of the levels built on the character's own handicaps.
// Included by LevelScripts.h, after the building blocks and before the table.

namespace fakeout::test::scripts {

inline void AddHandicapScripts(ScriptTable& table) {
    (void)table;
}

}  // namespace fakeout::test::scripts
