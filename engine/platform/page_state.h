#pragma once
// What the game tells the platform about its play: on the web, the page around
// it (web/page.js) resumes the sound when it becomes visible again only while
// the game is not paused; everywhere, the window loop stops drawing a paused
// game's still picture (see engine/app/still_frames.h).

namespace eng {

struct PageState {
    /// The player paused play (a pause or settings window holds it).
    static void SetGamePaused(bool paused);
    /// What SetGamePaused said last (false at start).
    static bool GamePaused();
};

}  // namespace eng
