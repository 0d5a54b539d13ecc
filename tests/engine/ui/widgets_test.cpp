// Text fields (content types, code points, focus and end of edit), image fill
// geometry, raw images and the draw batches with their mask scissors.

#include <cmath>

#include "engine/render/render_texture.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

// Tests that drive widgets through the fixture's world and check the state or mesh that results.
// The input field tests queue text, edits and presses with Input, run a frame so that the field
// takes them, then read the text, the label and the events recorded by listeners. The fill and
// batch tests set up images and call BuildDrawData directly, with no frame in between, then
// measure the triangles or batches. Screen numbers follow from the 540 pixel width over the 1080
// reference: sizes halve, and the canvas centre lands on (270, 480).
class Widgets : public UiFixture {
protected:
    // Builds the field by hand: an image as the press target, a stretched child with the Text, and
    // textComponent pointed at that child, since the tests read the shown text through it. At half
    // scale the 400x80 box covers 200x40 pixels around the given position.
    InputField* MakeField(SceneObject* canvas, Vec2 position = Vec2(0)) {
        SceneObject* o = MakeImage("InputField", canvas, Vec2(0.5f), position, Vec2(400, 80));
        SceneObject* label = MakeStretched("Text", o);
        auto* text = label->AddComponent<Text>();
        auto* field = o->AddComponent<InputField>();
        field->textComponent.Reset(text);
        return field;
    }
    // Injected text only waits in the input queue, so a frame has to run before the field's text
    // can be checked. Edits injected just before this call are handled in the same frame.
    void Type(const std::string& utf8) {
        Input::InjectText(utf8);
        Frame();
    }
};

TEST_F(Widgets, DecimalFieldTakesDigitsOneLeadingMinusAndOnePoint) {
    SceneObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    field->SetContentType(ContentType::DecimalNumber);
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    field->onValueChanged.AddListener([&](const std::string& v) { changes.push_back(v); });
    field->onEndEdit.AddListener([&](const std::string& v) { ended.push_back(v); });

    // This text is lost rather than kept for later: the field holds only "-12.34" after it gains
    // focus and the next string is typed.
    Type("12");
    EXPECT_EQ(field->GetText(), "") << "not focused yet";
    Tap(ScreenCenter(field->GetSceneObject()));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::IsTextInputActive());
    // Each character is judged against the text so far: "a", the second point and the last minus
    // are dropped, and the rest gives "-12.34". The listener hears once per accepted character,
    // six times here, and not at all for a dropped one.
    Type("-1a2.3.4-");
    EXPECT_EQ(field->GetText(), "-12.34");
    EXPECT_EQ(changes, (std::vector<std::string>{"-", "-1", "-12", "-12.", "-12.3", "-12.34"}));
    EXPECT_EQ(field->textComponent->text, "-12.34");
    // Home and the "5" are handled in one frame and must keep their order. If the text went in
    // before the caret moved, the field would read "-12.345".
    Input::InjectTextEdit(TextEdit::Kind::Home);
    Type("5");
    EXPECT_EQ(field->GetText(), "-12.34") << "nothing goes in front of the minus";
    Input::InjectTextEdit(TextEdit::Kind::End);
    // Two edits queued in one frame both count, taking "4" and then "3" and leaving the bare
    // point, which is allowed to stand at the end.
    Input::InjectTextEdit(TextEdit::Kind::Backspace);
    Input::InjectTextEdit(TextEdit::Kind::Backspace);
    Frame();
    EXPECT_EQ(field->GetText(), "-12.");
    Type("5");
    EXPECT_EQ(field->GetText(), "-12.5");

    // Pressing elsewhere ends the edit.
    Tap(Vec2(10, 10));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12.5"}));
    // Text set from code passes the same check and notifies.
    changes.clear();
    // The field has no focus here, so setting text from code doesn't depend on it. The second
    // point and the "x" are dropped, and the whole change is reported once, not per character.
    field->SetText("3.1.4x1");
    EXPECT_EQ(field->GetText(), "3.141");
    EXPECT_EQ(changes, (std::vector<std::string>{"3.141"}));
    // The listener's count stays at one, yet the label must still be refreshed.
    field->SetTextWithoutNotify("7");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(field->textComponent->text, "7");
}

TEST_F(Widgets, ContentTypesAndLimits) {
    SceneObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    struct Case {
        ContentType type;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {ContentType::Standard, "a b.1-", "a b.1-"},       {ContentType::IntegerNumber, "-1.5-2", "-152"},
        {ContentType::Alphanumeric, "a-b_1 2", "ab12"},    {ContentType::Pin, "-12a3", "123"},
        {ContentType::EmailAddress, "a@b@c..d", "a@bc.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetContentType(c.type);
        // One field serves all cases, so it is emptied after the type changes and the result comes
        // from this case's string alone.
        field->SetText("");
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.result);
    }
    field->SetContentType(ContentType::Pin);
    field->SetText("1234");
    EXPECT_EQ(field->textComponent->text, "****") << "pins are masked";
    field->SetContentType(ContentType::Standard);
    field->characterLimit = 3;
    // The "é" takes two bytes in UTF-8, so a limit of three bytes would stop at "hé".
    field->SetText("héllo");
    EXPECT_EQ(field->GetText(), "hél") << "the limit counts code points";
}

TEST_F(Widgets, BackspaceRemovesAWholeCodePoint) {
    SceneObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    Tap(ScreenCenter(field->GetSceneObject()));
    // The four characters take one, two, three and four bytes in UTF-8, so removing single bytes
    // would leave broken text at the first step.
    Type("añ中😀");
    EXPECT_EQ(field->GetText(), "añ中😀");
    const char* expected[] = {"añ中", "añ", "a", ""};
    for (const char* want : expected) {
        Input::InjectTextEdit(TextEdit::Kind::Backspace);
        Frame();
        EXPECT_EQ(field->GetText(), want);
    }
    // Return ends a one-line field's edit and submits.
    std::string submitted = "-";
    field->onSubmit.AddListener([&](const std::string& v) { submitted = v; });
    // The loop has emptied the field without ending the edit, so "ok" is the whole text that gets
    // submitted.
    Type("ok");
    Input::InjectTextEdit(TextEdit::Kind::Submit);
    Frame();
    EXPECT_EQ(submitted, "ok");
    EXPECT_FALSE(field->IsFocused());
}

// Area of the triangles of a mesh (screen pixels).
float Area(const UiDrawData& d) {
    float area = 0;
    // Writing the bound as i + 2 avoids an unsigned underflow on an empty mesh, which then has
    // area 0.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        Vec2 a = d.vertices[d.indices[i]].position, b = d.vertices[d.indices[i + 1]].position,
             c = d.vertices[d.indices[i + 2]].position;
        // Half the cross product, made positive so that triangles of either winding add up instead
        // of cancelling. Overlapping triangles count twice, so an overlap shows as too much area.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(Widgets, FillAmountsCoverTheirShareOfTheRect) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* o = MakeImage("Bar", canvas, Vec2(0.5f), Vec2(0), Vec2(400, 200));
    auto* image = o->GetComponent<Image>();
    image->type = ImageType::Filled;
    const float full = 200.0f * 100.0f;  // pixels at scale 0.5
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f},
        {FillMethod::Horizontal, 1, 0.6f},
        {FillMethod::Vertical, 0, 0.5f},
        // Radial sweeps from an edge's middle cover 1/8 of the rect per 45 degrees.
        {FillMethod::Radial360, 2, 0.125f},
        {FillMethod::Radial360, 0, 0.375f},
        {FillMethod::Radial360, 3, 0.75f},
        {FillMethod::Radial360, 1, 1.0f},
        {FillMethod::Horizontal, 0, 0.0f},
    };
    // Every build fills this same object, so the checks rely on a build replacing the previous
    // mesh rather than adding to it.
    UiDrawData data;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        UiSystem::Current().BuildDrawData(data);
        // The tolerance is 0.2 percent of the full rect, 40 square pixels of 20000. An amount of 0
        // must give practically no area.
        EXPECT_NEAR(Area(data), full * c.amount, full * 0.002f);
    }
    // Horizontal from the left: the filled part starts at the left edge.
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->SetFillAmount(0.5f);
    UiSystem::Current().BuildDrawData(data);
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : data.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The bar is 200 pixels wide around x = 270, so it spans 170 to 370 and half of it ends at
    // 270.
    EXPECT_NEAR(minX, 170, 0.01f);
    EXPECT_NEAR(maxX, 270, 0.01f);
    // Radial from the top, clockwise, 1/8: the sweep ends in the top-right corner.
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 2;
    // An eighth of a turn is 45 degrees, but on this 200x100 rect the true angle from straight up
    // to the corner is about 63. Reaching (370, 530) means that the sweep is measured as if the
    // rect were square, which also keeps area in step with amount.
    image->SetFillAmount(0.125f);
    UiSystem::Current().BuildDrawData(data);
    bool corner = false;
    for (const UiVertex& v : data.vertices)
        corner = corner || (std::abs(v.position.x - 370) < 0.01f && std::abs(v.position.y - 530) < 0.01f);
    EXPECT_TRUE(corner);
}

// Whether a screen point lies in one of the mesh's triangles.
bool Covers(const UiDrawData& d, Vec2 p) {
    // Twice the signed area of a, b, q: positive when q lies to the left of the line from a to b,
    // zero when it lies on it.
    auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y); };
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        Vec2 a = d.vertices[d.indices[i]].position, b = d.vertices[d.indices[i + 1]].position,
             c = d.vertices[d.indices[i + 2]].position;
        float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
        // Equal signs on all three edges mean inside. Both signs are accepted because the winding
        // may differ, and a point on an edge counts as covered.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

TEST_F(Widgets, RadialFillsSweepFromTheirOriginInTheirDirection) {
    SceneObject* canvas = MakeCanvas();
    // 200x100 screen pixels from (170, 430); points below are 0..1 of the rect.
    SceneObject* o = MakeImage("Ring", canvas, Vec2(0.5f), Vec2(0), Vec2(400, 200));
    auto* image = o->GetComponent<Image>();
    image->type = ImageType::Filled;
    auto onScreen = [](Vec2 p) { return Vec2(170, 430) + p * Vec2(200, 100); };
    // A quarter of a 90 degree sweep is 22.5 degrees. In a unit square that wedge from a corner is
    // a triangle with legs 1 and tan 22.5, so its share is about 0.207, not 0.25. Three quarters
    // of the sweep leave out the same wedge, about 0.793.
    const float tan22 = std::tan(22.5f * kDeg2Rad);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;  // of the rect's area
        // Area alone can't tell a sweep from its mirror image, so each case also names a point
        // that must be filled and one that must stay empty.
        Vec2 inside, outside;
    };
    const Case cases[] = {
        // Around the bottom-left corner: clockwise starts up the left edge.
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        // Top-right, clockwise: starts down the right edge; a thin wedge there.
        {FillMethod::Radial90, 2, true, 0.25f, tan22 / 2, {0.9f, 0.3f}, {0.3f, 0.9f}},
        // Top-left, counter-clockwise: from the left edge round to the top one.
        {FillMethod::Radial90, 1, false, 0.75f, 1 - tan22 / 2, {0.5f, 0.3f}, {0.9f, 0.9f}},
        {FillMethod::Radial90, 3, true, 1.0f, 1.0f, {0.01f, 0.99f}, {2, 2}},
        // Around the bottom edge's middle: clockwise rises from the left.
        {FillMethod::Radial180, 0, true, 0.25f, 0.25f, {0.1f, 0.5f}, {0.4f, 0.9f}},
        {FillMethod::Radial180, 0, false, 0.25f, 0.25f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        // Left edge's middle, clockwise from the top: the upper half.
        {FillMethod::Radial180, 1, true, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        // Top edge's middle, counter-clockwise from the left: all but the top-right wedge.
        {FillMethod::Radial180, 2, false, 0.75f, 0.75f, {0.1f, 0.9f}, {0.9f, 0.9f}},
        {FillMethod::Radial180, 3, true, 0.5f, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.9f, 0.6f}, {0.1f, 0.6f}},
        {FillMethod::Radial360, 2, false, 0.25f, 0.25f, {0.1f, 0.6f}, {0.9f, 0.6f}},
        {FillMethod::Radial180, 0, true, 0.0f, 0.0f, {2, 2}, {0.5f, 0.5f}},
    };
    UiDrawData data;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " clockwise " : " counter-clockwise ") << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        UiSystem::Current().BuildDrawData(data);
        EXPECT_NEAR(Area(data), 20000 * c.share, 20000 * 0.002f);
        // A point off the rect (2, 2) stands for "no point to check".
        if (c.inside.x <= 1) {
            EXPECT_TRUE(Covers(data, onScreen(c.inside)));
        }
        if (c.outside.x <= 1) {
            EXPECT_FALSE(Covers(data, onScreen(c.outside)));
        }
    }
    // The sprite follows the geometry: a vertex's uv is its place in the rect.
    image->SetSprite(Texture::Solid(Color(1, 1, 1, 1), 4, 4));
    image->fillMethod = FillMethod::Radial180;
    image->fillOrigin = 1;
    // 0.3 of a half turn is 54 degrees, which ends between two corners, so the mesh has a cut
    // vertex whose uv must be worked out. The direction is still clockwise, left over from the
    // last case.
    image->SetFillAmount(0.3f);
    UiSystem::Current().BuildDrawData(data);
    for (const UiVertex& v : data.vertices) {
        EXPECT_NEAR(v.position.x, 170 + v.uv.x * 200, 0.01f);
        EXPECT_NEAR(v.position.y, 430 + v.uv.y * 100, 0.01f);
    }
}

// A graphic marked opaque that covers the whole screen at full alpha hides what
// is drawn before it, which the UI then leaves out; anything less keeps it. An
// opaque graphic at full alpha needs no blending, covering or not.
TEST_F(Widgets, AnOpaqueScreenCoverLeavesOutWhatLiesUnderIt) {
    const Color under(1, 0, 0, 1), over(0, 1, 0, 1);
    auto drawn = [](const UiDrawData& d, const Color& c) {
        for (const UiVertex& v : d.vertices)
            if (v.color.r == c.r && v.color.g == c.g && v.color.b == c.b) return true;
        return false;
    };
    struct Case {
        const char* what;
        bool opaque;
        float alpha;
        Vec2 offsetMin, offsetMax;  // of the cover, in canvas units (2 to a screen pixel)
        float turn;                 // degrees about the view axis
        bool hidden;
    };
    const Case cases[] = {
        {"an opaque cover", true, 1, Vec2(0), Vec2(0), 0, true},
        {"reaching past the edges", true, 1, Vec2(-40), Vec2(40), 0, true},
        {"not marked opaque", false, 1, Vec2(0), Vec2(0), 0, false},
        {"see-through", true, 0.99f, Vec2(0), Vec2(0), 0, false},
        {"a pixel short of the top", true, 1, Vec2(0), Vec2(0, -2), 0, false},
        {"turned", true, 1, Vec2(-40), Vec2(40), 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* canvas = MakeCanvas();
        MakeImage("Under", canvas, Vec2(0.5f), Vec2(0), Vec2(100, 100), under);
        SceneObject* cover = MakeStretched("Cover", canvas, c.offsetMin, c.offsetMax);
        auto* image = cover->AddComponent<Image>();
        image->opaque = c.opaque;
        image->color = Color(1, 1, 1, c.alpha);
        cover->GetTransform()->SetLocalEulerAngles(Vec3(0, 0, c.turn));
        MakeImage("Over", canvas, Vec2(0.5f), Vec2(0), Vec2(50, 50), over);
        UiDrawData data;
        UiSystem::Current().BuildDrawData(data);
        EXPECT_TRUE(drawn(data, over));
        EXPECT_EQ(drawn(data, under), !c.hidden);
        // Opaque at full alpha, the cover is drawn without blending, in a batch of its own.
        bool unblended = false;
        for (const UiBatch& b : data.batches) unblended = unblended || b.opaque;
        EXPECT_EQ(unblended, c.opaque && c.alpha >= 1);
        ASSERT_FALSE(data.batches.empty());
        EXPECT_FALSE(data.batches.back().opaque) << "what lies over it blends";
        Destroy(canvas);
        Frame();
    }
}

// A graphic whose colour ends at alpha 0 (a touch area) changes no pixel, so it
// is left out of the draw, yet it still takes touches where it lies. Anything
// above 0, however faint, is drawn.
TEST_F(Widgets, AFullyTransparentGraphicIsNotDrawnButStillHit) {
    struct Case {
        const char* what;
        float colorAlpha, groupAlpha;
        bool drawn;
    };
    const Case cases[] = {
        {"a clear colour", 0, 1, false},
        {"a clear colour in a half-faded group", 0, 0.5f, false},
        {"a faint colour", 0.01f, 1, true},
        {"a faint colour in a faint group", 0.1f, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* canvas = MakeCanvas();
        SceneObject* group = MakeStretched("Group", canvas);
        group->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        SceneObject* area =
            MakeImage("TouchArea", group, Vec2(0.5f), Vec2(0), Vec2(400, 400), Color(1, 1, 1, c.colorAlpha));
        Frame();
        UiDrawData data;
        UiSystem::Current().BuildDrawData(data);
        EXPECT_EQ(!data.batches.empty(), c.drawn);
        RaycastResult hit;
        ASSERT_TRUE(EventSystem::Current().Raycast(Vec2(270, 480), hit));
        EXPECT_EQ(hit.gameObject.Get(), area);
        Destroy(canvas);
        Frame();
    }
}

TEST_F(Widgets, BatchesShareTexturesAndMasksBecomeScissorBoxes) {
    SceneObject* canvas = MakeCanvas();
    AssetPtr<Texture> tex = Texture::Solid(Color(1, 0, 0, 1), 4, 4);
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = MakeImage("Icon" + std::to_string(i), canvas, Vec2(0.5f), Vec2(i * 100.0f, 0), Vec2(50, 50));
        o->GetComponent<Image>()->SetSprite(tex);
    }
    SceneObject* masked = MakeImage("Masked", canvas, Vec2(0.5f), Vec2(0, 400), Vec2(200, 200));
    masked->AddComponent<Mask>()->showMaskGraphic = false;
    // At half scale the child is 300 pixels wide inside a 100 pixel mask, so it would stick out on
    // both sides without the clip.
    MakeImage("Inside", masked, Vec2(0.5f), Vec2(0), Vec2(600, 100), Color(0, 1, 0, 1));
    SceneObject* faded = MakeImage("Faded", canvas, Vec2(0.5f), Vec2(0, -400), Vec2(100, 100));
    faded->AddComponent<CanvasGroup>()->alpha = 0.25f;
    auto* raw = MakeRect("Preview", canvas, Vec2(0.5f), Vec2(0, -600), Vec2(100, 100))->AddComponent<RawImage>();
    RenderTexture* rt = RenderTexture::GetTemporary(64, 64, 16);
    raw->SetTexture(rt);

    UiDrawData data;
    UiSystem::Current().BuildDrawData(data);
    // The four batches come in sibling order: the icons, the masked child, the faded image and the
    // raw image. The mask itself adds none.
    ASSERT_EQ(data.batches.size(), 4u);
    EXPECT_EQ(data.batches[0].texture, tex.Get());
    // Three quads of two triangles each: 3 * 6 = 18 indices.
    EXPECT_EQ(data.batches[0].indexCount, 18u) << "three icons of one texture in one call";
    // The mask's own graphic is hidden; its child is clipped to the mask's box.
    const UiBatch& clipped = data.batches[1];
    EXPECT_TRUE(clipped.clipped);
    // The clip box holds the minimum corner in x, y and the maximum in z, w. The mask is 100
    // pixels square around (270, 680), because 400 units up are 200 pixels above the centre at
    // 480.
    EXPECT_NEAR(clipped.clip.x, 220, 0.01f);
    EXPECT_NEAR(clipped.clip.z, 320, 0.01f);
    EXPECT_NEAR(clipped.clip.y, 630, 0.01f);
    EXPECT_NEAR(clipped.clip.w, 730, 0.01f);
    EXPECT_FALSE(data.batches[2].clipped);
    // The group's alpha reaches the vertex colours: white at alpha 1 times 0.25.
    EXPECT_NEAR(data.vertices[data.indices[data.batches[2].firstIndex]].color.a, 0.25f, 1e-5f);
    EXPECT_EQ(data.batches[3].texture, rt);
    // The raw image only borrowed the render texture, so the test hands it back itself, after the
    // last check that uses the batch's pointer.
    RenderTexture::ReleaseTemporary(rt);
    // A borrowed texture that dies leaves a plain rectangle, not a dangling pointer.
    {
        AssetPtr<Texture> temp = Texture::Solid(Color(0, 0, 1, 1));
        raw->SetTexture(temp.Get());
        // Shows that the texture was really set, so the null after the scope comes from its owner
        // letting go.
        EXPECT_EQ(raw->GetTexture(), temp.Get());
    }
    EXPECT_EQ(raw->GetTexture(), nullptr);
}

}  // namespace
}  // namespace uitest
