// File headers of textures and sounds: PNG decoding and the WAV / Ogg Vorbis reader.
// The first byte picks the format, so one corpus holds both.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/bitmap.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    fuzzsupport::Reader in(data, size);
    const uint8_t kind = in.Byte();
    const std::string_view rest = in.Rest();
    const auto* bytes = reinterpret_cast<const uint8_t*>(rest.data());
    std::string error;
    if (kind % 2 == 0) {
        eng::DecodePng(bytes, rest.size(), &error);
    } else {
        eng::Bytes sound(bytes, bytes + rest.size());
        eng::AudioClip::FromBytes("fuzz", std::move(sound), error);
    }
    return 0;
}
