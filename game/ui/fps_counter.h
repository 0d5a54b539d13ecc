#pragma once
// FpsCounter: the frame-rate corner of `--fps`, a development aid. Shows, in
// the bottom-left corner (above the advert banner's strip) over everything, the
// frames per second and the mean and worst frame time of the last half second
// of real time, and the last frame's draw calls, triangles and filled pixels
// (RenderStats), on its own overlay canvas (the template "UI/Prefab/FpsCounter"),
// so it needs no window manager and survives scene loads.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world_slot.h"

namespace eng {
class Text;
struct RenderStats;
}  // namespace eng

namespace game {

class FpsCounter : public eng::Behaviour {
    ENG_TYPE(FpsCounter)
public:
    static constexpr const char* kTemplatePath = "UI/Prefab/FpsCounter";
    /// Seconds of real time each figure sums up.
    static constexpr float kWindow = 0.5f;

    /// The live counter, made on first call; null (logged) without the template.
    static FpsCounter* Show();
    static inline eng::WorldRef<FpsCounter> inst;

    /// Assigned in the template: the label the figures go to.
    eng::Ref<eng::Text> label;

    /// "60 fps\n16.7 ms (max 18.1)" for `frames` frames over `seconds`, the
    /// longest being `worst` seconds.
    static std::string Figures(int frames, double seconds, double worst);
    /// The last drawn frame's render budget: "84 draws, 12.3k tris\n1.62 Mpx filled".
    static std::string Budget(const eng::RenderStats& stats);

    void Reflect(eng::Reflector& r) override;
    void Update() override;

private:
    int frames_ = 0;
    double seconds_ = 0;
    double worst_ = 0;
    std::string text_;
};

}  // namespace game
