#include "engine/app/browser_main_loop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdint>

#include "engine/app/app_runner.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"

namespace eng {
namespace {

AppRun* gRun = nullptr;
uint64_t gWritesSynced = 0;

// The page copies the data folder to its persistent storage (web/page.js).
void SyncDataFolder() {
    EM_ASM({
        if (Module.corvelleSyncData) Module.corvelleSyncData();
    });
}

void SyncIfStoreWrote() {
    SettingsStore* store = SettingsStore::Current();
    if (!store || store->WriteCount() == gWritesSynced) return;
    gWritesSynced = store->WriteCount();
    SyncDataFolder();
}

void ReportExit(int code) {
    EM_ASM(
        {
            if (Module.corvelleExit) Module.corvelleExit($0);
        },
        code);
}

// The page's top safe-area inset in CSS pixels (SDL's window coordinates), or
// a negative number where the browser has none (web/page.js).
void ReadSafeArea() {
    // The block is JavaScript, which the C++ formatter breaks ("===" becomes "== =").
    // clang-format off
    const double top = EM_ASM_DOUBLE({
        const top = Module.corvelleSafeAreaTop;
        return typeof top === 'number' ? top : -1;
    });
    // clang-format on
    Screen::SetSafeAreaTop(static_cast<float>(top));
}

void Frame() {
    // The page sizes the drawing buffer for this frame (its resolution scaler).
    EM_ASM({
        if (Module.corvelleBeforeFrame) Module.corvelleBeforeFrame();
    });
    ReadSafeArea();
    if (gRun->Step()) {
        // The page counts the frames (a test waits for the first), takes its loading screen
        // away and notes the size the frame was drawn at.
        EM_ASM(
            {
                if (Module.corvelleAfterFrame) Module.corvelleAfterFrame($0, $1);
            },
            Screen::Width(), Screen::Height());
        SyncIfStoreWrote();
        return;
    }
    emscripten_cancel_main_loop();
    const int code = gRun->Finish();  // saves the store
    SyncDataFolder();
    ReportExit(code);
}

}  // namespace

int RunAppInBrowser(std::unique_ptr<AppRun> run) {
    gRun = run.release();  // lives as long as the page
    if (!gRun->Begin()) {
        const int code = gRun->Finish();
        ReportExit(code);
        return code;
    }
    SyncIfStoreWrote();
    // 0 frames per second: the browser's own animation frame rate.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

}  // namespace eng

#endif  // __EMSCRIPTEN__
