#pragma once
// What the audio tests share: hand-made sound files and a log capture.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace audiotest {

inline void Put16(eng::Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(eng::Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(eng::Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

/// Appends one Ogg page (the header fields a length reader looks at, one segment of
/// `payload`) with the granule position `granule`.
inline void PutOggPage(eng::Bytes& b, uint64_t granule, const eng::Bytes& payload) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, 77);  // serial
    Put32(b, 0);
    Put32(b, 0);
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
}

/// A silent WAV of `seconds` (16-bit PCM unless told otherwise).
inline eng::Bytes MakeWav(double seconds, int rate = 22050, int channels = 1, int bits = 16, int encoding = 1) {
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    uint32_t data = frames * block;
    eng::Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 36 + data);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<uint32_t>(encoding));
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate) * block);
    Put16(b, block);
    Put16(b, static_cast<uint32_t>(bits));
    PutTag(b, "data");
    Put32(b, data);
    b.resize(b.size() + data, 0);
    return b;
}

using testsupport::LogCapture;

}  // namespace audiotest
