// Damaged PNG files: the decoder gives a whole image or a message, never a crash
// or an image whose pixels do not match its size; a header announcing a giant
// image is refused before anything is allocated for it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "tests/support/mutator.h"

namespace {

std::string ShippedTexture(const char* name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources/Textures/World/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Encoded(const eng::Bitmap& image) {
    const std::vector<uint8_t> png = eng::EncodePng(image);
    return std::string(png.begin(), png.end());
}

// Decodes `text`; checks that an image has as many pixels as it claims.
void DecodeChecked(const std::string& text) {
    std::string error;
    const auto image = eng::DecodePng(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &error);
    if (!image) {
        EXPECT_FALSE(error.empty());
        for (char c : error) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "a readable message";
        return;
    }
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
    EXPECT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4);
}

TEST(PngRobustnessTest, DamagedImagesDecodeWholeOrAreRefused) {
    eng::Bitmap checker(9, 7, eng::Color(1, 0, 0, 1));
    for (int y = 0; y < 7; ++y) checker.SetPixel(y, y, eng::Color(0, 0, 1, 0.5f));
    const std::vector<std::string> seeds = {Encoded(checker), Encoded(eng::Bitmap(1, 1, eng::Color(0, 1, 0, 1))),
                                            ShippedTexture("Crate.png")};
    ASSERT_GT(seeds.back().size(), 8u) << "the shipped texture is missing";
    testsupport::Mutator mutator(16180);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        DecodeChecked(mutator.MutateBytes(seeds[static_cast<size_t>(i) % seeds.size()]));
    }
}

TEST(PngRobustnessTest, GiantHeaderIsRefusedUpFront) {
    std::string png = Encoded(eng::Bitmap(4, 4, eng::Color(1, 1, 1, 1)));
    // IHDR width and height (big-endian) follow the signature, the chunk length and its type.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put(16, 30000);
    put(20, 30000);
    std::string error;
    EXPECT_FALSE(eng::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// A damaged chunk type that begins with a zero byte once gave an empty message.
TEST(PngRobustnessTest, UnknownChunkWithZeroBytesInItsTypeIsReportedReadably) {
    std::string png = Encoded(eng::Bitmap(4, 4, eng::Color(1, 1, 1, 1)));
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    png[idat] = '\0';
    png[idat + 1] = '\x01';
    std::string error;
    EXPECT_FALSE(eng::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &error));
    EXPECT_FALSE(error.empty());
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << error;
}

}  // namespace
