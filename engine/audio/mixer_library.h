#pragma once
// The SDL_mixer functions the mixer back end calls, reached through a table.
//
// On the desktop the library is opened at run time (SDL_LoadObject), not linked:
// SDL_mixer brings some thirty shared libraries of decoders and sound servers,
// and loading and relocating them costs every start of the game before its
// first frame. Opening it once the first frame is on screen keeps that cost
// off the start. The web build links SDL_mixer statically and fills the table
// with the functions themselves.
//
// LoadMixerLibrary may run on any thread (the back end opens it on a worker);
// the functions of the table are then called on the main thread only.

#include <SDL_mixer.h>

#include <string>

namespace eng {

struct MixerLibrary {
    int(SDLCALL* Init)(int flags) = nullptr;
    void(SDLCALL* Quit)() = nullptr;
    int(SDLCALL* OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunkSize, const char* device,
                                  int allowedChanges) = nullptr;
    void(SDLCALL* CloseAudio)() = nullptr;
    int(SDLCALL* AllocateChannels)(int channels) = nullptr;
    void(SDLCALL* ChannelFinished)(void(SDLCALL* callback)(int channel)) = nullptr;
    Mix_Chunk*(SDLCALL* LoadWAV_RW)(SDL_RWops* src, int freeSource) = nullptr;
    Mix_Chunk*(SDLCALL* QuickLoad_RAW)(Uint8* memory, Uint32 length) = nullptr;
    void(SDLCALL* FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int(SDLCALL* PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int(SDLCALL* HaltChannel)(int channel) = nullptr;
    void(SDLCALL* Pause)(int channel) = nullptr;
    void(SDLCALL* Resume)(int channel) = nullptr;
    int(SDLCALL* Volume)(int channel, int volume) = nullptr;
};

/// The table, loading the library on the first call (later calls return the same
/// table at once). Null, with the reason in `error`, when the library or one of
/// its functions is missing. Thread-safe.
const MixerLibrary* LoadMixerLibrary(std::string* error);

}  // namespace eng
