// Handle fields to component classes a file only declares: a lower layer holds
// them, and the field lists reach the class through its registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/fields.h"
#include "support/world.h"

class DeclaredTarget;  // defined and registered in declared_target.cpp only
class NeverDefined;    // no class, no registration

namespace {

// Both handles are instantiated here on incomplete types, so this class compiling at all is part
// of the test. Including a definition of the target would defeat it.
class DeclaredHolder : public engine::Component {
public:
    engine::Handle<DeclaredTarget> target;
    engine::Handle<NeverDefined> stray;

    // One list serves both reading a scene and writing an object back. The strings are the JSON
    // keys.
    template <class V>
    void fields(V& v) {
        v("target", target)("stray", stray);
    }
};

// Looks for a part of the text, so the tests do not depend on the full wording of an issue.
bool any_issue(const engine::FieldReport& r, const std::string& part) {
    return std::any_of(r.issues().begin(), r.issues().end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// Builds three objects: one with the target component, one with no components, and the holder with
// the given fields. The handles are set by object name, so a test chooses what happens through the
// name it passes.
engine::Json holder_scene(engine::Json target_fields) {
    return engine::Json::array(
        {{{"name", "Target"}, {"components", {{{"type", "DeclaredTarget"}}}}},
         {{"name", "Plain"}},
         {{"name", "Holder"}, {"components", {{{"type", "DeclaredHolder"}, {"fields", target_fields}}}}}});
}

}  // namespace

ENGINE_COMPONENT(DeclaredHolder);

TEST(DeclaredHandles, ReadWriteAndExpireThroughTheRegistration) {
    testing_support::World world;
    engine::FieldReport report;
    world->build_objects(holder_scene({{"target", "Target"}}), report);
    ASSERT_TRUE(report.ok()) << report.issues()[0];
    auto* holder = world->find("Holder")->get_component<DeclaredHolder>();
    engine::GameObject* target = world->find("Target").get();
    ASSERT_NE(holder, nullptr);
    // Fatal, because the lines below follow this pointer.
    ASSERT_NE(holder->target.get(), nullptr);

    // The handle reaches the target's component and names its object when written.
    engine::Component* reached = engine::component_of(holder->target.get(), typeid(DeclaredTarget*));
    // The cast to a component goes through typeid of the pointer type, as typeid of an incomplete
    // class does not compile.
    EXPECT_EQ(&reached->object(), target);
    EXPECT_EQ(engine::handle_of(holder->target.get()).get(), holder->target.get());
    const engine::Json written = world->describe_object(holder->object());
    // The scene named the target by its name, but it is written back as an id. The handle that was
    // never set is written as null.
    EXPECT_EQ(written["components"][0]["fields"]["target"], engine::Json({{"id", target->id()}}))
        << written.dump();
    EXPECT_TRUE(written["components"][0]["fields"]["stray"].is_null());

    world->destroy(target);
    // The handle is checked only after a step has followed the destroy, so this says nothing about
    // its value in between.
    world.step();
    EXPECT_EQ(holder->target.get(), nullptr);  // empty once its target is gone
}

TEST(DeclaredHandles, AnObjectWithoutTheClassOrAnUnregisteredClassIsReported) {
    testing_support::World world;
    engine::FieldReport report("holder.json");
    // Two different failures at once. "Plain" exists but lacks the component; "Target" exists too,
    // so the only thing wrong with stray is that its class has no registration.
    world->build_objects(holder_scene({{"target", "Plain"}, {"stray", "Target"}}), report);
    EXPECT_TRUE(any_issue(report, "object \"Plain\" has no DeclaredTarget"));
    EXPECT_TRUE(any_issue(report, "no registered component class"));
    // A field that cannot be filled is reported and left empty, while the object and its component
    // are still built.
    auto* holder = world->find("Holder")->get_component<DeclaredHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->target.get(), nullptr);
    EXPECT_EQ(holder->stray.get(), nullptr);
    // A null pointer gives an empty handle even for a class that is not registered.
    EXPECT_EQ(engine::handle_of(static_cast<NeverDefined*>(nullptr)).get(), nullptr);
}
