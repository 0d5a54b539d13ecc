/*
 * Gives render tests a fixture that owns a World, fills it with ready-made objects and turns it
 * into pixels. A test calls the Add helpers, adjusts the returned components, then calls Render()
 * and compares pixels with Near(). The helpers pass no world to SceneObject::Create; the fixture's
 * member exists before a test body runs, so the new objects land in it.
 */
#pragma once
// Scenes for the render tests: a World with helpers to place a camera, a light
// and simple objects, and to render the frame offscreen and read it back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_context.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "tests/support/log_capture.h"

namespace rendertest {

using namespace eng;

using testsupport::LogCapture;

class RenderScene : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 120;

    // With zero euler angles the camera looks along +z, so one at z = -5 faces the origin. It
    // clears to a solid colour unless the test changes clearFlags.
    Camera* AddCamera(const Vec3& position, const Vec3& euler = Vec3(0), Color background = Color(0, 0, 0, 1)) {
        SceneObject* o = SceneObject::Create("Camera");
        o->SetTag("MainCamera");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return c;
    }

    Light* AddLight(const Vec3& euler, Color color = Color(1, 1, 1, 1)) {
        SceneObject* o = SceneObject::Create("Light");
        o->SetTag("Light");
        o->GetTransform()->SetEulerAngles(euler);
        auto* l = o->AddComponent<Light>();
        l->color = color;
        return l;
    }

    AssetPtr<Material> Unlit(Color c) { return Material::Create(ShaderKind::Unlit, c); }

    MeshRenderer* AddShape(const char* builtin, const Vec3& position, AssetPtr<Material> material,
                           const Vec3& scale = Vec3(1), const char* name = "Shape") {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->SetSharedMesh(AssetPtr<Mesh>::Borrow(Mesh::Builtin(builtin)));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    /// The frame as drawn now (no frame step); skips the test without GL.
    Bitmap Render(int w = kW, int h = kH) {
        std::string error;
        // The final 0 is the time step, so the scene is drawn as the test placed it.
        Bitmap img = RenderWorldOffscreen(world, w, h, &error, 0);
        // A non-fatal failure: the empty bitmap is still returned, so callers assert on it before
        // reading pixels.
        if (img.Empty()) ADD_FAILURE() << "offscreen rendering failed: " << error;
        return img;
    }

    World world;
};

// Compares by the largest channel difference and ignores alpha. (0.97, 0, 0) against (1, 0, 0)
// differs by 0.03 and passes; 0.04 is about ten steps of an 8-bit channel.
inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 0.04f) {
    float d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << got.r << ", " << got.g << ", " << got.b << ") differs from ("
                                         << want.r << ", " << want.g << ", " << want.b << ") by " << d;
}

}  // namespace rendertest
