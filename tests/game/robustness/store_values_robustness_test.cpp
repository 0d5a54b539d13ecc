// A store holding values the game never wrote (a store from another version, a
// hand-edited or damaged one): every key the game reads set to extremes, wrong
// types and odd texts. The game boots (or test-plays a level), plays and quits
// normally, and the skins the player bought are still owned afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/store/settings_store.h"
#include "game/audio/sound_entity.h"
#include "game/progress/user_data.h"
#include "game/shell/game_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"
#include "tests/support/sanitizer_report.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Fills a settings store with extreme, mistyped and garbled values, then runs the real app on it
// and reopens the store to see what survived. Each run has its own data folder: a store is written
// and closed there, RunApp works on the same folder, and a second store reads the file back. Two
// smaller tests install a store directly and check how UserData handles the ends of the int range.
// These are the keys that get odd values.
const char* const kKeys[] = {"Money",
                             "LatelyLevelIndex",
                             "feverCount",
                             "UsedSkinKey",
                             "UsedSkinColor",
                             "BestScore",
                             "IsNoads",
                             "FristEValuate",
                             "FirstGuideShot",
                             SoundEntity::kMuteKey,
                             SoundEntity::kMuteSoundEffectKey,
                             SoundEntity::kMuteBackgroundKey};
// Kept out of kKeys so that PutOdd never overwrites it; the value 1 read back after a run is
// therefore the one written before it.
constexpr const char* kBought = "GoodsName_102";

// One odd value of some type under `key`.
void PutOdd(eng::SettingsStore& store, const std::string& key, testsupport::Mutator& m) {
    // Cases 0 to 6 are extremes and wrong types; the default, 7, is a plain small number.
    switch (m.Below(8)) {
        case 0: store.SetInt(key, INT_MAX); break;
        case 1: store.SetInt(key, INT_MIN); break;
        // Gives -1 down to -1000.
        case 2: store.SetInt(key, -1 - static_cast<int>(m.Below(1000))); break;
        // Either close to the largest float, about 3.4e38, or a negative value so small that it is
        // almost zero.
        case 3: store.SetFloat(key, m.OneIn(2) ? 3e38f : -1e-30f); break;
        case 4:
            // Number-like text stored as a string, under keys that may be read as numbers.
            store.SetString(key,
                            testsupport::Mutator::OddNumbers()[m.Below(testsupport::Mutator::OddNumbers().size())]);
            break;
        case 5: store.SetString(key, std::string(5000, 'k')); break;
        // Not valid UTF-8: FF and FE never occur in it, and C0 80 is an overlong form.
        case 6: store.SetString(key, "\xFF\xFE\xC0\x80"); break;
        // Gives -100 to 199.
        default: store.SetInt(key, static_cast<int>(m.Below(300)) - 100); break;
    }
}

TEST(StoreValuesRobustnessTest, GamePlaysOnWithOddStoredValuesAndKeepsPurchases) {
    // The process id keeps test processes running side by side apart, and remove_all clears what
    // an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("corvelle-store-values-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "tap.txt")
        << "0.3 down 270 700\n0.5 move 270 900\n0.6 up 270 900\n1.0 down 270 480\n1.1 up 270 480\n";
    testsupport::Mutator mutator(2024);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const fs::path data = dir / ("data" + std::to_string(i));
        fs::create_directories(data);
        const std::string file = (data / "settings.db").string();
        {
            // The enclosing block destroys this store before RunApp opens the same file.
            eng::SettingsStore store(file);
            store.SetInt(kBought, 1);
            if (i == 0) {
                // The default skin in the largest colour: the ball names its model and trail from it.
                store.SetInt("UsedSkinColor", INT_MAX);
            } else {
                for (const char* key : kKeys) {
                    // Cases 1 to 7 set every key. From case 8 on a draw decides for each key, so
                    // odd values also meet keys that are absent.
                    if (i < 8 || mutator.OneIn(2)) PutOdd(store, key, mutator);
                }
            }
            store.Save();
        }
        game::CommandLine options;
        options.app.headless = true;
        options.app.frames = 90;
        options.game.input = (dir / "tap.txt").string();
        options.app.dataDir = data.string();
        // Every other run test-plays a level, which brings the ball and its skin in.
        if (i % 2 == 0) options.game.playDoc = std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_first.json";
        ::testing::internal::CaptureStderr();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        const std::string err = ::testing::internal::GetCapturedStderr();
        testsupport::ExpectNoSanitizerReport(err);
        EXPECT_EQ(code, 0) << err;
        // Opened only after the run has ended, so it reads what the game left on disk.
        eng::SettingsStore after(file);
        EXPECT_FALSE(after.MovedAsideTo());
        EXPECT_EQ(after.GetInt(kBought), 1) << "a bought skin is still owned";
    }
    // The checks in the loop are EXPECTs, so a failed one still lets the test reach this clean-up.
    fs::remove_all(dir);
}

TEST(StoreValuesRobustnessTest, LargestStoredColourNamesTheNextModelWithoutOverflow) {
    eng::SettingsStore store("");
    eng::SettingsStore::Install(&store);
    store.SetInt("UsedSkinColor", INT_MAX);
    // The name carries the colour plus one: 2147483647 gives 2147483648, which no longer fits a
    // 32-bit int, so the sum has to be made in a wider type.
    EXPECT_EQ(UserData::UsedSkinPath(), "Prefabs/Skins/2147483648");
    eng::SettingsStore::Install(nullptr);
}

TEST(StoreValuesRobustnessTest, CoinsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    eng::SettingsStore store("");
    eng::SettingsStore::Install(&store);
    UserData user;
    std::vector<int> deltas;
    const auto token = user.OnMoneyChange.Add([&](int delta) { deltas.push_back(delta); });
    // Written straight to the store, past UserData, so no change is reported and the list of
    // deltas starts with AddMoney below.
    store.SetInt("Money", INT_MAX);
    user.AddMoney(1);
    EXPECT_EQ(user.Money(), INT_MAX);
    user.SetMoney(INT_MIN);
    user.AddMoney(-50);
    EXPECT_EQ(user.Money(), INT_MIN);
    user.SetMoney(INT_MAX);
    // One delta for each of the four calls. Adding 1 at the top and taking 50 at the bottom change
    // nothing, so both report 0. The jump from INT_MAX to INT_MIN is really -4294967295 and is
    // reported as INT_MIN; the way back is clamped to INT_MAX in the same manner.
    EXPECT_EQ(deltas, (std::vector<int>{0, INT_MIN, 0, INT_MAX}));
    // The handler refers to the local deltas, which is destroyed before user, so it is taken off
    // first.
    user.OnMoneyChange.Remove(token);
    eng::SettingsStore::Install(nullptr);
}

}  // namespace
}  // namespace game
