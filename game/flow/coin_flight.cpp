/*
 * Places a world point and a UI icon in the same layer's local space, then gives each coin clone
 * its own delayed tween from one to the other. The tests that can refuse a flight come before the
 * first clone, so a refused call leaves nothing on the layer. Each tween finishes its own coin: it
 * destroys the clone and pulses the icon. The callbacks hold Refs and test them, because the layer
 * or icon may go while coins are in the air.
 */
#include "game/flow/coin_flight.h"

#include <cmath>

#include "engine/assets/prefab.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

constexpr float kSpread = 70;  // canvas units: the coins leave from a small cloud, not one point
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.08f;

bool ToLayer(eng::RectTransform* layer, eng::Vec2 screen, eng::Vec2& local) {
    return eng::ScreenPointToLocalPointInRectangle(layer, screen, local);
}

void Pulse(eng::RectTransform* icon) {
    // Coins land 0.09 s apart but a pulse takes 0.08 s up and 0.08 s down, so pulses overlap; the
    // icon's running tweens end first, or two would drive its scale at once.
    eng::Tween::KillAll(icon, true);
    eng::Ref<eng::RectTransform> ref(icon);
    eng::Tween::LocalScale(icon, kPulseScale, kPulseSeconds).OnComplete([ref] {
        if (ref) eng::Tween::LocalScale(ref.Get(), 1.0f, kPulseSeconds);
    });
}

}  // namespace

void FlyCoins(eng::RectTransform* layer, eng::Transform* coinTemplate, const eng::Vec3& fromWorld,
              eng::RectTransform* counterIcon, int count) {
    eng::Camera* camera = eng::Camera::Main();
    if (!layer || !coinTemplate || !counterIcon || !camera || count <= 0) return;
    eng::Canvas::ForceUpdateCanvases();
    const eng::Vec3 screen3 = camera->WorldToScreenPoint(fromWorld);
    eng::Vec2 from, to;
    // A point level with or behind the camera has no usable screen position.
    if (screen3.z <= 0 || !ToLayer(layer, eng::Vec2(screen3.x, screen3.y), from)) return;
    if (!ToLayer(layer, eng::LocalPointToScreenPoint(counterIcon, counterIcon->Rect().Center()), to)) return;

    eng::Ref<eng::RectTransform> icon(counterIcon);
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* coin = eng::Instantiate(coinTemplate->GetSceneObject(), layer);
        auto* rect = coin ? dynamic_cast<eng::RectTransform*>(coin->GetTransform()) : nullptr;
        if (!rect) continue;
        // A fixed ring of starting points (no random draw: the game's random state is left alone).
        const float angle = static_cast<float>(i) * 2.4f;
        // The radius is 35 units: coin 0 starts at (35, 0) from the centre, coin 1 at about (-26,
        // 24).
        rect->SetAnchoredPosition(from + eng::Vec2(std::cos(angle), std::sin(angle)) * kSpread * 0.5f);
        coin->SetActive(true);
        eng::Ref<eng::RectTransform> moving(rect);
        eng::Ref<eng::SceneObject> object(coin);
        eng::Tween::To(
            rect, [moving] { return moving ? moving->AnchoredPosition() : eng::Vec2(0); },
            [moving](const eng::Vec2& p) {
                if (moving) moving->SetAnchoredPosition(p);
            },
            to, kCoinFlight)
            .SetDelay(kCoinGap * static_cast<float>(i))
            .SetEase(eng::Ease::InQuad)
            .OnComplete([object, icon] {
                if (object) eng::Destroy(object.Get());
                if (icon) Pulse(icon.Get());
            });
    }
}

}  // namespace game
