// Text labels with real fonts: measurement, CJK fallback, wrapping, alignment,
// rich-text colours, glyphs in the atlas, and a missing font.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

class TextLabels : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (FontSettings::Resolve("").empty())
            GTEST_SKIP() << "the DejaVu font package (fonts-dejavu-core) is not installed";
    }
    Text* MakeText(SceneObject* canvas, const std::string& s, Vec2 size = Vec2(600, 200), int fontSize = 40) {
        SceneObject* o = MakeRect("Label", canvas, Vec2(0.5f), Vec2(0), size);
        auto* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
};

TEST_F(TextLabels, MeasuresWithTheRealFont) {
    SceneObject* canvas = MakeCanvas();
    Text* t = MakeText(canvas, "Hello");
    float w = t->PreferredWidth();
    // DejaVu Sans at 40 px: "Hello" is about 2.8 em wide.
    EXPECT_GT(w, 95);
    EXPECT_LT(w, 125);
    t->text = "HelloHello";
    EXPECT_NEAR(t->PreferredWidth(), 2 * w, 2.0f);
    t->fontSize = 80;
    EXPECT_NEAR(t->PreferredWidth(), 4 * w, 4.0f);
    // Two lines are about twice as tall as one.
    t->fontSize = 40;
    t->text = "A";
    float one = t->PreferredHeight();
    t->text = "A\nB";
    EXPECT_NEAR(t->PreferredHeight(), one + 40 * 1.16f, 8.0f);
}

TEST_F(TextLabels, CjkCharactersComeFromTheFallbackFont) {
    if (FontSettings::fallbackFont.empty() || !std::filesystem::exists(FontSettings::fallbackFont)) {
        GTEST_SKIP() << "the WenQuanYi Micro Hei package (fonts-wqy-microhei) is not installed";
    }
    SceneObject* canvas = MakeCanvas();
    Text* t = MakeText(canvas, "关卡");
    // CJK glyphs are about one em wide each.
    EXPECT_NEAR(t->PreferredWidth(), 80, 10);
    FontSet* set = FontLibrary::Get().Set("", 40);
    EXPECT_TRUE(set->Glyph(0x5173, false).exists);
}

TEST_F(TextLabels, WrapsAlignsAndTruncates) {
    SceneObject* canvas = MakeCanvas();
    Text* t = MakeText(canvas, "one two three four five six", Vec2(200, 1000));
    t->alignment = TextAnchor::UpperCenter;
    const TextLayoutResult& r = t->Layout(1);
    ASSERT_GE(r.lines.size(), 2u);
    for (const auto& line : r.lines) {
        EXPECT_LE(line.right - line.left, 200.5f);
        // Centred in the rect (x from -100 to 100).
        EXPECT_NEAR((line.left + line.right) * 0.5f, 0, 0.6f);
    }
    EXPECT_NEAR(r.lines[0].baseline, 500 - 40 * 0.93f, 4) << "the first line hangs from the top";
    // Without wrapping it is one line; a short rect keeps only the lines that fit.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->Layout(1).lines.size(), 1u);
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    Rect(t->GetSceneObject())->SetSizeDelta(Vec2(200, 60));
    EXPECT_EQ(t->Layout(1).lines.size(), 1u);
    // Best fit shrinks the size until the text fits.
    t->text = "a long label that will not fit";
    t->resizeTextForBestFit = true;
    t->bestFitMinSize = 8;
    t->bestFitMaxSize = 40;
    const TextLayoutResult& fit = t->Layout(1);
    EXPECT_LE(fit.size.y, 60.5f);
    EXPECT_LE(fit.size.x, 200.5f);
}

TEST_F(TextLabels, RichTextColoursSpansAndStripsOtherTags) {
    EXPECT_EQ(StripRichText("<color=red>Saved</color> <b>1001</b>"), "Saved 1001");
    EXPECT_EQ(StripRichText("<color=#00ff00ff>ok</color>"), "ok");
    EXPECT_EQ(StripRichText("a <unknown> b"), "a <unknown> b");
    SceneObject* canvas = MakeCanvas();
    Text* t = MakeText(canvas, "<color=red>A</color>B");
    t->color = Color(1, 1, 1, 0.5f);
    UiDrawData data;
    UiSystem::Current().BuildDrawData(data);
    ASSERT_EQ(data.vertices.size(), 8u) << "two glyph quads, tags not drawn";
    EXPECT_EQ(data.vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(data.vertices[4].color, Color(1, 1, 1, 0.5f));
    // The glyphs went into an atlas page; the batch uses it.
    ASSERT_FALSE(data.batches.empty());
    EXPECT_EQ(data.batches[0].texture, FontLibrary::Get().Page(0));
    t->richText = false;
    UiSystem::Current().BuildDrawData(data);
    EXPECT_GT(data.vertices.size(), 8u) << "without rich text the tags are text";
}

// Each glyph's ink is on its page where its coordinates say, with clear texels
// around it for filtering; one too large for a page of the usual size gets a
// larger page and is still drawn.
TEST_F(TextLabels, GlyphsSitInTheAtlasWhereTheirCoordinatesSay) {
    FontLibrary& library = FontLibrary::Get();
    library.Clear();
    struct Case {
        int pixelSize;
        uint32_t codePoint;
    };
    for (const Case c :
         {Case{40, 'A'}, Case{40, 'g'}, Case{12, '.'}, Case{512, 'W'}, Case{512, '|'}, Case{512, 0x2211}}) {
        SCOPED_TRACE(std::to_string(c.pixelSize) + " px, code point " + std::to_string(c.codePoint));
        const GlyphInfo& g = library.Set("", c.pixelSize, FontStyle::Normal)->Glyph(c.codePoint, true);
        ASSERT_TRUE(g.rasterised);
        ASSERT_GE(g.page, 0) << "the glyph has a place in the atlas";
        Texture* page = library.Page(g.page);
        ASSERT_NE(page, nullptr);
        const float side = static_cast<float>(page->Width());
        const int x0 = static_cast<int>(std::lround(g.uvMin.x * side)),
                  y0 = static_cast<int>(std::lround(g.uvMin.y * side));
        const int x1 = static_cast<int>(std::lround(g.uvMax.x * side)),
                  y1 = static_cast<int>(std::lround(g.uvMax.y * side));
        EXPECT_EQ(x1 - x0, static_cast<int>(g.size.x));
        EXPECT_EQ(y1 - y0, static_cast<int>(g.size.y));
        float ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink = std::max(ink, page->GetPixel(x, y).a);
        EXPECT_GT(ink, 0.5f) << "the ink is inside the glyph's box";
        for (int x = x0 - 1; x <= x1; ++x) {
            EXPECT_EQ(page->GetPixel(x, y0 - 1), Color(1, 1, 1, 0)) << "clear white below, x " << x;
            EXPECT_EQ(page->GetPixel(x, y1), Color(1, 1, 1, 0)) << "clear white above, x " << x;
        }
    }
    EXPECT_GT(library.Page(library.Set("", 512, FontStyle::Normal)->Glyph('|', true).page)->Width(),
              library.Page(0)->Width())
        << "a glyph larger than a page of the usual size gets a larger page";
    library.Clear();
}

TEST_F(TextLabels, MissingFontLogsAndFallsBack) {
    LogCapture log;
    SceneObject* canvas = MakeCanvas();
    Text* t = MakeText(canvas, "Hello");
    t->font = "NoSuchFont-Regular";
    EXPECT_GT(t->PreferredWidth(), 0) << "the default font stands in";
    EXPECT_TRUE(log.Contains("NoSuchFont-Regular"));
    std::string saved = FontSettings::defaultFont;
    std::string savedFallback = FontSettings::fallbackFont;
    FontSettings::defaultFont = "/nonexistent/font.ttf";
    FontSettings::fallbackFont = "";
    t->font = "";
    t->fontSize = 41;  // a size not opened before
    EXPECT_EQ(t->PreferredWidth(), 0) << "no font at all: nothing, and no crash";
    UiDrawData data;
    UiSystem::Current().BuildDrawData(data);
    FontSettings::defaultFont = saved;
    FontSettings::fallbackFont = savedFallback;
    FontLibrary::Get().Clear();
}

}  // namespace
}  // namespace uitest
