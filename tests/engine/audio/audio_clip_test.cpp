// Clip loading: the generated assets, hand-made files of every shape the header
// reader accepts, and damaged or missing files (reported, never a crash).

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "tests/support/audio_test_support.h"

namespace {

using audiotest::MakeWav;
using audiotest::Put16;
using audiotest::Put32;
using audiotest::PutTag;

// Load takes no World, so the one created here supplies the resources it searches. The second Load
// has to return the same pointer, which shows that the clip is kept and not built again.
TEST(AudioClipTest, GeneratedClipLoadsByPathOnce) {
    eng::World world;
    audiotest::LogCapture log;
    eng::AudioClip* pop = eng::AudioClip::Load("Audio/pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->Name(), "pop");
    EXPECT_EQ(pop->Format(), eng::AudioFormat::Wav);
    EXPECT_EQ(pop->Frequency(), 22050);
    EXPECT_EQ(pop->Channels(), 1);
    EXPECT_GT(pop->Length(), 0.05f);
    EXPECT_LT(pop->Length(), 1.0f);
    EXPECT_EQ(eng::AudioClip::Load("Audio/pop"), pop);
    EXPECT_TRUE(log.lines.empty());
}

TEST(AudioClipTest, MissingClipIsNullAndQuiet) {
    eng::World world;
    audiotest::LogCapture log;
    EXPECT_EQ(eng::AudioClip::Load("Audio/no_such_clip"), nullptr);
    EXPECT_TRUE(log.lines.empty());  // whether a missing clip matters is the caller's call
}

TEST(AudioClipTest, DamagedClipIsNullAndReported) {
    eng::World world;
    // The RIFF header and the chunk header take 20 bytes, so a cut at 30 leaves 10 of the format
    // chunk's 16 bytes.
    eng::Bytes truncated = MakeWav(0.1);
    truncated.resize(30);  // cut inside the format chunk
    // The override puts the damaged bytes behind an ordinary path, so Load takes its usual way and
    // its error has to name that path.
    world.GetResources().SetOverride("Audio/broken", truncated);
    audiotest::LogCapture log;
    EXPECT_EQ(eng::AudioClip::Load("Audio/broken"), nullptr);
    EXPECT_TRUE(log.Contains("Audio/broken", eng::LogLevel::Error));
}

TEST(AudioClipTest, HeaderReaderAcceptsTheWavShapesPlayersDo) {
    struct Case {
        const char* what;
        eng::Bytes bytes;
        int rate, channels;
        float length;
    };
    // An odd-sized chunk before the data, padded to even as the format demands.
    eng::Bytes withList;
    PutTag(withList, "RIFF");
    // The RIFF size stays 0 and the file is still expected to be accepted, so the reader must not
    // depend on that field.
    Put32(withList, 0);
    PutTag(withList, "WAVE");
    PutTag(withList, "fmt ");
    Put32(withList, 16);
    // PCM with two channels; the lines below give 8000 Hz, 32000 bytes a second (8000 x 2 channels
    // x 2 bytes), 4 bytes a frame and 16 bits a sample.
    for (uint32_t v : {1u, 2u}) Put16(withList, v);
    Put32(withList, 8000);
    Put32(withList, 32000);
    Put16(withList, 4);
    Put16(withList, 16);
    PutTag(withList, "LIST");
    // The declared size is 3 but four bytes follow: a reader that skipped only 3 would look for
    // the data chunk one byte early.
    Put32(withList, 3);
    for (int i = 0; i < 4; ++i) withList.push_back('x');
    PutTag(withList, "data");
    // 16000 bytes at 32000 bytes a second give the expected 0.5 s.
    Put32(withList, 16000);
    withList.resize(withList.size() + 16000, 0);
    eng::Bytes cut = MakeWav(1.0, 22050);
    // One second of 16-bit mono at 22050 Hz is 44100 data bytes behind a 44-byte header; keeping
    // 22050 of them leaves 0.5 s, though the header still declares the whole second.
    cut.resize(44 + 22050);  // half the declared data: plays what is there

    const Case cases[] = {
        {"16-bit mono", MakeWav(0.5, 22050), 22050, 1, 0.5f},
        {"8-bit stereo", MakeWav(0.25, 44100, 2, 8), 44100, 2, 0.25f},
        {"float", MakeWav(2.0, 48000, 1, 32, 3), 48000, 1, 2.0f},
        {"extra chunk", withList, 8000, 2, 0.5f},
        {"truncated data", cut, 22050, 1, 0.5f},
    };
    for (const Case& c : cases) {
        const eng::Result<eng::AudioInfo> info = eng::ReadAudioInfo(c.bytes);
        ASSERT_TRUE(info) << c.what << ": " << info.Error();
        EXPECT_EQ(info->frequency, c.rate) << c.what;
        EXPECT_EQ(info->channels, c.channels) << c.what;
        EXPECT_NEAR(info->length, c.length, 1e-4) << c.what;
    }
}

TEST(AudioClipTest, HeaderReaderRefusesWhatNoBackEndCanPlay) {
    eng::Bytes noData = MakeWav(0.1);
    // 36 bytes end right after the format chunk (12 for RIFF, 24 for the chunk), before the data
    // chunk's header.
    noData.resize(36);
    eng::Bytes zeroChannels = MakeWav(0.1, 22050, 0, 16);
    eng::Bytes dataFirst;
    PutTag(dataFirst, "RIFF");
    Put32(dataFirst, 12);
    PutTag(dataFirst, "WAVE");
    PutTag(dataFirst, "data");
    Put32(dataFirst, 0);
    eng::Bytes opus = {'O', 'g', 'g', 'S'};
    opus.resize(28 + 1 + 16, 0);
    opus[26] = 1;  // one segment
    // The page header takes 27 bytes and its one-entry segment table one more, so the payload
    // starts at 28.
    std::copy_n("OpusHead", 8, opus.begin() + 28);
    struct Case {
        const char* what;
        eng::Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV"},
        {"ADPCM", MakeWav(0.1, 22050, 1, 4, 2), "not supported"},
        {"no data chunk", noData, "no data chunk"},
        {"zero channels", zeroChannels, "impossible"},
        {"data before format", dataFirst, "before the format"},
        {"Ogg Opus", opus, "not Vorbis"},
    };
    for (const Case& c : cases) {
        const eng::Result<eng::AudioInfo> info = eng::ReadAudioInfo(c.bytes);
        EXPECT_FALSE(info) << c.what;
        // Only a fragment of the message is matched, enough to tell that the file was refused for
        // the intended reason and not by another check.
        EXPECT_NE(info.Error().find(c.reason), std::string::npos) << c.what << ": " << info.Error();
    }
}

// An Ogg Vorbis stream's length is the granule position of its last page.
TEST(AudioClipTest, OggVorbisLengthComesFromTheLastPage) {
    eng::Bytes id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    Put32(id, 44100);
    id.resize(30, 0);
    eng::Bytes file;
    audiotest::PutOggPage(file, 0, id);
    audiotest::PutOggPage(file, 44100, eng::Bytes(20, 0));
    // 66150 / 44100 gives 1.5 s; a reader that stopped at the page before would report 1.0 s.
    audiotest::PutOggPage(file, 66150, eng::Bytes(20, 0));
    const eng::Result<eng::AudioInfo> info = eng::ReadAudioInfo(file);
    ASSERT_TRUE(info) << info.Error();
    EXPECT_EQ(info->format, eng::AudioFormat::Ogg);
    EXPECT_EQ(info->channels, 2);
    EXPECT_NEAR(info->length, 1.5f, 1e-5);
}

}  // namespace
