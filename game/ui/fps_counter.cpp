/*
 * Measures the frame rate over short stretches of real time and writes it to a label. Update adds
 * each frame to running totals; once they reach kWindow it formats them, appends the last frame's
 * render figures and starts again from zero. Show makes the counter from its template and returns
 * the same one while it lives.
 */
#include "game/ui/fps_counter.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"

namespace game {

FpsCounter* FpsCounter::Show() {
    if (inst) return inst.Get();
    eng::SceneObject* tpl = eng::Resources::Get().LoadPrefab(kTemplatePath);
    if (!tpl) {
        eng::Log::Error(std::string("FpsCounter: the template ") + kTemplatePath + " is missing");
        return nullptr;
    }
    eng::SceneObject* o = eng::Instantiate(tpl);
    o->MarkDontDestroyOnLoad();
    inst = o->GetComponent<FpsCounter>();
    return inst.Get();
}

std::string FpsCounter::Figures(int frames, double seconds, double worst) {
    // Written as !(seconds > 0) so that NaN is caught too; both divisions below then have a
    // positive divisor.
    if (frames <= 0 || !(seconds > 0)) return "-- fps";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f fps\n%.1f ms (max %.1f)", frames / seconds, 1000 * seconds / frames,
                  1000 * worst);
    return buffer;
}

std::string FpsCounter::Budget(const eng::RenderStats& stats) {
    char buffer[96];
    const double tris = stats.triangles;
    // 12345 triangles print as "12.3k", 999 as "999".
    if (tris >= 1000) {
        std::snprintf(buffer, sizeof buffer, "%d draws, %.1fk tris\n%.2f Mpx filled", stats.drawCalls, tris / 1000,
                      static_cast<double>(stats.pixels) / 1e6);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d draws, %d tris\n%.2f Mpx filled", stats.drawCalls, stats.triangles,
                      static_cast<double>(stats.pixels) / 1e6);
    }
    return buffer;
}

void FpsCounter::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("label", label);
}

void FpsCounter::Update() {
    // Real frame time: a paused game (time scale 0) still draws frames.
    const double dt = eng::Time::UnscaledDeltaTime();
    ++frames_;
    seconds_ += dt;
    worst_ = std::max(worst_, dt);
    // The window ends on the first frame that reaches kWindow, so it can run longer. Figures
    // divides by the time really summed: 31 frames in 0.52 s read 60 fps, not 62.
    if (seconds_ < kWindow) return;
    text_ = Figures(frames_, seconds_, worst_);
    if (eng::World* world = eng::World::Current()) {
        text_ += '\n';
        text_ += Budget(eng::RenderSystem::Of(*world).LastFrameStats());
    }
    if (eng::Text* t = label.Get()) t->SetText(text_);
    frames_ = 0;
    seconds_ = worst_ = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::FpsCounter)
