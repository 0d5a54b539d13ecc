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
    // A world that asks for the device then runs silent, with a warning.
    audiotest::LogCapture log;
    eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Device);
    {
        eng::World world;
        EXPECT_TRUE(eng::AudioSystem::Get().Backend().IsSilent());
    }
    eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Silent);
    EXPECT_TRUE(log.Contains("no audio device", eng::LogLevel::Warning));
}

}  // namespace
