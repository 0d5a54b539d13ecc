#pragma once
// The data folder: where the player's files live (the settings store, the
// desktop analytics log...). The app resolves it once at start-up; back ends
// that write files read it from here. Each World has its own, starting from the
// one set before it was made.

#include <string>

#include "engine/core/world_slot.h"

namespace eng {

class DataFolder {
public:
    /// `asked` when given (--data-dir), else the platform's per-user folder for
    /// the organisation and product, else `fallback` in the working folder.
    /// Created if needed.
    static std::string Resolve(const std::string& asked, const std::string& organisation, const std::string& product,
                               const std::string& fallback);

    /// The folder of the current run; "" before the app set it (tests).
    static const std::string& Path() { return path_.Get(); }
    static void Set(std::string path) { path_.Get() = std::move(path); }

private:
    inline static WorldSlot<std::string> path_{NewWorlds::CopyOutside};
};

}  // namespace eng
