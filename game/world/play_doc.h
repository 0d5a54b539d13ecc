#pragma once
// Test-play of one level document (`corvelle --play-doc FILE`): the main scene
// with the stage built from the document. The ball and its camera join the
// stage from the player code; until a camera exists, an overview camera that
// frames the whole level is added so the level can be looked at.

#include <string>

namespace eng {
class World;
}

namespace game {

struct PlayDocOptions {
    std::string file;      ///< the level document
    std::string levelKey;  ///< the level row for floor, decorations and death line; "" = the first level
};

/// Reads the level document at `path`. False with a message in `error` when the
/// file cannot be read (a folder included) or is empty: from a file, an empty
/// text is a damaged document, not the editor's new level.
bool ReadLevelDocumentFile(const std::string& path, std::string& text, std::string& error);

/// Builds the stage in `world` (the main scene is loaded first). False with a
/// message in `error` when the file cannot be read or the document is malformed
/// (the partly built stage stays, as in the game).
bool StartPlayDoc(eng::World& world, const PlayDocOptions& options, std::string& error);

}  // namespace game
