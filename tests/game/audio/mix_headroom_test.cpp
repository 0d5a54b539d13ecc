// The shipped clips leave the mix its headroom: the music and the three loudest
// effects sounding at once never reach full scale, however they line up, and
// every clip the game plays is there and audible, clearly above the music, and
// the music's loop joins its end to its start without a click or a gap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/audio/game_sounds.h"
#include "game/audio/sound_config.h"

namespace game {
namespace {

/// Samples of a 16-bit PCM WAV file as floats in [-1, 1] (all channels); empty when unreadable.
std::vector<float> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    };
    std::vector<float> samples;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const size_t size = u32(at + 4);
        if (id == "data") {
            for (size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size); i += 2) {
                samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) / 32768.0f);
            }
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

/// The sample rate of a WAV file's format chunk; 0 when unreadable.
int WavRate(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(28);
    if (!in.read(reinterpret_cast<char*>(head.data()), 28) ||
        std::string(head.begin() + 12, head.begin() + 16) != "fmt ")
        return 0;
    return head[24] | head[25] << 8 | head[26] << 16 | head[27] << 24;
}

double Rms(const std::vector<float>& samples, size_t count) {
    count = std::min(count, samples.size());
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

std::string ClipPath(const std::string& name) {
    return std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources/Audio/" + name + ".wav";
}

TEST(MixHeadroomTest, MusicAndTheThreeLoudestEffectsStayBelowFullScale) {
    const std::vector<float> music = ReadWav(ClipPath("bg"));
    ASSERT_FALSE(music.empty());
    // Every clip a moment of play can start, at the volume it is played with.
    std::vector<std::pair<float, std::string>> effects;
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const GameSoundRow& row = GameSoundRowOf(static_cast<GameSound>(i));
        const SoundConfig* table = SoundConfig::Tem(row.key);
        ASSERT_NE(table, nullptr) << row.key;
        const std::string clip = row.clip ? row.clip : table->Name;
        const std::vector<float> samples = ReadWav(ClipPath(clip));
        ASSERT_FALSE(samples.empty()) << clip;
        EXPECT_GT(Peak(samples), 0.1f) << clip << " is all but silent";
        effects.emplace_back(Peak(samples) * row.volume * table->Volume, clip);
    }
    std::sort(effects.rbegin(), effects.rend());
    // Peaks add up at worst; no alignment of the four can go beyond their sum.
    const float worst = Peak(music) + effects[0].first + effects[1].first + effects[2].first;
    EXPECT_LT(worst, 0.99f) << "music + " << effects[0].second << " + " << effects[1].second << " + "
                            << effects[2].second;

    // And a real mix: the three effects started together over the music's loudest moment.
    const size_t at =
        std::max_element(music.begin(), music.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }) -
        music.begin();
    std::vector<float> mix(music.begin() + at, music.end());
    for (int e = 0; e < 3; ++e) {
        const std::vector<float> samples = ReadWav(ClipPath(effects[e].second));
        for (size_t i = 0; i < samples.size() && i < mix.size(); ++i) mix[i] += samples[i];
    }
    EXPECT_LT(Peak(mix), 1.0f);
    EXPECT_GT(Peak(mix), Peak(music)) << "the effects are heard over the music";
}

TEST(MixHeadroomTest, EveryMomentStandsClearlyAboveTheMusic) {
    const std::vector<float> music = ReadWav(ClipPath("bg"));
    ASSERT_FALSE(music.empty());
    const double musicRms = Rms(music, music.size());
    // The music keeps the level players know (an RMS of 0.036), within 3 dB:
    // the effects are not to be heard by taking the music away.
    EXPECT_GT(musicRms, 0.036 * 0.708);
    EXPECT_LT(musicRms, 0.036 * 1.413);
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const GameSoundRow& row = GameSoundRowOf(static_cast<GameSound>(i));
        const SoundConfig* table = SoundConfig::Tem(row.key);
        ASSERT_NE(table, nullptr) << row.key;
        const std::string clip = row.clip ? row.clip : table->Name;
        const std::vector<float> samples = ReadWav(ClipPath(clip));
        const int rate = WavRate(ClipPath(clip));
        ASSERT_GT(rate, 0) << clip;
        // What a listener hears as the moment comes: the clip's first fifth of a second.
        const double rms = Rms(samples, static_cast<size_t>(rate / 5)) * row.volume * table->Volume;
        EXPECT_GE(rms, 2 * musicRms) << clip << " at its moment: " << rms << " against the music's " << musicRms;
    }
}

TEST(MixHeadroomTest, TheMusicLoopJoinsWithoutAClickOrAGap) {
    const std::vector<float> music = ReadWav(ClipPath("bg"));
    const int rate = WavRate(ClipPath("bg"));
    ASSERT_GT(music.size(), 1u);
    ASSERT_GT(rate, 0);
    // A click is a sample far off the line its two neighbours before it draw,
    // further than the music itself strays but for its sharpest percent.
    auto strays = [](float a, float b, float c) { return std::abs(c - (2 * b - a)); };
    std::vector<float> strayings;
    strayings.reserve(music.size());
    for (size_t i = 2; i < music.size(); ++i) strayings.push_back(strays(music[i - 2], music[i - 1], music[i]));
    std::nth_element(strayings.begin(), strayings.begin() + strayings.size() * 99 / 100, strayings.end());
    const float sharp = strayings[strayings.size() * 99 / 100];
    EXPECT_LE(strays(music[music.size() - 2], music.back(), music.front()), sharp)
        << "the join of the loop's end to its start";
    // A gap is the end fading out before the start comes in again.
    const size_t quarter = static_cast<size_t>(rate / 4);
    const std::vector<float> end(music.end() - quarter, music.end());
    EXPECT_GT(Rms(end, quarter), Rms(music, quarter) / 3) << "the last quarter second against the first";
}

}  // namespace
}  // namespace game
