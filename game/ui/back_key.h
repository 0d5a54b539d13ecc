#pragma once
// The back key of the main scene (Escape on the desktop, a phone's back
// button): the top window that handles it (BaseView::OnBack) closes; with none,
// the pause overlay opens. The editor has its own Escape.

namespace game {

/// Handles one press of the back key.
void HandleBackKey();

}  // namespace game
