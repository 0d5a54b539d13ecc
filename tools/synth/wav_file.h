#pragma once
// Writes mono 16-bit PCM WAV files.

#include <string>
#include <vector>

namespace synth {

/// The bytes of a mono 16-bit PCM WAV of `samples` (clamped to [-1, 1], rounded).
std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int rate);

/// Writes the file; false with `error` set when it cannot.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace synth
