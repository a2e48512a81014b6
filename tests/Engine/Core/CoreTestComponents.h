#pragma once
// Small components the core tests use to watch lifecycle calls, references and routines.

#include <string>
#include <vector>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace coretest {

// Writes "label:Callback" to the runtime log for each lifecycle call.
class CoreTestRecorder : public engine::Component {
    ENGINE_COMPONENT(CoreTestRecorder)
public:
    std::string label = "r";
    int number = 0;
    bool flag = false;
    float speed = 1;
    engine::Vec3 where{};
    void Fields(engine::FieldVisitor& f) override {
        f("label", label)("number", number)("flag", flag)("speed", speed)("where", where);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Update() override { ++updates; }
    int updates = 0;
    static void DeclareMethods(engine::MethodTable<CoreTestRecorder>& m) {
        m("Ping", &CoreTestRecorder::Ping);
        m("SetNumber", &CoreTestRecorder::SetNumber);
    }
    void Ping() { Note("Ping"); }
    void SetNumber(int n) { number = n; }

private:
    void Note(const char* what) { log().Info(label + ":" + what); }
};

// Holds references, to check they resolve and are remapped on copies.
class CoreTestLink : public engine::Component {
    ENGINE_COMPONENT(CoreTestLink)
public:
    engine::Handle<engine::GameObject> target;
    engine::Handle<CoreTestRecorder> recorder;
    std::vector<engine::Handle<engine::GameObject>> list;
    engine::Event onPoke;
    void Fields(engine::FieldVisitor& f) override {
        f("target", target)("recorder", recorder)("list", list)("onPoke", onPoke);
    }
};

// Lifecycle lines of the log, in order, for the given labels' prefix filter.
std::vector<std::string> Lines(const engine::Log& log);

}  // namespace coretest
