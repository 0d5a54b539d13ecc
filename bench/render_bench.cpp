// One offscreen frame of a portrait scene of 150 objects (the size of a level:
// blocks, rings, pickups, decorations, a few transparent ones), fogged and lit,
// at the window's 540x960 with the default quality's multisampling. Counters:
// draw calls and triangles per frame. The frame is finished (glFinish) inside
// the timing so the rasteriser's work counts, not only the submission.

#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace eng;

void BuildScene150(World& world) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 8.4f, -16});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.5f, 0.7f, 0.9f, 1);
    SceneObject* light = SceneObject::Create("Light");
    light->SetTag("Light");
    light->GetTransform()->SetEulerAngles({50, -30, 0});
    light->AddComponent<Light>();
    RenderSettings& s = RenderSettings::Current();
    s.fog = true;
    s.fogStartDistance = 20;
    s.fogEndDistance = 60;

    const char* meshes[] = {"Cube", "Cube", "Cube", "Sphere", "Cylinder", "Torus"};
    std::vector<AssetPtr<Material>> mats;
    for (int i = 0; i < 6; ++i) mats.push_back(Material::Create(ShaderKind::Lit, Color(0.3f + 0.1f * i, 0.5f, 0.8f - 0.1f * i, 1)));
    auto glass = Material::Create(ShaderKind::Lit, Color(0.6f, 0.9f, 1, 0.4f));
    glass->blend = BlendMode::Alpha;
    glass->zWrite = false;
    for (int i = 0; i < 150; ++i) {
        SceneObject* o = SceneObject::Create("Obj");
        // Six columns by twenty-five rows, all in view of the portrait camera.
        o->GetTransform()->SetPosition({float(i % 6) * 1.8f - 4.5f, float(i / 6) * 0.7f, 2 + float(i % 3)});
        o->GetTransform()->SetEulerAngles({0, float(i * 17 % 90), 0});
        o->GetTransform()->SetLocalScale(Vec3(0.6f));
        o->AddComponent<MeshFilter>()->SetSharedMesh(AssetPtr<Mesh>::Borrow(Mesh::Builtin(meshes[i % 6])));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(i % 15 == 0 ? glass : mats[(i / 6) % mats.size()]);
    }
}

void RenderScene150(benchmark::State& state) {
    std::string error;
    if (!EnsureOffscreenContext(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    BuildScene150(world);
    world.Frame(1.0f / 60);
    OffscreenTarget target;
    if (!target.Create(540, 960, QualitySamples(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetScreenTarget(target.Framebuffer(), 540, 960);
    rs.RenderFrame();  // shaders and buffers made outside the timing
    glFinish();
    for (auto _ : state) {
        rs.RenderFrame();
        glFinish();
    }
    const RenderStats& stats = rs.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["objects"] = stats.objects;
    rs.ClearScreenTarget();
}
BENCHMARK(RenderScene150)->Name("Render/Scene150")->Unit(benchmark::kMillisecond);

}  // namespace
