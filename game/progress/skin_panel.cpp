// The skin shop: creation, opening, the selection of skins and colours, the
// preview and closing. The purchases (lottery, videos) and the coin counter live
// in skin_panel_purchases.cpp.

#include "game/progress/skin_panel.h"

#include <charconv>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/player/player_ball.h"
#include "game/shell/data/game_layers.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/render_weapon_view.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

namespace {

const eng::Vec3 kSwatchSelectedScale(1.1f, 1.1f, 1.0f);
const eng::Vec3 kSwatchScale(1.0f);

void SetVisible(eng::Transform* t, bool visible) {
    if (t) t->GetSceneObject()->SetActive(visible);
}

// Cuts the text at each '+', so n signs give n + 1 parts and an empty text gives one empty part.
// In "#FF0000+#00FF00" the sign is at 7 and the next part starts at 8. The parts are views into
// the caller's text, which must outlive them.
std::vector<std::string_view> SplitColors(std::string_view colors) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t plus = colors.find('+', start);
        parts.push_back(colors.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return parts;
}

}  // namespace

std::string SkinPanel::SkinKeyWithColor() {
    return UserData::UsedSkinKey() + std::to_string(UserData::UsedSkinColor());
}

// Reads the three pairs of hex digits at offsets 1, 3 and 5: "#FF8000" gives 255, 128 and 0, so
// about 1, 0.5 and 0. `out` is written only when all three pairs parse; on false it keeps its old
// value.
bool SkinPanel::ParseHtmlColor(std::string_view text, eng::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    float channels[3];
    for (int c = 0; c < 3; ++c) {
        unsigned value = 0;
        const char* first = text.data() + 1 + 2 * c;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that is no hex digit and still reports success:
        // "1G" yields 1 with ptr one short of the end. Checking ptr rejects such a half-read pair.
        if (ec != std::errc() || ptr != first + 2) return false;
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = eng::Color(channels[0], channels[1], channels[2], 1);
    return true;
}

// ---- creation and opening --------------------------------------------------------

void SkinPanel::Awake() {
    eng::Transform* root = GetTransform();
    if (auto* back = Utils::Find<eng::Button>(root, "BackBtn")) {
        eng::Ref<SkinPanel> self(this);
        back->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
    content = root->Find("ScrollView/Viewport/Content");
    rawImage = Utils::Find<eng::RawImage>(root, "RawImage");
    goldBuyBtn = Utils::Find<eng::Button>(root, "GoldBuy");
    videoBtn = Utils::Find<eng::Button>(root, "VideoBuy");
    moneyText = Utils::Find<eng::Text>(root, "money/Text");
    newColorBtn = Utils::Find<eng::Button>(root, "NewColorBtn");
    mask = root->Find("Mask");
    newSkinBanner_ = root->Find("NewSkin");
    if (eng::Transform* swatches = root->Find("SelectColor")) {
        // The position in this list is the colour index used for ownership and selection, so the
        // order of the children matters.
        for (eng::Transform* swatch : swatches->Children()) selectColorTrans.emplace_back(swatch);
    }
    if (!content || !rawImage || !goldBuyBtn || !videoBtn || !moneyText || !newColorBtn || !mask) {
        eng::Log::Error(
            "SkinPanel: the template lacks one of \"ScrollView/Viewport/Content\", \"RawImage\", \"GoldBuy\", "
            "\"VideoBuy\", \"money/Text\", \"NewColorBtn\" or \"Mask\"");
    }

    // Without the stage renderGO stays empty; Init and ShowBall then skip the preview, and the
    // list of skins still works.
    if (eng::SceneObject* stage = eng::Resources::Get().LoadPrefab(kRenderStagePath)) {
        renderGO = eng::Instantiate(stage);
        renderGO->GetTransform()->SetPosition(eng::Vec3(kRenderStageX, 0, 0));
    } else {
        eng::Log::Error(std::string("SkinPanel: the preview stage ") + kRenderStagePath + " is missing");
    }

    if (content) item = content->Find("Item");
    if (!item) eng::Log::Error("SkinPanel: no cell template \"Item\" under the list content");

    // Has to follow the lookups above: it binds only the buttons and swatches already found.
    BindButtons();

    // The labels that show the economy's values follow the settings asset.
    const GameSetting& setting = *GameSetting::inst();
    if (auto* price = Utils::Find<eng::Text>(root, "GoldBuy/Price"))
        price->SetText(std::to_string(setting.BuySkinMoney));
    if (auto* amount = Utils::Find<eng::Text>(root, "VideoBuy/Amount"))
        amount->SetText("+" + std::to_string(setting.WatchVideoGetMoney));

    OpeniPhoneX();
}

void SkinPanel::BindButtons() {
    eng::Ref<SkinPanel> self(this);
    if (goldBuyBtn)
        goldBuyBtn->onClick.AddListener([self] {
            if (self) self->GoldBuyBtnClick();
        });
    if (videoBtn)
        videoBtn->onClick.AddListener([self] {
            if (self) self->VideoBtnClick();
        });
    if (newColorBtn)
        newColorBtn->onClick.AddListener([self] {
            if (self) self->NewColorBtnClick();
        });
    for (size_t i = 0; i < selectColorTrans.size(); ++i) {
        auto* button = selectColorTrans[i]->GetSceneObject()->GetComponent<eng::Button>();
        if (!button) {
            eng::Log::Error("SkinPanel: the colour swatch " + selectColorTrans[i]->Name() + " has no button");
            continue;
        }
        // Each handler captures its own copy of the index, as the loop variable has moved on by
        // the time of a tap.
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (self) self->ColorBtnCilck(index);
        });
        // The lock is a button of its own, so it still answers when ColorBtnsSelectState makes the
        // swatch under it non-interactable.
        if (auto* lock = Utils::Find<eng::Button>(selectColorTrans[i].Get(), "Lock")) {
            lock->onClick.AddListener([self, index] {
                if (self) self->LockedColorTapped(index);
            });
        }
    }
}

void SkinPanel::Init(const ViewArgs& args) {
    BaseView::Init(args);
    UserData& data = UserData::Inst();
    // The opening amount is set at once; later changes arrive through MoneyUpdate, which counts up
    // or down from the number shown.
    if (moneyText) moneyText->SetText(std::to_string(data.Money()));
    eng::Ref<SkinPanel> self(this);
    // The subscription belongs to UserData, not to this view, so the token is kept for OnDestroy
    // to remove it.
    moneyToken_ = data.OnMoneyChange.Add([self](int delta) {
        if (self) self->MoneyUpdate(delta);
    });

    if (rawImage && renderGO) {
        auto* view = rawImage->GetSceneObject()->AddComponent<RenderWeaponView>();
        view->InitRenderWeapon(renderGO.Get(), rawImage.Get());
    }
    // HoldScreenCameras passes over cameras that have a target texture. Called any earlier, it
    // would take the stage's camera for one that draws to the screen and stop the turning preview.
    HoldScreenCameras(true);  // after the preview's camera has its texture
    renderPos = renderGO ? renderGO->GetTransform()->Find("Pos") : nullptr;
    if (renderPos) {
        // The turn ends with the stage, which goes with the preview image.
        eng::Tween::LocalRotateBy(renderPos.Get(), eng::Vec3(0, 1, 0), 360, kTurnSeconds)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Restart);
    } else if (renderGO) {
        eng::Log::Error(std::string("SkinPanel: the preview stage ") + kRenderStagePath + " has no \"Pos\"");
    }
    ShowBall();

    const std::string usedKey = UserData::UsedSkinKey();
    for (const SkinsConfig& row : SkinsConfig::Dic()) {
        if (!item || !content) break;
        eng::SceneObject* cell = eng::Instantiate(item->GetSceneObject(), content.Get());
        // The template is inactive and so is its copy until this call.
        cell->SetActive(true);
        auto* skinItem = cell->AddComponent<SkinItem>();
        skinItem->Init(row);
        if (eng::Button* lock = skinItem->lockBtn.Get()) {
            eng::Ref<SkinItem> tapped(skinItem);
            lock->onClick.AddListener([self, tapped] {
                if (self) self->LockedSkinTapped(tapped.Get());
            });
        }
        if (row.key == usedKey) {
            // Set directly and not through Select, which would reset the colour in use to 0 and
            // build the preview ball again.
            selectSkin = skinItem;
            ColorBtnsState(row);
            ColorBtnsSelectState(row.key, UserData::UsedSkinColor());
        }
        // Both lists grow together, because the lottery draws a position from the weights and uses
        // it to pick the cell. Whatever removes an entry from one must remove the same entry from
        // the other.
        if (!UserData::IsOwnGoods(row.key)) {
            unLockList.emplace_back(skinItem);
            weightList.push_back(row.weight);
        }
    }
    // Needs the finished list of locked cells: run before the loop, it would find the list empty
    // and hide the lottery button.
    ChangeBtnsState();
    RefreshLotteryState();
    // Taken last as the state to compare with; Close re-dresses the ball only if the key or colour
    // differs from it.
    openSkinkey = SkinKeyWithColor();
}

// ---- selection -------------------------------------------------------------------

void SkinPanel::ShowBall() {
    // The reference is cleared straight after the destroy, so the early returns below leave no
    // preview ball instead of an outdated one. The new model comes from UserData, so callers must
    // store the skin and colour before they call this.
    if (renderSkinBall) eng::Destroy(renderSkinBall->GetSceneObject());
    renderSkinBall.Reset();
    if (!renderPos) return;
    const std::string path = UserData::UsedSkinPath();
    eng::SceneObject* model = path.empty() ? nullptr : eng::Resources::Get().LoadPrefab(path);
    if (!model) {
        eng::Log::Error("SkinPanel: no ball model " + path + " for the preview");
        return;
    }
    eng::SceneObject* ball = eng::Instantiate(model, renderPos.Get());
    ball->GetTransform()->SetLocalPosition(eng::Vec3(0));
    StaticUtils::SetLayerIncludeChild(ball, kPreviewLayer);
    renderSkinBall = ball->GetTransform();
}

// Ignores the cell already selected, so tapping it again keeps the chosen colour. The frame of the
// new cell is left to the caller: OnIconClick turns it on, and a finished draw has left its
// highlight there.
void SkinPanel::Select(SkinItem* selected) {
    if (!selected || selected == selectSkin.Get()) return;
    if (SkinItem* previous = selectSkin.Get()) previous->ChangeSelect(false);
    selectSkin = selected;
    if (!selected->skin) return;
    // Comes before ColorBtnsSelectState, which skips hidden swatches and so needs to know which
    // ones this skin uses.
    ColorBtnsState(*selected->skin);
    UserData::SetUsedSkinColor(0);
    ColorBtnsSelectState(selected->skin->key, 0);
    ShowBall();
}

// Swatch i takes part i of the row's colours. With two colours and three swatches, swatches 0 and
// 1 are coloured and swatch 2 is hidden.
void SkinPanel::ColorBtnsState(const SkinsConfig& config) {
    const std::vector<std::string_view> colors = SplitColors(config.color);
    for (size_t i = 0; i < selectColorTrans.size(); ++i) {
        eng::Transform* swatch = selectColorTrans[i].Get();
        if (!swatch) continue;
        eng::Color color;
        if (i >= colors.size()) {
            SetVisible(swatch, false);
            continue;
        }
        // An unreadable colour hides its own swatch only; the others keep their positions, and
        // with them their colour indices.
        if (!ParseHtmlColor(colors[i], color)) {
            eng::Log::Error("SkinPanel: the colour \"" + std::string(colors[i]) + "\" of skin " + config.key +
                            " is not #RRGGBB; its swatch is hidden");
            SetVisible(swatch, false);
            continue;
        }
        if (auto* image = swatch->GetSceneObject()->GetComponent<eng::Image>()) image->SetColor(color);
        SetVisible(swatch, true);
    }
    if (colors.size() > selectColorTrans.size()) {
        eng::Log::Warning("SkinPanel: skin " + config.key + " has more colours than the shop has swatches");
    }
}

void SkinPanel::ColorBtnsSelectState(const std::string& skinKey, int index) {
    bool anyLocked = false;
    for (size_t i = 0; i < selectColorTrans.size(); ++i) {
        eng::Transform* swatch = selectColorTrans[i].Get();
        // Hidden swatches stand for colours the skin does not have; counting them as not owned
        // would keep the new-colour button on show for good.
        if (!swatch || !swatch->GetSceneObject()->ActiveSelf()) continue;
        const bool owned = UserData::IsOwnGoodsColor(skinKey, static_cast<int>(i));
        if (auto* button = swatch->GetSceneObject()->GetComponent<eng::Button>()) button->SetInteractable(owned);
        if (eng::Transform* lock = swatch->Find("Lock")) lock->GetSceneObject()->SetActive(!owned);
        swatch->SetLocalScale(static_cast<int>(i) == index ? kSwatchSelectedScale : kSwatchScale);
        anyLocked = anyLocked || !owned;
    }
    // With colours 0 and 1 owned and a third swatch visible, anyLocked is true and the button
    // shows; once the third is owned it hides.
    if (newColorBtn) newColorBtn->GetSceneObject()->SetActive(anyLocked);
}

// Works one way only: it does nothing while a locked skin is left and never brings the lottery
// button back. That suffices as long as the list of locked cells only shrinks after Init.
void SkinPanel::ChangeBtnsState() {
    if (!unLockList.empty()) return;
    if (goldBuyBtn) goldBuyBtn->GetSceneObject()->SetActive(false);
    if (auto* rect = videoBtn ? eng::GetRect(videoBtn.Get()) : nullptr) {
        rect->SetAnchoredPosition(eng::Vec2(0, rect->AnchoredPosition().y));
    }
}

void SkinPanel::ColorBtnCilck(int index) {
    // A tap on the colour in use would only rebuild the same preview ball.
    if (index == UserData::UsedSkinColor()) return;
    if (SkinItem* selected = selectSkin.Get(); selected && selected->skin) {
        ColorBtnsSelectState(selected->skin->key, index);
    }
    // Stored before ShowBall, which reads the colour in use from UserData.
    UserData::SetUsedSkinColor(index);
    ShowBall();
}

// ---- closing ---------------------------------------------------------------------

// The shop's backdrop is opaque and covers the whole screen: the level behind
// it is not drawn while the shop is open (its cameras draw on request, and
// nobody asks), which halves the open shop's frame.
void SkinPanel::HoldScreenCameras(bool hold) {
    eng::World* world = eng::World::Current();
    if (!world) return;
    if (hold) {
        heldCameras_.clear();
        for (eng::Camera* camera : eng::RenderSystem::Of(*world).Cameras()) {
            // Cameras with a texture, such as the previews, must go on drawing. Those already on
            // request are left out of the list too, so that releasing the held ones does not
            // switch off a setting made elsewhere.
            if (camera->targetTexture || camera->drawOnRequest) continue;
            camera->drawOnRequest = true;
            heldCameras_.emplace_back(camera);
        }
        return;
    }
    for (const eng::Ref<eng::Camera>& ref : heldCameras_) {
        // A camera may have been destroyed while the shop was open; its reference then gives null
        // and is passed over.
        if (eng::Camera* camera = ref.Get()) camera->drawOnRequest = false;
    }
    // Emptying the list makes a second release do nothing, which matters because Close and
    // OnDestroy both release.
    heldCameras_.clear();
}

void SkinPanel::Close() {
    HoldScreenCameras(false);
    BaseView::Close();
    // Only the end result counts: a player who tries another skin and returns to the first skin
    // and colour causes no Reskin.
    if (openSkinkey != SkinKeyWithColor()) {
        if (PlayerBall* ball = PlayerBall::inst.Get()) ball->Reskin();
    }
    // The manager outlives the view, so the unload still runs once the view is gone;
    // the World frees after the frame's destroys, when the previews no longer hold
    // their models and textures.
    StaticUtils::DelayEndOfFrame(UIManager::GetInst(true), [] {
        // Runs later than Close itself, so the current world is looked up at that moment and may
        // be gone.
        if (eng::World* world = eng::World::Current()) world->UnloadUnusedAssets();
    });
}

// Also covers a view destroyed without Close: the cameras are given back here and the money
// handler is removed. A token of 0 means Init never subscribed.
void SkinPanel::OnDestroy() {
    HoldScreenCameras(false);
    if (moneyToken_) UserData::Inst().OnMoneyChange.Remove(moneyToken_);
    moneyToken_ = 0;
    // The preview image takes the stage down with it; this covers a shop that
    // went before its preview was set up.
    if (eng::SceneObject* stage = renderGO.Get()) eng::Destroy(stage);
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SkinPanel)
