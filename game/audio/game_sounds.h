#pragma once
// The game's sounds: which sound of the table each moment of play makes, with
// the game's own level and mutex lists on top of the table's rows. Level
// objects, the ball and the views call PlayGameSound with a moment; everything
// goes through Voice, so the player's sound switch and the sound player's
// effect mute apply as everywhere.
//
// The table's rows give the sound keys (so IsPlaySoundEffect("SFX:boom") and
// the mutex lists see every play of a key); a moment may name its own clip for
// a key where the table's clip fits another use (glass breaks under "SFX:boom"
// with the clip "glass"). Big moments bring the music down for a moment
// (MusicDuck) so that they are heard over it.

#include <string>

namespace game {

enum class GameSound {
    Launch,       ///< the ball leaves the pin
    Pin,          ///< the pin goes into an object and holds the ball
    GlassBreak,   ///< a glass pane bursts
    BoxBreak,     ///< a wooden box bursts
    Coin,         ///< a coin is collected
    RingBreak,    ///< the ball passes through a ring
    Popup,        ///< a pop-up block grows into place
    TargetRing,   ///< the pin lands in a target's scoring ring
    FeverBoost,   ///< a bull's-eye arms the fever boost
    Fan,          ///< the ball bumps into a fan
    Finish,       ///< the ball reaches the finish
    Chest,        ///< a reward (chest, award) is handed out
    Water,        ///< the ball falls into the water
    Spring,       ///< the ball is thrown back by a springy rim or pane
    Button,       ///< a UI button is pressed
    Death,        ///< the ball breaks, hits the floor or falls below the death line
    FailSting,    ///< the game is lost for good: the "level failed" panel
    ReliveTick,   ///< each second of the relive offer's countdown
    LotteryTick,  ///< the lottery's highlight hops to the next skin
    Count
};

struct GameSoundRow {
    GameSound sound;
    const char* key;        ///< the sound table's key
    const char* clip;       ///< the clip played; null: the row's own
    float volume;           ///< playback volume, 0..1
    const char* mutex;      ///< keys that, while playing, keep this sound from starting ("" none)
    const char* mutexStop;  ///< keys this sound stops when it starts ("" none)
    float duck = 1;         ///< the music's level under this sound (1: the music stays)
};

/// The row of `sound` (one per moment, in enum order).
const GameSoundRow& GameSoundRowOf(GameSound sound);

/// Plays the moment's sound; the effect id, or -1 when nothing started (effects
/// off, blocked by a mutex, no sound player, missing clip).
int PlayGameSound(GameSound sound);

/// Starts the background music "BGM:bg" when the music switch allows it, or
/// resumes it after a pause. Idempotent.
void StartGameMusic();

}  // namespace game
