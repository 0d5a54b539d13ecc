// Textures loaded from files are decoded when their pixels are first needed:
// the size is the header's from the start, every way of reaching the pixels
// sees the file's image, and a file whose pixel data is damaged is reported
// by its path at that first use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "tests/support/log_capture.h"

namespace {

// 5 x 3, a different colour in each corner.
eng::Bitmap Corners() {
    eng::Bitmap image(5, 3, eng::Color(0, 0, 0, 1));
    image.SetPixel(0, 0, eng::Color(1, 0, 0, 1));
    image.SetPixel(4, 0, eng::Color(0, 1, 0, 1));
    image.SetPixel(0, 2, eng::Color(0, 0, 1, 1));
    image.SetPixel(4, 2, eng::Color(1, 1, 1, 1));
    return image;
}

eng::Texture* LoadOverridden(eng::World& world, const std::string& path, std::vector<uint8_t> png) {
    world.GetResources().SetOverride(path + ".png", std::move(png));
    return static_cast<eng::Texture*>(
        world.GetResources().LoadAny(path, [](eng::Object* o) { return dynamic_cast<eng::Texture*>(o) != nullptr; }));
}

TEST(TextureOnDemandTest, EveryReaderSeesTheFilesPixels) {
    const eng::Bitmap corners = Corners();
    // Each reader is the first to touch the pixels of a fresh load.
    struct Case {
        const char* what;
        void (*read)(eng::Texture&, eng::Bitmap& seen);
    };
    const Case cases[] = {
        {"GetImage", [](eng::Texture& t, eng::Bitmap& seen) { seen = t.GetImage(); }},
        {"GetPixel",
         [](eng::Texture& t, eng::Bitmap& seen) {
             seen = eng::Bitmap(t.Width(), t.Height());
             for (int y = 0; y < t.Height(); ++y)
                 for (int x = 0; x < t.Width(); ++x) seen.SetPixel(x, y, t.GetPixel(x, y));
         }},
        {"EncodeToPng",
         [](eng::Texture& t, eng::Bitmap& seen) {
             const std::vector<uint8_t> png = t.EncodeToPng();
             seen = eng::DecodePng(png.data(), png.size()).value_or(eng::Bitmap());
         }},
        {"SetPixel keeps the rest",
         [](eng::Texture& t, eng::Bitmap& seen) {
             t.SetPixel(2, 1, eng::Color(1, 0, 1, 1));
             seen = t.GetImage();
             // The written pixel, put back to the file's colour if it is there.
             if (seen.GetPixel(2, 1).g == 0.0f && seen.GetPixel(2, 1).r == 1.0f)
                 seen.SetPixel(2, 1, eng::Color(0, 0, 0, 1));
             else seen = eng::Bitmap();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World world;
        eng::Texture* texture = LoadOverridden(world, "Textures/Corners", eng::EncodePng(corners));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 5);
        EXPECT_EQ(texture->Height(), 3);
        eng::Bitmap seen;
        c.read(*texture, seen);
        EXPECT_EQ(seen.width, 5);
        EXPECT_EQ(seen.height, 3);
        EXPECT_EQ(seen.rgba, corners.rgba);
    }
}

TEST(TextureOnDemandTest, ResizeAndLoadImageReplaceTheWaitingFile) {
    eng::World world;
    eng::Texture* texture = LoadOverridden(world, "Textures/Corners", eng::EncodePng(Corners()));
    ASSERT_NE(texture, nullptr);
    texture->Resize(2, 2);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->GetImage().rgba, eng::Bitmap(2, 2).rgba);

    eng::Texture* other = LoadOverridden(world, "Textures/Other", eng::EncodePng(Corners()));
    ASSERT_NE(other, nullptr);
    const eng::Bitmap green(1, 4, eng::Color(0, 1, 0, 1));
    ASSERT_TRUE(other->LoadImage(eng::EncodePng(green)));
    EXPECT_EQ(other->Height(), 4);
    EXPECT_EQ(other->GetImage().rgba, green.rgba);
}

TEST(TextureOnDemandTest, DamagedFilesAreReportedByPath) {
    const std::vector<uint8_t> png = eng::EncodePng(Corners());
    eng::World world;
    testsupport::LogCapture log;

    // A bad header is refused at the load, as before.
    std::vector<uint8_t> notPng = png;
    notPng[1] = 'X';
    EXPECT_EQ(LoadOverridden(world, "Textures/NotPng", notPng), nullptr);
    EXPECT_TRUE(log.Contains("Textures/NotPng")) << "the load names the file";

    // Whole header, no image data: the size is known, the pixels are not.
    const std::vector<uint8_t> headerOnly(png.begin(), png.begin() + 8 + 25);
    eng::Texture* cut = LoadOverridden(world, "Textures/Cut", headerOnly);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Width(), 5);
    EXPECT_FALSE(log.Contains("Textures/Cut"));
    EXPECT_TRUE(cut->GetImage().Empty());
    EXPECT_TRUE(log.Contains("texture Textures/Cut:", eng::LogLevel::Error)) << "the first use names the file";
    EXPECT_EQ(cut->Width(), 0) << "an image that did not decode has no size";
    EXPECT_EQ(cut->GetPixel(0, 0).a, 0.0f);
}

}  // namespace
