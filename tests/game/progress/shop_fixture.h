#pragma once
// The ground of the skin shop tests: a World on a fresh data folder (a real
// settings store file in a new temporary folder), a 540x960 screen, the shipped
// UI root and shop templates, the scene's directional light, a recording ad
// network whose videos the test finishes, and the analytics events collected.
// The shop is opened through the window manager, as the store button does.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/json/json.h"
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
#include "game/services/ad_network.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/ui/quick_hint.h"
#include "game/ui/ui_manager.h"
#include "support/log_capture.h"

namespace game::testing {

/// An ad network whose rewarded videos are ready when the test says so; a shown
/// video waits until the test finishes it (with or without the reward).
class RecordingAdNetwork : public AdNetwork {
public:
    bool videoReady = true;
    std::vector<std::string> shownVideos;

    /// The video being shown ends: the reward is given, then it closes.
    void FinishVideo() {
        ADSManager::RewardDidGiven(shownVideos.back(), "");
        ADSManager::RewardDidClose(shownVideos.back(), "");
    }

    void RegisterCallbacks(Callbacks) override {}
    ConsentStatus StoredConsentStatus() override { return ConsentStatus::Accepted; }
    void AskIsEuropeanUser(std::function<void(bool, std::string_view)> answer) override { answer(false, ""); }
    void RequestConsent(std::function<void(ConsentStatus, std::string_view)> answer) override {
        answer(ConsentStatus::Accepted, "");
    }
    void Initialise(int) override {}
    bool IsInitialised() const override { return true; }
    bool IsInterstitialReady(std::string_view) override { return false; }
    void ShowInterstitial(std::string_view) override {}
    bool IsRewardedVideoReady(std::string_view) override { return videoReady; }
    void ShowRewardedVideo(std::string_view id) override { shownVideos.emplace_back(id); }
    void ShowBanner(bool, std::string_view) override {}
    void HideBanner(bool) override {}
    bool IsReachable() override { return true; }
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
        previousNetwork = AdNetwork::Install(&ads);
        previousWriter = AnalyticsEventHelper::SetLineWriter([this](std::string_view line) {
            auto record = eng::ParseJson(line);
            if (record && record->contains("name")) events.push_back((*record)["name"].get<std::string>());
        });
        ADSManager::VideoPlayEnd = nullptr;
        auto* light = eng::SceneObject::Create("Directional Light");
        light->SetTag("Light");
        light->GetTransform()->SetLocalEulerAngles(eng::Vec3(49.8f, -12.7f, -3.3f));
        light->AddComponent<eng::Light>();
    }
    void TearDown() override {
        world.reset();
        AnalyticsEventHelper::SetLineWriter(std::move(previousWriter));
        AdNetwork::Install(previousNetwork);
        ADSManager::VideoPlayEnd = nullptr;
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
    RecordingAdNetwork ads;
    AdNetwork* previousNetwork = nullptr;
    AnalyticsEventHelper::LineWriter previousWriter;
    std::vector<std::string> events;
    testsupport::LogCapture logs;
};

}  // namespace game::testing
