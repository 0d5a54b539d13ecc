/*
 * Turns the registered canvases into ordered triangles and batches for drawing. SortedCanvases or
 * CollectWorldElements fixes the canvas order, and Walk descends each canvas's transforms, reading
 * the per-object node table and emitting elements with their matrix, alpha and clip box.
 * AppendDrawData then bakes those into vertices and merges neighbouring runs into batches, which
 * AfterCameras and AfterCamera hand to Draw. Layout has to run before collection, so both build
 * methods call UpdateRoot first. The member vectors and mesh_ are scratch storage reused between
 * calls, so a nested or concurrent build would overwrite the data of the one in progress.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/mask.h"

namespace eng {

// Needs a current World, since the pointer is used unchecked; Find is the variant that accepts
// having none and creates nothing.
UiSystem& UiSystem::Current() {
    World* w = World::Current();
    // The event system brings the UI system with it (never the other way round).
    w->GetOrCreateSystem<EventSystem>();
    return *w->GetOrCreateSystem<UiSystem>();
}

UiSystem* UiSystem::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<UiSystem>() : nullptr;
}

// An active object is answered from the node table alone, so a missing node means no enabled
// canvas. Inactive objects, or a World without a UI system, fall back to searching the components,
// where an enabled canvas counts even though its object is inactive.
Canvas* CanvasOn(const SceneObject* o) {
    if (o->ActiveInHierarchy()) {
        if (UiSystem* ui = UiSystem::Find()) {
            const UiNode* n = ui->NodeOf(o);
            return n ? n->canvas : nullptr;
        }
    }
    Canvas* c = o->GetComponent<Canvas>();
    return c && c->IsEnabled() ? c : nullptr;
}

CanvasGroup* CanvasGroupOn(const SceneObject* o) {
    if (o->ActiveInHierarchy()) {
        if (UiSystem* ui = UiSystem::Find()) {
            const UiNode* n = ui->NodeOf(o);
            return n ? n->group : nullptr;
        }
    }
    CanvasGroup* g = o->GetComponent<CanvasGroup>();
    return g && g->IsEnabled() ? g : nullptr;
}

// Adding a canvas twice refreshes its slot but keeps its first registration number, so its place
// among canvases with equal sorting keys doesn't move. Removing and adding it again gives it a
// new, higher number.
void UiSystem::Add(Canvas* c) {
    Slot(c).canvas = c;
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    c->registration_ = nextRegistration_++;
    canvases_.push_back(c);
}

// Clear leaves the slot alone if another canvas has taken it since; the list entry goes in either
// case.
void UiSystem::Remove(Canvas* c) {
    Clear(c, &UiNode::canvas);
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::PreFrame() { UpdateCanvases(); }

void UiSystem::UpdateCanvases() {
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (c->IsActiveAndEnabled()) c->UpdateRoot();
    }
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : canvases_) {
        if (!c->IsActiveAndEnabled() || !c->IsSortingCanvas()) continue;
        if (c->RootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        out.push_back(c);
    }
    // Tuples compare from left to right, so sorting order only matters between canvases of equal
    // camera depth. A camera canvas with order 100 still comes before an overlay canvas with order
    // -1, because 0 < 1 decides first. Overlay canvases all use depth 0, which leaves the order
    // and then the registration number to decide.
    auto key = [](Canvas* c) {
        Camera* cam = c->EventCamera();
        // Camera canvases draw with their camera, before every overlay canvas.
        return std::make_tuple(cam ? 0 : 1, cam ? cam->depth : 0.0f, c->EffectiveSortingOrder(), c->registration_);
    };
    // The registration number makes every key unique, so a plain sort (which,
    // unlike a stable one, needs no buffer) gives the same order each frame.
    std::sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
}

namespace {

// Gives the axis-aligned box around the four mapped corners, so a rotated mask clips to more than
// its own shape: a 10 by 10 square turned by 45 degrees yields a box about 14.1 wide. The inverted
// start values let the first corner replace all four sides. There is no divide by w, so the matrix
// must be affine.
Vec4 ScreenBox(const Mat4& toScreen, const UiRect& r) {
    Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vec4 box(1e30f, 1e30f, -1e30f, -1e30f);
    for (const Vec2& c : corners) {
        Vec4 p = toScreen * Vec4(c, 0, 1);
        box.x = std::min(box.x, p.x);
        box.y = std::min(box.y, p.y);
        box.z = std::max(box.z, p.x);
        box.w = std::max(box.w, p.y);
    }
    return box;
}

// Boxes that don't overlap collapse to zero size instead of turning inside out: x ranges 0..10 and
// 20..30 give 20..10, corrected to 20..20. AppendDrawData skips elements with such a box.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
    Vec4 r(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w));
    if (r.z < r.x) r.z = r.x;
    if (r.w < r.y) r.w = r.y;
    return r;
}

}  // namespace

// Emits a parent before its children and siblings in child order, which is the painting order from
// bottom to top. Alpha, blocking and clip are passed by value, so what one subtree changes never
// leaks into its siblings. An inactive or dying object ends the walk for its whole subtree.
void UiSystem::Walk(Transform* t, Canvas* canvas, const Mat4& canvasToScreen, float alpha, bool blocks, bool clipped,
                    Vec4 clip, std::vector<UiElement>& out) {
    SceneObject* o = t->GetSceneObject();
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    Graphic* graphic = nullptr;
    bool mask = false, showMaskGraphic = true;
    if (const UiNode* n = NodeOf(o)) {
        // An override-sorting canvas below draws on its own.
        if (n->canvas && n->canvas != canvas && n->canvas->overrideSorting) return;
        if (CanvasGroup* g = n->group) {
            // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. A group that ignores its
            // parents starts afresh from its own values, and is the only way for blocking to come
            // back on below a group that turned it off.
            if (g->ignoreParentGroups) {
                alpha = Clamp01(g->alpha);
                blocks = g->blocksRaycasts;
            } else {
                alpha *= Clamp01(g->alpha);
                blocks = blocks && g->blocksRaycasts;
            }
        }
        graphic = n->graphic;
        if (n->mask) {
            mask = true;
            showMaskGraphic = n->mask->showMaskGraphic;
        }
        if (n->rectMask) mask = true;
    }
    Mat4 toScreen = canvasToScreen * t->LocalToWorld();
    if (graphic) {
        UiElement e;
        e.graphic = graphic;
        e.canvas = canvas;
        e.toScreen = toScreen;
        e.alpha = alpha;
        e.blocksRaycasts = blocks;
        // A hidden mask graphic still enters the list, so it remains available for raycasts;
        // AppendDrawData is what leaves it out.
        e.drawn = !(mask && !showMaskGraphic);
        e.clipped = clipped;
        e.clip = clip;
        out.push_back(e);
    }
    // Done after the element is emitted, so a mask clips its descendants but not its own graphic.
    // Nested masks narrow the box further. A mask on a transform without a rectangle has no box
    // and clips nothing.
    if (mask) {
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            Vec4 box = ScreenBox(toScreen, rt->Rect());
            clip = clipped ? Intersect(clip, box) : box;
            clipped = true;
        }
    }
    for (size_t i = 0; i < t->ChildCount(); ++i)
        Walk(t->GetChild(i), canvas, canvasToScreen, alpha, blocks, clipped, clip, out);
}

void UiSystem::CollectElements(std::vector<UiElement>& out) {
    out.clear();
    SortedCanvases(sorted_);
    for (Canvas* c : sorted_) {
        Transform* t = c->GetTransform();
        Canvas* root = c->RootCanvas();
        Transform* rootT = root->GetTransform();
        float s = c->ScaleFactor();
        // Read from right to left: world to root-local space, scaled to pixels, then moved so that
        // the root's origin lands in the middle of the target. With a 1920 by 1080 target and
        // scale 2, local (100, 50) becomes (960 + 200, 540 + 100) = (1160, 640).
        Mat4 canvasToScreen = glm::translate(Mat4(1), Vec3(c->TargetSize() * 0.5f, 0)) *
                              glm::scale(Mat4(1), Vec3(s, s, 1)) * rootT->WorldToLocal();
        // A nested canvas still fades and passes through with the groups above it.
        GroupState above = t->Parent() ? GroupStateOf(t->Parent()) : GroupState{};
        // The walk starts unclipped, so masks above a nested sorting canvas don't cut it, though
        // the groups above do apply.
        Walk(t, c, canvasToScreen, above.alpha, above.blocksRaycasts, false, Vec4(0), out);
    }
}

void UiSystem::WorldCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : canvases_) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->renderMode == RenderMode::WorldSpace) out.push_back(c);
    }
}

void UiSystem::CollectWorldElements(Canvas* root, std::vector<UiElement>& out) {
    out.clear();
    // The root and the override-sorting canvases inside it, in sorting order.
    sorted_.clear();
    for (Canvas* c : canvases_) {
        if (c->IsActiveAndEnabled() && c->IsSortingCanvas() && c->RootCanvas() == root) sorted_.push_back(c);
    }
    // The root comes first whatever the sorting orders are, so a nested canvas with a negative
    // order still draws over the root's own elements.
    auto key = [root](Canvas* c) {
        return std::make_tuple(c == root ? 0 : 1, c->EffectiveSortingOrder(), c->registration_);
    };
    // Insertion sort: a handful of canvases, and no scratch memory each frame.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        for (size_t j = i; j > 0 && key(sorted_[j]) < key(sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
    }
    // No scaling or centring here, unlike for screen canvases: elements stay in the root's local
    // units, and AfterCamera's matrix takes them on to clip space.
    const Mat4& toRoot = root->GetTransform()->WorldToLocal();
    for (Canvas* c : sorted_) {
        Transform* t = c->GetTransform();
        GroupState above = t->Parent() ? GroupStateOf(t->Parent()) : GroupState{};
        Walk(t, c, toRoot, above.alpha, above.blocksRaycasts, false, Vec4(0), out);
    }
}

// Lays the canvases out again although PreFrame already did, so changes made in between are in the
// drawn frame. Elements before the last full-screen cover are never turned into triangles.
void UiSystem::BuildDrawData(UiDrawData& out) {
    out.Clear();
    UpdateCanvases();
    CollectElements(elements_);
    const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    AppendDrawData(elements_, LastScreenCover(elements_, width, height), out);
}

// Searches from the topmost element down and stops at the first cover. The result 0 can mean that
// nothing covers the screen or that element 0 does; drawing from index 0 is right for both.
size_t UiSystem::LastScreenCover(const std::vector<UiElement>& elements, float width, float height) {
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (!e.graphic->opaque || !e.drawn || e.alpha < 1 || e.clipped) continue;
        mesh_.Clear();
        e.graphic->Populate(mesh_, 1);
        if (mesh_.indices.size() != 6 || mesh_.vertices.size() != 4) continue;
        Vec2 screen[4];
        Vec2 lo(1e30f), hi(-1e30f);
        bool solid = true;
        for (size_t k = 0; k < 4; ++k) {
            screen[k] = Vec2(e.toScreen * Vec4(mesh_.vertices[k].position, 0, 1));
            lo = glm::min(lo, screen[k]);
            hi = glm::max(hi, screen[k]);
            solid = solid && mesh_.vertices[k].color.a >= 1;
        }
        // Within a sixteenth of a pixel of the edges: every sample point of the
        // screen's pixels, multisampled ones too, lies inside.
        constexpr float kSlack = 1.0f / 16;
        // On a screen 1920 wide, the left edge may lie at up to 0.0625 and the right edge must
        // reach at least 1919.9375.
        if (!solid || lo.x > kSlack || lo.y > kSlack || hi.x < width - kSlack || hi.y < height - kSlack) continue;
        // The four corners of that box, one each, split by a diagonal into the
        // two triangles: then the quad covers the box and so the screen.
        int corner[4];
        int seen = 0;
        // Corners are numbered 0 to 3, with bit 0 for right and bit 1 for top, and each sets its
        // own bit in seen, so 15 means that all four occur. Exact float comparison works because
        // lo and hi are copies of these same coordinates. A vertex off the box's corners, as in a
        // rotated quad, sets seen to -1 for good.
        for (size_t k = 0; k < 4; ++k) {
            const bool right = screen[k].x == hi.x, top = screen[k].y == hi.y;
            if ((!right && screen[k].x != lo.x) || (!top && screen[k].y != lo.y)) seen = -1;
            corner[k] = (right ? 1 : 0) | (top ? 2 : 0);
            if (seen >= 0) seen |= 1 << corner[k];
        }
        if (seen != 15) continue;
        const uint32_t* t = mesh_.indices.data();
        int shared[2], n = 0;
        for (int a = 0; a < 3; ++a)
            for (int b = 3; b < 6; ++b)
                if (t[a] == t[b] && n < 2) shared[n++] = corner[t[a]];
        // Opposite corners XOR to 3 (0 with 3, 1 with 2), while neighbours give 1 or 2, so this
        // tests that the edge shared by the two triangles is a diagonal.
        if (n == 2 && (shared[0] ^ shared[1]) == 3) return i;
    }
    return 0;
}

void UiSystem::BuildWorldDrawData(Canvas* root, UiDrawData& out) {
    out.Clear();
    // As BuildDrawData does for screen canvases: a canvas switched to world space
    // since the last layout lets go of its screen size now.
    root->UpdateRoot();
    CollectWorldElements(root, worldElements_);
    AppendDrawData(worldElements_, 0, out);
}

void UiSystem::AppendDrawData(const std::vector<UiElement>& elements, size_t from, UiDrawData& out) {
    for (size_t at = from; at < elements.size(); ++at) {
        const UiElement& e = elements[at];
        if (!e.drawn) continue;
        if (e.alpha <= 0) continue;
        if (e.clipped && (e.clip.z <= e.clip.x || e.clip.w <= e.clip.y)) continue;
        mesh_.Clear();
        // Pixels per local unit: how large one unit of the element shows.
        float ppu = std::sqrt(e.toScreen[0][0] * e.toScreen[0][0] + e.toScreen[0][1] * e.toScreen[0][1]);
        // The length of the matrix's first column is the scale along x, and rotation doesn't
        // change it: scale 2 turned by 90 degrees gives the column (0, 2) and still 2. A width
        // collapsed to zero falls back to 1.
        e.graphic->Populate(mesh_, ppu > 0 ? ppu : 1);
        if (mesh_.Empty()) continue;
        // One pass over the vertices' alpha: a graphic that ends fully transparent
        // (a touch area) changes no pixel, so it stays a raycast target and keeps its
        // layout, only its fill goes; one solid all over may skip blending.
        float lowestAlpha = 1, highestAlpha = 0;
        for (const UiVertex& v : mesh_.vertices) {
            lowestAlpha = std::min(lowestAlpha, v.color.a);
            highestAlpha = std::max(highestAlpha, v.color.a);
        }
        if (highestAlpha * e.alpha <= 0) continue;
        bool gray = e.graphic->material && e.graphic->material->shader == ShaderKind::Gray;
        const bool opaque = e.graphic->opaque && e.alpha >= 1 && lowestAlpha >= 1;
        // Mesh indices count from the element's own first vertex. With 8 vertices already in the
        // buffer, its index 2 has to become 10.
        auto base = static_cast<uint32_t>(out.vertices.size());
        for (const UiVertex& v : mesh_.vertices) {
            UiVertex sv = v;
            Vec4 p = e.toScreen * Vec4(v.position, 0, 1);
            sv.position = Vec2(p.x, p.y);
            // Group alpha goes into the vertices and not into the batch, so elements faded by
            // different amounts can still share a draw call.
            sv.color.a *= e.alpha;
            out.vertices.push_back(sv);
        }
        // The run is copied because its texture may be replaced below, which must not alter the
        // mesh.
        for (UiMesh::Run run : mesh_.runs) {
            if (run.indexCount == 0) continue;
            if (!run.texture) {
                // Plain colour samples the atlas's white block, so it batches with text.
                Vec2 whiteUv;
                run.texture = FontLibrary::Get().WhitePage(whiteUv);
                // Overwrites the coordinates of each vertex the run refers to, so a plain run must
                // not share vertices with a textured one.
                for (uint32_t i = 0; i < run.indexCount; ++i)
                    out.vertices[base + mesh_.indices[run.firstIndex + i]].uv = whiteUv;
            }
            auto first = static_cast<uint32_t>(out.indices.size());
            for (uint32_t i = 0; i < run.indexCount; ++i)
                out.indices.push_back(base + mesh_.indices[run.firstIndex + i]);
            // Only the latest batch can grow, which preserves the painting order: runs with
            // textures A, B, A make three batches, since joining both A runs would move one of
            // them past B. The clip box only matters when clipping is on.
            UiBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
            if (last && last->texture == run.texture && last->gray == gray && last->opaque == opaque &&
                last->clipped == e.clipped && (!e.clipped || last->clip == e.clip) &&
                last->firstIndex + last->indexCount == first) {
                last->indexCount += run.indexCount;
            } else {
                UiBatch b;
                b.texture = run.texture;
                b.gray = gray;
                b.opaque = opaque;
                b.clipped = e.clipped;
                b.clip = e.clip;
                b.firstIndex = first;
                b.indexCount = run.indexCount;
                out.batches.push_back(b);
            }
        }
    }
}

void UiSystem::AfterCameras(const RenderView& screen) {
    BuildDrawData(drawData_);
    if (drawData_.batches.empty()) {
        lastDrawCalls_ = 0;
        return;
    }
    // Screen pixels to clip space.
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    UiPass pass;
    // Scales first, then shifts: on a screen 800 wide, x = 0 maps to -1, 400 to 0 and 800 to 1.
    pass.toClip = glm::translate(Mat4(1), Vec3(-1, -1, 0)) * glm::scale(Mat4(1), Vec3(2 / sw, 2 / sh, 1));
    lastDrawCalls_ = Draw(drawData_, pass, screen);
}

void UiSystem::AfterCamera(const RenderView& view) {
    if (!view.camera) return;
    WorldCanvases(worldCanvases_);
    if (worldCanvases_.empty()) return;
    const int mask = view.camera->cullingMask;
    const Vec3 eye = view.camera->GetTransform()->Position();
    // Transparent like the scene's see-through draws: the farthest canvas first.
    auto farther = [&](Canvas* a, Canvas* b) {
        return glm::distance(a->GetTransform()->Position(), eye) > glm::distance(b->GetTransform()->Position(), eye);
    };
    for (size_t i = 1; i < worldCanvases_.size(); ++i) {
        for (size_t j = i; j > 0 && farther(worldCanvases_[j], worldCanvases_[j - 1]); --j) {
            std::swap(worldCanvases_[j], worldCanvases_[j - 1]);
        }
    }
    for (Canvas* c : worldCanvases_) {
        // Masking with 31 keeps the shift within the 32 bits of the mask; layer 5 tests the bit
        // with value 32.
        if (!(mask & (1 << (c->GetSceneObject()->Layer() & 31)))) continue;
        // The same buffer is refilled for each canvas, so each must be drawn before the next is
        // built.
        BuildWorldDrawData(c, worldDrawData_);
        if (worldDrawData_.batches.empty()) continue;
        UiPass pass;
        pass.toClip = view.viewProjection * c->GetTransform()->LocalToWorld();
        pass.depthTest = true;
        // The returned call count is dropped, so LastDrawCalls reports screen canvases only.
        Draw(worldDrawData_, pass, view);
    }
}

}  // namespace eng
