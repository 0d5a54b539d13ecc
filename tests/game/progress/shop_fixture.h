#pragma once
// The ground of the skin shop tests: a World on a fresh data folder (a real
// settings store file in a new temporary folder), a 540x960 screen, the shipped
// UI root and shop templates, the scene's directional light, the ad manager on a
// fake ad network whose videos the test finishes, and the analytics events kept.
// The shop is opened through the window manager, as the store button does.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/analytics_backend.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/progress/skin_panel.h"
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/ui/quick_hint.h"
#include "game/ui/ui_manager.h"
#include "tests/support/fake_ad_network.h"
#include "tests/support/log_capture.h"

namespace game::testing {

/// Keeps the names of the analytics events sent.
class EventRecorder : public eng::AnalyticsBackend {
public:
    std::vector<std::string> names;
    void Start(std::string_view) override {}
    void Send(std::string_view eventName, const Parameters&) override { names.emplace_back(eventName); }
};

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder = std::filesystem::temp_directory_path() /
                 ("corvelle-shop-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<eng::SettingsStore>((folder / "settings.db").string());
        eng::SettingsStore::Install(store.get());
        world = std::make_unique<eng::World>();
        eng::Screen::Set(540, 960);
        eng::Random::Seed(7);
        eng::AdNetwork::Install(&ads);
        eng::AnalyticsBackend::Install(&analytics);
        ADSManager::VideoPlayEnd.Get() = nullptr;
        // As boot does: the ad manager lives on an object of its own.
        eng::SceneObject::Create("Boot")->AddComponent<ADSManager>();
        auto* light = eng::SceneObject::Create("Directional Light");
        light->SetTag("Light");
        light->GetTransform()->SetLocalEulerAngles(eng::Vec3(49.8f, -12.7f, -3.3f));
        light->AddComponent<eng::Light>();
    }
    void TearDown() override {
        world.reset();
        eng::AnalyticsBackend::Install(nullptr);
        eng::AdNetwork::Install(nullptr);
        ADSManager::VideoPlayEnd.Get() = nullptr;
        eng::SettingsStore::Install(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }

    /// Opens the shop as the store button does.
    SkinPanel* Open() {
        SkinPanel* shop = UIManager::GetInst()->OpenWindow<SkinPanel>();
        EXPECT_NE(shop, nullptr) << "the shop template opens";
        return shop;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }

    /// The shop's cells in table order.
    static std::vector<SkinItem*> Cells(SkinPanel* shop) {
        std::vector<SkinItem*> cells;
        for (eng::Transform* child : shop->content->Children()) {
            if (auto* cell = child->GetSceneObject()->GetComponent<SkinItem>()) cells.push_back(cell);
        }
        return cells;
    }
    static bool Shown(const eng::Transform* t) { return t && t->GetSceneObject()->ActiveSelf(); }
    static bool Shown(const eng::Component* c) { return c && c->GetSceneObject()->ActiveSelf(); }
    static eng::Button* SwatchButton(SkinPanel* shop, size_t i) {
        return shop->selectColorTrans[i]->GetSceneObject()->GetComponent<eng::Button>();
    }
    /// The newest toast's text ("" when none).
    static std::string LastHint() {
        QuickHint* hint = QuickHint::slef.Get();
        QuickHintItem* line = hint ? hint->last.Get() : nullptr;
        return line && line->text ? line->text->GetText() : std::string();
    }
    /// A press and release at the screen centre of a UI node, as the finger does.
    void Tap(const eng::Transform* node) {
        auto* rect = dynamic_cast<const eng::RectTransform*>(node);
        ASSERT_NE(rect, nullptr);
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        eng::Camera* camera = UIManager::GetInst()->m_UICamera.Get();
        ASSERT_NE(camera, nullptr);
        const eng::Vec3 screen = camera->WorldToScreenPoint(centre);
        eng::Input::InjectPointerScreen(eng::PointerAction::Down, eng::Vec2(screen.x, screen.y));
        Frames(1);
        eng::Input::InjectPointerScreen(eng::PointerAction::Up, eng::Vec2(screen.x, screen.y));
        Frames(1);
    }

    std::filesystem::path folder;
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::World> world;
    /// The video being shown ends: the reward is given, then it closes.
    void FinishVideo() {
        const std::string id = ads.calls.back().substr(std::string("show rewarded ").size());
        ads.FireRewardGiven(id);
        ads.FireRewardedClosed(id);
        ads.DeliverPending();
    }
    /// The rewarded videos shown so far, by custom id.
    std::vector<std::string> ShownVideos() const {
        std::vector<std::string> shown;
        for (const std::string& call : ads.calls) {
            if (call.starts_with("show rewarded ")) shown.push_back(call.substr(std::string("show rewarded ").size()));
        }
        return shown;
    }

    testsupport::FakeAdNetwork ads;
    EventRecorder analytics;
    std::vector<std::string>& events = analytics.names;
    testsupport::LogCapture logs;
};

}  // namespace game::testing
