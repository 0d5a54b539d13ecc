// One offscreen frame of a portrait scene of 150 objects (the size of a level:
// blocks, rings, pickups, decorations, a few transparent ones), fogged and lit,
// under a full-screen HUD (a translucent cover, buttons and labels), at the
// window's 540x960 with the default quality's multisampling. Counters: 3D draw
// calls, UI batches (one draw call each) and triangles per frame. The frame is finished (glFinish) inside
// the timing so the rasteriser's work counts, not only the submission.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/alloc_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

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
    for (int i = 0; i < 6; ++i)
        mats.push_back(Material::Create(ShaderKind::Lit, Color(0.3f + 0.1f * i, 0.5f, 0.8f - 0.1f * i, 1)));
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

SceneObject* UiNode(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent, std::make_unique<RectTransform>());
    auto* rt = static_cast<RectTransform*>(o->GetTransform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

/// The in-game HUD's size: a full-screen cover, a top bar with labels, a row of buttons.
void BuildHud() {
    SceneObject* root = SceneObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    UiNode("Cover", root->GetTransform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0))->AddComponent<Image>()->color =
        Color(0, 0, 0, 0.15f);
    SceneObject* bar = UiNode("TopBar", root->GetTransform(), Vec2(0, 1), Vec2(1, 1), Vec2(0, -90), Vec2(0, 180));
    bar->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
    const char* labels[] = {"LEVEL 12", "1250", "BEST 9800", "x 340"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* l =
            UiNode("Label", bar->GetTransform(), Vec2(0.5f), Vec2(0.5f), Vec2(-390 + 260.0f * i, 0), Vec2(250, 120));
        auto* t = l->AddComponent<Text>();
        t->text = labels[i];
        t->fontSize = 54;
        t->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject* b = UiNode("Button", root->GetTransform(), Vec2(0.5f, 0), Vec2(0.5f, 0),
                                Vec2(-400 + 200.0f * i, 160), Vec2(160, 160));
        b->AddComponent<Image>()->color = Color(0.2f, 0.6f, 1, 1);
        b->AddComponent<Button>();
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
    BuildHud();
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
    bench::AllocationMeter meter;
    for (auto _ : state) {
        rs.RenderFrame();
        glFinish();
    }
    meter.Report(state);
    const RenderStats& stats = rs.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    UiDrawData ui;
    UiSystem::Current().BuildDrawData(ui);
    state.counters["ui_batches"] = static_cast<double>(ui.batches.size());
    state.counters["triangles"] = stats.triangles;
    state.counters["objects"] = stats.objects;
    rs.ClearScreenTarget();
}
BENCHMARK(RenderScene150)->Name("Render/Scene150")->Unit(benchmark::kMillisecond);

}  // namespace
