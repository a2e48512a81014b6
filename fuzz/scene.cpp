// Scene loader with templates. The input's first part is a scene file; its optional second
// part (after a "%%" line) becomes the template "Templates/Fuzz.json", which the scene may use
// next to the shipped templates. A scene that loads runs a few frames, so that its objects
// wake, start and meet the physics.
#include "Engine/Core/Log.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

namespace {
constexpr int kFrames = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& game = MirrorGameDir();
    const std::string input = AsText(data, size);
    std::string_view templateText;
    const std::string_view sceneText = SplitParts(input, templateText);
    if (!WriteFile(game + "/Scenes/Templates/Fuzz.json", templateText))
        Violation("cannot write the template");
    auto runtime = MakeRuntime(game);
    if (runtime->LoadSceneFromText("Fuzz", std::string(sceneText))) {
        runtime->RunFrames(kFrames);
    } else if (runtime->log().Count(engine::LogLevel::Error) == 0) {
        Violation("a scene was refused without an error line");
    }
    return 0;
}
