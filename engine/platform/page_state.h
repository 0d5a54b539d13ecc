#pragma once
// What the game tells the web page around it (web/page.js); nothing on other
// platforms. The page resumes the sound when it becomes visible again only
// while the game is not paused.

namespace eng {

struct PageState {
    /// The player paused play (a pause or settings window holds it).
    static void SetGamePaused(bool paused);
};

}  // namespace eng
