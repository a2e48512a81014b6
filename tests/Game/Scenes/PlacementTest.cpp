// Every component the game defines is placed in a scene a player reaches: the first scene, the
// menus, a level of the list, its twins or the example level, templates followed. A component
// added later cannot stay out of the game unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Json.h"
#include "Support/Harness.h"
#include "Support/LevelList.h"

namespace {

namespace fs = std::filesystem;
using fakeout::test::GameDir;

// Placed by nothing on purpose: an empty marker with no behaviour of its own.
const std::set<std::string> kNeverPlaced = {"RotationObjectJump"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The class names that the game's own sources declare as components.
std::set<std::string> GameComponents() {
    std::set<std::string> names;
    const std::regex declared(R"(ENGINE_COMPONENT\((\w+)\))");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GameDir()) / "Scripts")) {
        if (entry.path().extension() != ".h") continue;
        const std::string text = ReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// Collects every component type of a scene or template file, and of the templates it names
// (as "template" or as a "template:File.json" reference), each file once.
void CollectTypes(const std::string& file, std::set<std::string>& seen, std::set<std::string>& types) {
    if (!seen.insert(file).second) return;
    const fs::path path = fs::path(GameDir()) / "Scenes" / file;
    engine::JsonResult doc = engine::ParseJson(ReadFile(path));
    ASSERT_TRUE(doc.value) << path << ": " << doc.error;
    std::vector<const engine::Json*> todo{&*doc.value};
    while (!todo.empty()) {
        const engine::Json& j = *todo.back();
        todo.pop_back();
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s.rfind("template:", 0) == 0) CollectTypes(s.substr(9), seen, types);
        } else if (j.is_object()) {
            if (auto t = j.find("template"); t != j.end() && t->is_string())
                CollectTypes(t->get<std::string>(), seen, types);
            if (auto c = j.find("components"); c != j.end() && c->is_array())
                for (const auto& comp : *c)
                    if (comp.is_object() && comp.contains("type") && comp["type"].is_string())
                        types.insert(comp["type"].get<std::string>());
            for (const auto& [key, value] : j.items()) todo.push_back(&value);
        } else if (j.is_array()) {
            for (const auto& value : j) todo.push_back(&value);
        }
    }
}

TEST(Placement, EveryGameComponentIsInAScenePlayersReach) {
    const std::set<std::string> defined = GameComponents();
    ASSERT_FALSE(defined.empty());
    for (const std::string& name : defined)
        EXPECT_NE(engine::ComponentRegistry::Get().Find(name), nullptr) << name << " is not registered";

    std::vector<std::string> reached = {fakeout::test::kFirstScene, "StartPage", "LevelSelect"};
    for (const std::string& level : fakeout::test::AllLevelScenes()) reached.push_back(level);
    std::set<std::string> seen, placed;
    for (const std::string& scene : reached)
        ASSERT_NO_FATAL_FAILURE(CollectTypes(scene + ".json", seen, placed));

    for (const std::string& name : defined) {
        if (kNeverPlaced.count(name)) {
            EXPECT_EQ(placed.count(name), 0u) << name << " is placed now: drop it from the exceptions";
            continue;
        }
        EXPECT_EQ(placed.count(name), 1u) << name << " is placed in no scene a player reaches";
    }
}

}  // namespace
