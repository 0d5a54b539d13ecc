/*
 * Turns a clip name or path into a loaded clip and has the base class play it. Both Play forms end
 * in PlayPath, which remembers the path it started so that IsPlaying can match names by the same
 * rule as Play.
 */
#include "engine/anim/animation.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENG_REGISTER_COMPONENT(eng::Animation)

namespace eng {
namespace {

std::string_view LastSegment(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "Anim/ring_break" answers to the whole path, to "ring_break", and, when the clip is passed in,
// to the name it carries. A null clip limits the test to the path.
bool AnswersTo(const std::string& path, const AnimationClip* loaded, std::string_view name) {
    return path == name || LastSegment(path) == name || (loaded && loaded->name == name);
}

}  // namespace

void Animation::Reflect(Reflector& r) {
    AnimatedBehaviour::Reflect(r);
    r.Field("clip", clip);
    r.Field("clips", clips);
    r.Field("playAutomatically", playAutomatically);
}

// The base class goes first, so the component is handed to the AnimationSystem before its clip
// starts.
void Animation::OnEnable() {
    AnimatedBehaviour::OnEnable();
    if (playAutomatically && !clip.empty()) Play();
}

bool Animation::PlayPath(const std::string& path) {
    if (!IsActiveAndEnabled()) return false;
    const AnimationClip* c = AnimationClip::Load(path);
    if (!c) {
        Log::Warning(LogLabel() + ": animation clip '" + path + "' not found");
        return false;
    }
    if (!StartClip(c, 1)) return false;
    // Set only after a successful start, so a failed request leaves the earlier path in place.
    currentPath_ = path;
    return true;
}

bool Animation::Play() {
    if (!IsActiveAndEnabled()) return false;
    if (clip.empty()) {
        Log::Warning(LogLabel() + ": no default clip to play");
        return false;
    }
    return PlayPath(clip);
}

bool Animation::Play(std::string_view name) {
    if (!IsActiveAndEnabled()) return false;
    // Paths first: they need no loading.
    if (!clip.empty() && AnswersTo(clip, nullptr, name)) return PlayPath(clip);
    for (const std::string& p : clips) {
        if (AnswersTo(p, nullptr, name)) return PlayPath(p);
    }
    // Second pass, now loading clips one by one to compare their own names. A path match anywhere
    // in the list therefore wins over the default clip's own name.
    if (!clip.empty() && AnswersTo(clip, AnimationClip::Load(clip), name)) return PlayPath(clip);
    for (const std::string& p : clips) {
        if (AnswersTo(p, AnimationClip::Load(p), name)) return PlayPath(p);
    }
    Log::Warning(LogLabel() + ": no clip named '" + std::string(name) + "'");
    return false;
}

void Animation::Stop() { StopClip(); }

bool Animation::IsPlaying(std::string_view name) const {
    return IsClipPlaying() && AnswersTo(currentPath_, CurrentClip(), name);
}

}  // namespace eng
