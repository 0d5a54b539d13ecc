/*
 * Gives the core tests a component that leaves a trace of its lifecycle. Each traced call goes
 * through Note into one journal shared by all instances, as "r:Awake" for the default label, so
 * the order of calls across objects can be compared.
 */
#pragma once
// Small components used by the core tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace coretest {

/// Records its lifecycle calls into a shared journal.
class Recorder : public eng::Behaviour {
    ENG_TYPE(Recorder)
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        ++updates;
    }
    // Counted only, not written to the journal.
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Base fields come first; the two counters are left out, so they are not carried by
    // reflection.
    void Reflect(eng::Reflector& r) override {
        Behaviour::Reflect(r);
        r.Field("label", label);
        r.Field("speed", speed);
        r.Field("target", target);
        r.Field("partner", partner);
        r.Field("list", list);
    }
    void Note(const char* what) { Journal().push_back(label + ":" + what); }

    std::string label = "r";
    float speed = 1;
    int updates = 0;
    int fixedUpdates = 0;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Recorder> partner;
    std::vector<eng::Ref<eng::SceneObject>> list;
};

}  // namespace coretest
