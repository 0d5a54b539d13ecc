#pragma once
// AudioClip: a sound loaded by path from the resources ("Audio/pop" finds
// Audio/pop.wav or Audio/pop.ogg), kept as its encoded file bytes plus what the
// header says (rate, channels, length). Back ends decode it in their own way; the
// silent back end needs only the length.
//
// Ownership: clips loaded through Resources belong to the World's resource cache
// and live until the World ends; keep a Ref<AudioClip>. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "engine/core/result.h"

namespace eng {

enum class AudioFormat { Wav, Ogg };

/// What a file header says about a sound.
struct AudioInfo {
    AudioFormat format = AudioFormat::Wav;
    int frequency = 0;  ///< samples per second per channel
    int channels = 0;
    int64_t frames = 0;  ///< sample frames (one sample of every channel)
    float length = 0;    ///< seconds
};

/// Reads the header of a WAV (PCM 8/16/24/32-bit, float, extensible) or Ogg Vorbis
/// file; for anything else, a one-line reason.
Result<AudioInfo> ReadAudioInfo(const Bytes& bytes);

class AudioClip : public Object {
    ENG_TYPE(AudioClip)
public:
    /// The clip at `path` in the current world's resources, loaded once and cached.
    /// Null when no such file exists (not logged: callers decide whether a missing
    /// clip matters) or when the file is not a sound we can read (logged as an error).
    static AudioClip* Load(std::string_view path);

    /// A clip made from file bytes; null with `error` set when they are not a sound.
    /// `name` is what Name() reports (a resource's file name without folder).
    static std::unique_ptr<AudioClip> FromBytes(std::string name, Bytes bytes, std::string& error);

    const std::string& Name() const { return name_; }
    float Length() const { return info_.length; }
    int Frequency() const { return info_.frequency; }
    int Channels() const { return info_.channels; }
    int64_t Samples() const { return info_.frames; }
    AudioFormat Format() const { return info_.format; }
    /// The encoded file as read; valid while the clip lives.
    const Bytes& Data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    AudioInfo info_;
    Bytes data_;
};

}  // namespace eng
