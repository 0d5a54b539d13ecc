#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <mutex>

#include "engine/platform/target.h"

namespace eng {
namespace {

struct Loaded {
    MixerLibrary table;
    bool ok = false;
    std::string error;
};

// The run-time name of the library whose headers the build used (the soname of
// the Debian package), given by the build.
#ifndef CORVELLE_MIXER_LIBRARY
#define CORVELLE_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

template <class F>
bool Find(void* handle, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    if (!into && error.empty()) error = std::string(CORVELLE_MIXER_LIBRARY) + " has no " + name;
    return into != nullptr;
}

Loaded Load() {
    Loaded l;
    MixerLibrary& t = l.table;
    if constexpr (target::kMixerLinked) {
        // Linked in: the table points at the library's own functions. (The
        // branch not taken is never compiled into the program, so a build that
        // opens the library names none of these at link time.)
        t.Init = &Mix_Init;
        t.Quit = &Mix_Quit;
        t.OpenAudioDevice = &Mix_OpenAudioDevice;
        t.CloseAudio = &Mix_CloseAudio;
        t.AllocateChannels = &Mix_AllocateChannels;
        t.ChannelFinished = &Mix_ChannelFinished;
        t.LoadWAV_RW = &Mix_LoadWAV_RW;
        t.QuickLoad_RAW = &Mix_QuickLoad_RAW;
        t.FreeChunk = &Mix_FreeChunk;
        t.PlayChannelTimed = &Mix_PlayChannelTimed;
        t.HaltChannel = &Mix_HaltChannel;
        t.Pause = &Mix_Pause;
        t.Resume = &Mix_Resume;
        t.Volume = &Mix_Volume;
        l.ok = true;
        return l;
    } else {
        // Kept open for the rest of the run: chunks and the audio thread live in it.
        void* handle = SDL_LoadObject(CORVELLE_MIXER_LIBRARY);
        if (!handle) {
            l.error = SDL_GetError();
            return l;
        }
        // The first function missing is the one named.
        std::string& e = l.error;
        l.ok = Find(handle, "Mix_Init", t.Init, e) && Find(handle, "Mix_Quit", t.Quit, e) &&
               Find(handle, "Mix_OpenAudioDevice", t.OpenAudioDevice, e) &&
               Find(handle, "Mix_CloseAudio", t.CloseAudio, e) &&
               Find(handle, "Mix_AllocateChannels", t.AllocateChannels, e) &&
               Find(handle, "Mix_ChannelFinished", t.ChannelFinished, e) &&
               Find(handle, "Mix_LoadWAV_RW", t.LoadWAV_RW, e) &&
               Find(handle, "Mix_QuickLoad_RAW", t.QuickLoad_RAW, e) && Find(handle, "Mix_FreeChunk", t.FreeChunk, e) &&
               Find(handle, "Mix_PlayChannelTimed", t.PlayChannelTimed, e) &&
               Find(handle, "Mix_HaltChannel", t.HaltChannel, e) && Find(handle, "Mix_Pause", t.Pause, e) &&
               Find(handle, "Mix_Resume", t.Resume, e) && Find(handle, "Mix_Volume", t.Volume, e);
        return l;
    }
}

}  // namespace

const MixerLibrary* LoadMixerLibrary(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.table;
}

}  // namespace eng
