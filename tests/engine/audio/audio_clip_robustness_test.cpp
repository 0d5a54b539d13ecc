// Damaged sound files: the header reader either accepts a file with values a
// back end can play (a length that fits the data, never negative) or refuses it
// with a reason; accepted clips start and stop on both back ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/mutator.h"

namespace {

using audiotest::Put32;

eng::Bytes OggPage(uint64_t granule, const eng::Bytes& payload) {
    eng::Bytes b;
    audiotest::PutOggPage(b, granule, payload);
    return b;
}

// Builds the little that reading a length needs: a page with the Vorbis identification header,
// then a page whose granule position is lastGranule. With 44100 the header's rate makes that one
// second.
eng::Bytes MakeOgg(uint64_t lastGranule) {
    // Packet type 1, the codec name, a four-byte version of 0 and 2 channels; the rate follows at
    // byte 12, and zeros fill the header up to its 30 bytes.
    eng::Bytes id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    Put32(id, 44100);
    id.resize(30, 0);
    eng::Bytes file = OggPage(0, id);
    const eng::Bytes last = OggPage(lastGranule, eng::Bytes(20, 0));
    file.insert(file.end(), last.begin(), last.end());
    return file;
}

// A missing file yields empty bytes, not an error; the test's size check catches that.
eng::Bytes ShippedClip(const char* name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources/Audio/" + name, std::ios::binary);
    return eng::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped clip has to stay last, because the test checks seeds.back() to learn whether it was
// found.
std::vector<std::string> Seeds() {
    std::vector<eng::Bytes> files = {audiotest::MakeWav(0.01, 22050), audiotest::MakeWav(0.01, 8000, 2, 8),
                                     audiotest::MakeWav(0.01, 44100, 1, 32, 3), MakeOgg(44100),
                                     ShippedClip("button.wav")};
    std::vector<std::string> seeds;
    for (const eng::Bytes& f : files) seeds.emplace_back(f.begin(), f.end());
    return seeds;
}

// What a back end relies on in an accepted header.
void ExpectPlayable(const eng::AudioInfo& info, size_t fileSize) {
    EXPECT_TRUE(info.channels >= 1 && info.channels <= 255) << info.channels;
    EXPECT_TRUE(info.frequency >= 1000 && info.frequency <= 384000) << info.frequency;
    EXPECT_GE(info.frames, 0);
    EXPECT_TRUE(std::isfinite(info.length) && info.length >= 0) << info.length;
    if (info.format == eng::AudioFormat::Wav) {
        // A sample takes at least one byte, so frames times channels cannot exceed the file; the
        // cast comes first so that the product is computed as size_t. Ogg is left out:
        // MakeOgg(44100) declares 44100 frames with 50 bytes of payload.
        EXPECT_LE(static_cast<size_t>(info.frames) * info.channels, fileSize);
    }
}

TEST(AudioClipRobustnessTest, DamagedFilesAreReadAsPlayableOrRefused) {
    const std::vector<std::string> seeds = Seeds();
    ASSERT_GT(seeds.back().size(), 44u) << "the shipped clip is missing";
    // Set before the mixer is made, and overriding the environment, so that no real sound device
    // is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string deviceError;
    std::unique_ptr<eng::AudioBackend> mixer = eng::MakeMixerBackend(&deviceError);
    std::unique_ptr<eng::AudioBackend> silent = eng::MakeSilentBackend();
    audiotest::LogCapture log;
    testsupport::Mutator mutator(2718);
    for (int i = 0; i < 400; ++i) {
        // The cases cycle through the five seeds, so 400 of them damage each seed 80 times.
        const std::string text = mutator.MutateBytes(seeds[static_cast<size_t>(i) % seeds.size()]);
        SCOPED_TRACE("case " + std::to_string(i));
        std::string error;
        auto clip = eng::AudioClip::FromBytes("damaged", eng::Bytes(text.begin(), text.end()), error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        const eng::Result<eng::AudioInfo> info = eng::ReadAudioInfo(clip->Data());
        ASSERT_TRUE(info) << info.Error();
        ExpectPlayable(*info, text.size());
        for (eng::AudioBackend* backend : {mixer.get(), silent.get()}) {
            // Without a mixer the cases still run on the silent back end.
            if (!backend) continue;
            const eng::VoiceId voice = backend->Start(*clip, false, 0.5f, 0);
            backend->Update();
            backend->Stop(voice);
            backend->Update();
        }
    }
}

// An Ogg page whose granule position is beyond the signed range is no length.
TEST(AudioClipRobustnessTest, OggGranuleBeyondTheSignedRangeGivesNoNegativeLength) {
    // Read as a signed 64-bit number this position is -9223372036854775807; the file is still
    // accepted, but neither the frames nor the length may carry that sign.
    const eng::Result<eng::AudioInfo> info = eng::ReadAudioInfo(MakeOgg(0x8000000000000001ull));
    ASSERT_TRUE(info) << info.Error();
    EXPECT_GE(info->frames, 0);
    EXPECT_GE(info->length, 0.0f);
}

}  // namespace
