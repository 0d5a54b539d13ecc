/*
 * Launches coins from a per-frame routine and lets each coin's tween do the rest: pay, pulse the
 * icon or close the view. StarEffect stores the start, target and count in fields that CreateCoin
 * reads at each launch, so a second call during an award would change the coins still to come. The
 * callbacks hold weak references and check them, since the view or icon may go away in mid-flight.
 */
#include "game/flow/award_view.h"

#include "engine/assets/prefab.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/progress/user_data.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.1f;
}  // namespace

void AwardView::Reflect(eng::Reflector& r) {
    BaseView::Reflect(r);
    r.Field("coinTransPrefab", coinTransPrefab);
    r.Field("delay", delay);
}

void AwardView::StarEffect(int awardCount, const eng::Vec3& start, eng::Transform* coinImage) {
    coinTrans = coinImage;
    startPos = start;
    grow = awardCount;

    const double t0 = eng::Time::RealtimeSinceStartup();
    eng::Ref<AwardView> self(this);
    // Shared so that the count of launched coins lasts from frame to frame. Launch times are
    // measured from t0, so a slow frame catches up: with a delay of 0.5, coins are due at 0.5, 0.6
    // and 0.7 s, and a frame at 0.72 launches all that are still waiting.
    auto next = std::make_shared<int>(0);
    eng::World::Current()->GetScheduler().EveryFrame(this, [self, t0, next] {
        if (!self) return false;
        const double now = eng::Time::RealtimeSinceStartup();
        while (*next < self->grow && now >= t0 + self->delay + kCoinInterval * *next) self->CreateCoin((*next)++);
        return *next < self->grow;
    });

    // Fallback target: without an icon or either camera the coins stay at the start point but
    // still pay on completion.
    endPos = startPos;
    UIManager* manager = UIManager::GetInst(true);
    eng::Camera* uiCamera = manager ? manager->m_UICamera.Get() : nullptr;
    eng::Camera* mainCamera = eng::Camera::Main();
    if (coinImage && uiCamera && mainCamera) {
        // The icon is seen by the UI camera and the coins by the main one, so the position goes
        // through screen space to make them line up.
        const eng::Vec3 screen = uiCamera->WorldToScreenPoint(coinImage->Position());
        endPos = mainCamera->ScreenToWorldPoint(screen);
    }
}

void AwardView::CreateCoin(int i) {
    if (!coinTransPrefab) return;
    eng::SceneObject* coin = eng::Instantiate(coinTransPrefab.Get());
    if (!coin) return;
    coin->SetActive(true);
    coin->GetTransform()->SetLocalScale(eng::Vec3(1));
    coin->GetTransform()->SetPosition(startPos);
    // All flights take equally long, so the coin launched last also lands last, after the others
    // have paid.
    const bool last = i == grow - 1;
    eng::Ref<AwardView> self(this);
    eng::Ref<eng::SceneObject> flying(coin);
    eng::Tween::Move(coin->GetTransform(), endPos, coinMoveTime)
        .SetEase(eng::Ease::OutSine)
        .SetUnscaled()
        .OnComplete([self, flying, last] {
            if (flying) eng::Destroy(flying.Get());
            // Paid before the view is checked, so a coin already in flight still counts if the
            // view has gone.
            UserData::Inst().AddMoney(1);
            if (!self) return;
            if (last) {
                self->Close();
                return;
            }
            eng::Ref<eng::Transform> icon = self->coinTrans;
            if (!icon) return;
            eng::Tween::LocalScale(icon.Get(), eng::Vec3(kPulseScale, kPulseScale, 1), kPulseSeconds)
                .SetEase(eng::Ease::InFlash)
                .SetUnscaled()
                .OnComplete([icon] {
                    if (icon) {
                        eng::Tween::LocalScale(icon.Get(), eng::Vec3(1), kPulseSeconds)
                            .SetEase(eng::Ease::InFlash)
                            .SetUnscaled();
                    }
                });
        });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::AwardView)
