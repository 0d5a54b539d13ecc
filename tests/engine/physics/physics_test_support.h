#pragma once
// Small worlds for the physics tests: a fixture that steps one fixed step per frame,
// builders for balls and boxes, and a component that records physics messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/frames.h"

namespace phystest {

constexpr float kStep = 0.02f;
// A layer of the tests' own for objects that must not touch the rest.
constexpr int kDebrisLayer = 9;

enum class Body { None, Dynamic, Kinematic };

/// One physics message as a receiver saw it.
struct Message {
    std::string what;   // "collision-enter", "collision-exit", "trigger-enter", "trigger-exit"
    std::string other;  // the other collider's object name
    eng::Vec3 impulse{0};
    size_t contacts = 0;
};

/// Records every physics message its object receives.
class Journal : public eng::Behaviour {
    ENG_TYPE(PhysicsJournal)
public:
    void OnCollisionEnter(const eng::Collision& c) override { Add("collision-enter", c); }
    void OnCollisionExit(const eng::Collision& c) override { Add("collision-exit", c); }
    void OnTriggerEnter(eng::Collider* other) override { messages.push_back({"trigger-enter", other->Name()}); }
    void OnTriggerExit(eng::Collider* other) override { messages.push_back({"trigger-exit", other->Name()}); }

    int Count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (const auto& m : messages)
            if (m.what == what && (other.empty() || m.other == other)) ++n;
        return n;
    }
    const Message* Last(const std::string& what) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
    std::vector<Message> messages;

private:
    void Add(const char* what, const eng::Collision& c) {
        messages.push_back({what, c.sceneObject ? c.sceneObject->Name() : "?", c.impulse, c.contacts.size()});
    }
};

inline eng::Rigidbody* AddBody(eng::SceneObject* o, Body body) {
    if (body == Body::None) return nullptr;
    auto* rb = o->AddComponent<eng::Rigidbody>();
    if (body == Body::Kinematic) rb->SetKinematic(true);
    return rb;
}

inline eng::SceneObject* MakeBall(const std::string& name, const eng::Vec3& pos, Body body = Body::Dynamic,
                                  float radius = 0.5f, bool trigger = false) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    o->GetTransform()->SetPosition(pos);
    auto* c = o->AddComponent<eng::SphereCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    AddBody(o, body);
    return o;
}

inline eng::SceneObject* MakeBox(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size,
                                 Body body = Body::None, bool trigger = false) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    o->GetTransform()->SetPosition(pos);
    auto* c = o->AddComponent<eng::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    AddBody(o, body);
    return o;
}

inline Journal* Watch(eng::SceneObject* o) { return o->AddComponent<Journal>(); }

class PhysicsTest : public ::testing::Test {
protected:
    /// `frames` frames of one fixed step each.
    void Step(int frames = 1) { testsupport::RunFrames(world, frames, kStep); }
    eng::World world;
};

}  // namespace phystest
