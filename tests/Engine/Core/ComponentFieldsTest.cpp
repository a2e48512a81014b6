// Every registered component type, engine and game alike: the fields it writes by default
// read back into a fresh instance without complaint and write out the same again, and a
// copy made by Instantiate writes the same. A codec that loses or changes a value, or a
// default that its own reader refuses, shows up here under the type's name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

engine::FieldContext Context(engine::Runtime& rt, const std::string& type) {
    engine::FieldContext ctx;
    ctx.runtime = &rt;
    ctx.file = "round trip";
    ctx.objectPath = "Host";
    ctx.component = type;
    return ctx;
}

engine::Json WriteFields(engine::Component& component, engine::Runtime& rt, const std::string& type) {
    engine::FieldContext ctx = Context(rt, type);
    engine::Json j = engine::Json::object();
    engine::FieldVisitor write(engine::FieldVisitor::Mode::Write, j, ctx);
    component.Fields(write);
    return j;
}

// The log's error lines from `from` on, one per line.
std::string ErrorsSince(const engine::Log& log, size_t from) {
    std::string out;
    const auto& entries = log.Entries();
    for (size_t i = from; i < entries.size(); ++i)
        if (entries[i].level == engine::LogLevel::Error) out += entries[i].text + "\n";
    return out;
}

// An inactive object: its components are not awoken, so what is written are the declared
// defaults and nothing that Awake or Start would set.
engine::GameObject* InactiveObject(Harness& h, const std::string& name) {
    engine::GameObject* o = h.rt().CreateObject(name);
    o->SetActive(false);
    return o;
}

class ComponentFields : public ::testing::TestWithParam<std::string> {};

TEST_P(ComponentFields, DefaultsWrittenReadBackAndCopiedWriteTheSame) {
    const std::string& type = GetParam();
    const engine::ComponentInfo* info = engine::ComponentRegistry::Get().Find(type);
    ASSERT_NE(info, nullptr);

    Harness h;
    h.LoadText(SceneJson("[]"));
    engine::GameObject* host = InactiveObject(h, "Host");
    engine::Component* original = host->AddComponent(info->create());
    ASSERT_NE(original, nullptr);
    const engine::Json written = WriteFields(*original, h.rt(), type);

    engine::GameObject* other = InactiveObject(h, "Other");
    engine::Component* fresh = other->AddComponent(info->create());
    const size_t logBefore = h.log().Entries().size();
    engine::FieldContext ctx = Context(h.rt(), type);
    try {
        engine::FieldVisitor read(written, ctx);
        fresh->Fields(read);
        read.CheckUnknown({});
    } catch (const engine::LoadError& e) {
        FAIL() << "its own defaults do not load: " << e.what() << "\nwritten: " << written.dump();
    }
    EXPECT_EQ(ErrorsSince(h.log(), logBefore), "") << "written: " << written.dump();

    const engine::Json rewritten = WriteFields(*fresh, h.rt(), type);
    EXPECT_EQ(rewritten, written) << "written: " << written.dump() << "\nread back: " << rewritten.dump();

    engine::GameObject* copy = h.rt().Instantiate(*host);
    ASSERT_NE(copy, nullptr);
    engine::Component* copied = copy->GetComponentByTypeName(type);
    ASSERT_NE(copied, nullptr);
    const engine::Json copiedFields = WriteFields(*copied, h.rt(), type);
    EXPECT_EQ(copiedFields, written) << "written: " << written.dump() << "\ncopy: " << copiedFields.dump();
    EXPECT_EQ(ErrorsSince(h.log(), logBefore), "");
}

// Names are C++ class names, so they serve as test names as they are.
INSTANTIATE_TEST_SUITE_P(EveryRegisteredType, ComponentFields,
                         ::testing::ValuesIn(engine::ComponentRegistry::Get().Names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
