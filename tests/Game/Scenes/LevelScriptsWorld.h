#pragma once
// Bot scripts of the levels built on gravity, colours, the camera, moving platforms and finger-driven
// objects. Included by LevelScripts.h, after the building blocks and before the table.

namespace fakeout::test::scripts {

inline void AddWorldScripts(ScriptTable& table) {
    (void)table;
}

}  // namespace fakeout::test::scripts
