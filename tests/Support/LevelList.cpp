/*
 * Reads the level list out of the first scene's file, so that tests follow the order the game
 * itself holds. LevelScenes returns the list of the first Levels component it meets; a file that
 * cannot be read or parsed, or that lacks the list, fails the running test and gives an empty
 * result. AllLevelScenes builds on it and puts each level's existing twins right after the level.
 */
#include "Support/LevelList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Json.h"
#include "Support/Harness.h"

namespace fakeout::test {

namespace {

std::string SceneFile(const std::string& name) {
    return GameDir() + "/Scenes/" + name + ".json";
}

}  // namespace

std::vector<std::string> LevelScenes() {
    const std::string file = SceneFile(kFirstScene);
    std::string text, error;
    if (!engine::ReadTextFile(file, text, error)) {
        ADD_FAILURE() << file << ": " << error;
        return {};
    }
    engine::JsonResult doc = engine::ParseJson(text);
    if (!doc.value) {
        ADD_FAILURE() << file << ": " << doc.error;
        return {};
    }
    for (const auto& object : (*doc.value)["objects"])
        for (const auto& component : object.value("components", engine::Json::array()))
            if (component.value("type", "") == "Levels") {
                if (!component.contains("scenes") || !component["scenes"].is_array()) {
                    ADD_FAILURE() << file << ": Levels has no \"scenes\" list";
                    return {};
                }
                return component["scenes"].get<std::vector<std::string>>();
            }
    ADD_FAILURE() << file << ": no Levels component";
    return {};
}

std::vector<std::string> AllLevelScenes() {
    std::vector<std::string> all;
    for (const std::string& level : LevelScenes()) {
        all.push_back(level);
        for (const char* twin : {"Plus", "Back"})
            if (std::filesystem::exists(SceneFile(level + twin))) all.push_back(level + twin);
    }
    // Added even when LevelScenes came back empty, so an empty result cannot serve as the sign of
    // a failure here.
    all.push_back("SampleScene");
    return all;
}

}  // namespace fakeout::test
