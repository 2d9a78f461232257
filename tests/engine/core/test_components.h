/*
 * Supplies the components, type registry and World that the core tests share. Recorder turns the
 * hooks it overrides into lines of the journal, Faulty breaks during its tick, and Holder offers
 * fields of several kinds for a scene to fill. makeTestWorld builds a World on the shared registry
 * and empties the journal, so call it before the actions whose entries a test compares.
 */
#pragma once
// Small components that record what the World does to them.
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/engine_types.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"

namespace rodovia::testing {

// Being inline, this is one list for the whole test program; entries stay until someone clears
// them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
  public:
    std::string label = "r";
    int pings = 0;
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onTick() override { note("tick"); }
    void onLateTick() override { note("late"); }
    void onPhysicsTick() override { note("physics"); }
    void onTriggerEnter(SceneObject& other) override { note("enter " + other.name); }
    void onTriggerExit(SceneObject& other) override { note("exit " + other.name); }
    void onGui() override { note("gui"); }
    void Ping() {
        ++pings;
        note("ping");
    }
    // Takes an argument, so a test can see what a button's binding passed.
    void Say(std::string word) { note("say " + word); }

    static void reflect(TypeBuilder<Recorder>& t) {
        FIELD(t, label);
        FIELD(t, pings);
        OPERATION(t, Ping);
        OPERATION(t, Say);
    }

  private:
    void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

// Reads past the end of a scene array in every frame tick.
class Faulty : public Component {
  public:
    Array<float> values;
    int ticks = 0;
    void onTick() override {
        // Counted before the bad access, so ticks tells how often the hook ran; 100 or more would
        // mean the access went through.
        ++ticks;
        values[values.Length()] = 1;
        ticks += 100;  // never reached
    }
    static void reflect(TypeBuilder<Faulty>& t) {
        FIELD(t, values);
        FIELD(t, ticks);
    }
};

class Holder : public Component {
  public:
    Ref<SceneObject> target;
    Ref<Recorder> recorder;
    Array<Ref<SceneObject>> list;
    Vector3 where;
    Color tint;
    bool flag = false;
    static void reflect(TypeBuilder<Holder>& t) {
        FIELD(t, target);
        FIELD(t, recorder);
        FIELD(t, list);
        FIELD(t, where);
        FIELD(t, tint);
        FIELD(t, flag);
    }
};

// Built on first use and kept until the program ends, so worlds can share it.
inline const TypeRegistry& testRegistry() {
    static const TypeRegistry r = [] {
        TypeRegistry reg;
        registerEngineTypes(reg);
        reg.add<Recorder>("Recorder");
        reg.add<Faulty>("Faulty");
        reg.add<Holder>("Holder");
        return reg;
    }();
    return r;
}

inline std::unique_ptr<World> makeTestWorld() {
    WorldOptions o;
    o.assetsDir = RODOVIA_TEST_DATA_DIR;
    o.culture = Culture::named("en_US");
    auto w = std::make_unique<World>(testRegistry(), PreferenceStore::inMemory(), o);
    w->log().setEcho(false);
    // This also drops the entries of any other World still in use.
    journal().clear();
    return w;
}

}  // namespace rodovia::testing
