// PNG encoding and decoding, row order, bad data, textures from PNG files.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace eng;

// Pushes small generated images through PNG encoding and decoding, in memory, through a file, and
// into textures loaded from bytes or by resource path. Bitmap rows run from the bottom up while
// PNG rows run from the top down, so the codec turns them on the way out and back on the way in; a
// round trip therefore cannot reveal a row order that is wrong in both directions.
Bitmap Gradient(int w, int h) {
    Bitmap img(w, h);
    // Both sides must be at least 2, because the colour steps divide by w - 1 and h - 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color(x / float(w - 1), y / float(h - 1), 0.25f, (x + y) % 2 ? 1.0f : 0.5f));
    return img;
}

TEST(Png, RoundTripIsExact) {
    // Unequal, odd sides would expose swapped dimensions or a wrong row length. The alpha
    // alternates between pixels, so a codec that dropped it or multiplied the colours by it would
    // fail the byte comparison.
    Bitmap img = Gradient(37, 21);
    std::vector<uint8_t> png = EncodePng(img);
    ASSERT_FALSE(png.empty());
    auto back = DecodePng(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Png, TheFirstFileRowIsTheTopOfTheImage) {
    // Our rows count from the bottom; a PNG file stores the top row first.
    Bitmap img(2, 2, Color(0, 0, 0, 1));
    img.SetPixel(0, 1, Color(1, 0, 0, 1));  // top-left
    std::vector<uint8_t> png = EncodePng(img);
    auto back = DecodePng(png.data(), png.size());
    ASSERT_TRUE(back);
    // Flip back to file order: the first row of the file holds the red pixel.
    Bitmap fileOrder = *back;
    fileOrder.FlipRows();
    // With four bytes to a pixel, index 0 is the red and index 1 the green of the first pixel.
    EXPECT_EQ(fileOrder.rgba[0], 255);
    EXPECT_EQ(fileOrder.rgba[1], 0);
    EXPECT_TRUE(rendertest::Near(back->GetPixel(0, 1), Color(1, 0, 0)));
}

TEST(Png, BadDataIsRefusedWithAMessage) {
    std::vector<uint8_t> png = EncodePng(Gradient(8, 8));
    // Covers no data at all, less than a header, a real file cut in half, and a run of one
    // repeated byte.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 2, 3},
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
        std::vector<uint8_t>(64, 0x89),
    };
    for (const auto& b : bad) {
        std::string error;
        EXPECT_FALSE(DecodePng(b.data(), b.size(), &error));
        EXPECT_FALSE(error.empty());
    }
    // A bitmap without pixels encodes to no bytes, so callers can test for failure with empty().
    EXPECT_TRUE(EncodePng(Bitmap()).empty());
}

TEST(Png, FilesAndTextures) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("corvelle_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "thumb.png").string();
    std::string error;
    ASSERT_TRUE(WritePngFile(file, Gradient(16, 16), &error)) << error;
    ASSERT_TRUE(WritePngFile(file, Gradient(8, 4), &error)) << "replaces an existing file";
    // The parent folder does not exist; writing reports this and does not create it.
    EXPECT_FALSE(WritePngFile((dir / "missing" / "x.png").string(), Gradient(2, 2), &error));
    EXPECT_NE(error.find("cannot"), std::string::npos);

    std::ifstream in(file, std::ios::binary);
    // The extra brackets around the first argument keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A texture made at one size takes the file's own size.
    Texture tex(215, 215);
    ASSERT_TRUE(tex.LoadImage(bytes));
    EXPECT_EQ(tex.Width(), 8);
    EXPECT_EQ(tex.Height(), 4);
    EXPECT_FALSE(tex.LoadImage({1, 2, 3}));
    EXPECT_EQ(tex.Width(), 8) << "unchanged by bad data";
    EXPECT_EQ(tex.EncodeToPng(), EncodePng(tex.GetImage()));

    // Loaded by path from the resources.
    World world;
    world.GetResources().SetOverride("Textures/Thumb.png", bytes);
    // Two bytes that are no image: the lookup finds the entry, but decoding fails, so the result
    // is null and the log names the path.
    world.GetResources().SetOverride("Textures/Junk.png", Bytes{'n', 'o'});
    auto isTex = [](Object* o) { return dynamic_cast<Texture*>(o) != nullptr; };
    // The path carries no extension, though the entry was stored with .png. The filter accepts
    // textures alone, which makes the static_cast valid.
    auto* t = static_cast<Texture*>(world.GetResources().LoadAny("Textures/Thumb", isTex));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 8);
    rendertest::LogCapture log;
    EXPECT_EQ(world.GetResources().LoadAny("Textures/Junk", isTex), nullptr);
    EXPECT_TRUE(log.Contains("Textures/Junk"));
    fs::remove_all(dir);
}

}  // namespace
