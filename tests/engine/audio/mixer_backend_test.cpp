// The SDL_mixer back end on SDL's dummy driver (real time, no speaker): the
// channel-finished notifications from the audio thread end the right voice.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "tests/support/audio_test_support.h"

namespace {

class MixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real speaker, whatever the runner's environment says.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = eng::MakeMixerBackend(&error);
        if (!backend) GTEST_SKIP() << "no audio device: " << error;
        short_ = eng::AudioClip::FromBytes("short", audiotest::MakeWav(0.05, 22050), error);
        medium_ = eng::AudioClip::FromBytes("medium", audiotest::MakeWav(0.3, 22050), error);
        long_ = eng::AudioClip::FromBytes("long", audiotest::MakeWav(5.0, 22050), error);
    }
    // Polls like the frame loop does until `done` or two seconds pass.
    template <class F>
    bool WaitFor(F done) {
        for (int i = 0; i < 200; ++i) {
            backend->Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::unique_ptr<eng::AudioBackend> backend;
    std::unique_ptr<eng::AudioClip> short_, medium_, long_;
};

TEST_F(MixerBackendTest, FinishedClipEndsItsVoiceOnly) {
    eng::VoiceId a = backend->Start(*short_, false, 1, 0);
    eng::VoiceId b = backend->Start(*long_, false, 1, 0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(WaitFor([&] { return !backend->IsActive(a); }));
    EXPECT_TRUE(backend->IsActive(b));
    // The finished channel is reused; the old id stays dead.
    eng::VoiceId c = backend->Start(*long_, false, 0.5f, 0);
    EXPECT_FALSE(backend->IsActive(a));
    EXPECT_TRUE(backend->IsActive(c));
    EXPECT_FLOAT_EQ(backend->Gain(c), 0.5f);
    EXPECT_EQ(backend->ActiveVoiceCount(), 2);
}

TEST_F(MixerBackendTest, PausedVoiceIsActiveUntilStopped) {
    eng::VoiceId v = backend->Start(*medium_, false, 1, 0);
    backend->Pause(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // longer than the clip
    backend->Update();
    EXPECT_TRUE(backend->IsActive(v));
    EXPECT_TRUE(backend->IsPaused(v));
    backend->Resume(v);
    EXPECT_TRUE(WaitFor([&] { return !backend->IsActive(v); }));
    eng::VoiceId loop = backend->Start(*short_, true, 1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    backend->Update();
    EXPECT_TRUE(backend->IsActive(loop));
    backend->Stop(loop);
    EXPECT_FALSE(backend->IsActive(loop));
    EXPECT_EQ(backend->ActiveVoiceCount(), 0);
}

TEST_F(MixerBackendTest, OnlyOneDeviceBackEndAtATime) {
    std::string error;
    EXPECT_EQ(eng::MakeMixerBackend(&error), nullptr);
    EXPECT_NE(error.find("already in use"), std::string::npos);
    // A world that asks for the device then stays silent, with a warning once it tries.
    audiotest::LogCapture log;
    eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Device);
    {
        eng::World world;
        eng::NotifyFirstFramePresented();
        eng::AudioBackend& late = eng::AudioSystem::Get().Backend();
        for (int i = 0; i < 200 && !log.Contains("no audio device", eng::LogLevel::Warning); ++i) {
            late.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(late.IsSilent());
    }
    eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Silent);
    EXPECT_TRUE(log.Contains("no audio device", eng::LogLevel::Warning));
}

// The windowed game's back end: voices started before the device opens carry on
// under the same ids once it has, on the device.
TEST(LateDeviceBackendTest, VoicesStartedBeforeTheDeviceMoveOntoIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto music = eng::AudioClip::FromBytes("music", audiotest::MakeWav(5.0, 22050), error);
    auto blip = eng::AudioClip::FromBytes("blip", audiotest::MakeWav(0.05, 22050), error);
    eng::World world;  // the silent simulation runs on its clock
    auto late = eng::MakeLateDeviceBackend();
    const eng::VoiceId loop = late->Start(*music, true, 0.5f, 0);
    const eng::VoiceId held = late->Start(*music, false, 1, 0);
    late->Pause(held);
    const eng::VoiceId shortOne = late->Start(*blip, false, 1, 0);
    ASSERT_TRUE(loop && held && shortOne);
    EXPECT_TRUE(late->IsSilent());
    eng::NotifyFirstFramePresented();
    for (int i = 0; i < 300 && late->IsSilent(); ++i) {
        late->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (late->IsSilent()) GTEST_SKIP() << "no audio device";
    EXPECT_STREQ(late->Name(), "SDL_mixer");
    EXPECT_TRUE(late->IsActive(loop));
    EXPECT_FLOAT_EQ(late->Gain(loop), 0.5f);
    EXPECT_TRUE(late->IsPaused(held));
    // New voices play on the device; old ids keep answering for their voice only.
    const eng::VoiceId after = late->Start(*blip, false, 1, 0);
    EXPECT_TRUE(after);
    EXPECT_NE(after, loop);
    late->Stop(loop);
    EXPECT_FALSE(late->IsActive(loop));
    EXPECT_TRUE(late->IsActive(held));
    late->Resume(held);
    EXPECT_FALSE(late->IsPaused(held));
}

// A clip decoded ahead of the device comes out in its format (44.1 kHz stereo
// 16-bit: four times a mono 22.05 kHz file) and keeps no more memory than that,
// though the conversion works in a buffer many times larger.
TEST(DecodeForDeviceTest, GivesTheDeviceFormatInBuffersOfItsOwnSize) {
    const double seconds = 2.0;
    eng::Result<std::vector<uint8_t>> samples = eng::DecodeForDevice(audiotest::MakeWav(seconds, 22050));
    ASSERT_TRUE(samples) << samples.Error();
    const double expected = seconds * 44100 * 2 * 2;
    EXPECT_NEAR(static_cast<double>(samples->size()), expected, expected * 0.01);
    EXPECT_EQ(samples->capacity(), samples->size());
    EXPECT_FALSE(eng::DecodeForDevice(eng::Bytes{'R', 'I', 'F', 'F'})) << "not a WAV file";
}

}  // namespace
