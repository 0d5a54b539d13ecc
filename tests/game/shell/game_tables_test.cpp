// The skin, sound and string tables: the properties their users rely on.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/split_text.h"
#include "game/audio/sound_config.h"
#include "game/shell/data/skins_config.h"
#include "game/ui/strings_config.h"

namespace {

// Accepts exactly seven characters, a # and six hex digits in either case; short forms such as
// "#FFF" and text with spaces fail.
bool IsHtmlColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i) {
        // isxdigit is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

TEST(SkinsConfig, RowsInShopOrderWithTheirColoursAndWeights) {
    using game::SkinsConfig;
    const auto& rows = SkinsConfig::Dic();
    ASSERT_EQ(rows.size(), 9u);
    int n = 0;
    for (const SkinsConfig& row : rows) {
        // Counting up before the checks makes n start at 1: the first row expects key 101 and
        // weight 10, the ninth key 109 and weight 2.
        ++n;
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.key, std::to_string(100 + n));
        EXPECT_EQ(row.index, n);
        EXPECT_EQ(row.weight, 11 - n);
        const std::vector<std::string> colours = eng::SplitText(row.color, '+');
        // The first skin carries three colours, the other eight two each.
        EXPECT_EQ(colours.size(), n == 1 ? 3u : 2u);
        for (const std::string& colour : colours) EXPECT_TRUE(IsHtmlColour(colour)) << colour;
        EXPECT_EQ(row.alwaysFront, row.key == "103" || row.key == "105" || row.key == "109");
        EXPECT_TRUE(row.modePath.starts_with("Prefabs/Skins/"));
        EXPECT_TRUE(row.trailEffect.starts_with("main_jumpershadow_"));
    }

    const SkinsConfig* first = SkinsConfig::Tem("101");
    ASSERT_NE(first, nullptr);
    // This path is the bare folder, so the prefix check in the loop passes for it without an asset
    // name after the slash.
    EXPECT_EQ(first->modePath, "Prefabs/Skins/");
    EXPECT_EQ(eng::SplitText(first->color, '+'), (std::vector<std::string>{"#BF322F", "#685375", "#4D7D71"}));
    // Both halves are the same colour, and the split keeps the repeat, so the row still counts as
    // having two.
    EXPECT_EQ(eng::SplitText(SkinsConfig::Tem("105")->color, '+'), (std::vector<std::string>{"#FFFF47", "#FFFF47"}));
    EXPECT_EQ(SkinsConfig::Tem("102")->modePath, "Prefabs/Skins/main_jumper_apple_0");
    EXPECT_EQ(SkinsConfig::Tem("106")->trailEffect, "main_jumpershadow_lollypop");  // the asset's own spelling
    EXPECT_EQ(SkinsConfig::Tem("110"), nullptr);
    EXPECT_EQ(SkinsConfig::Tem(101), first);
}

TEST(SoundConfig, KeysAreGroupsAndNamesWithOnlyTheMusicLooping) {
    using game::SoundConfig;
    const auto& rows = SoundConfig::Dic();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].key, "Common:button");
    EXPECT_EQ(rows[1].key, "BGM:bg");
    EXPECT_EQ(rows[12].key, "SFX:turning");
    for (const SoundConfig& row : rows) {
        SCOPED_TRACE(row.key);
        const std::vector<std::string> parts = eng::SplitText(row.key, ':');
        // This has to stop the test on a key without exactly one colon, since parts[1] is read
        // next. "SFX:pop" splits into the group "SFX" and the name "pop".
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(row.Name, parts[1]);
        EXPECT_EQ(row.IsLoop, row.key == "BGM:bg");
        EXPECT_EQ(row.MutexSoundID, "");
        EXPECT_EQ(row.MutexAndStopSoundID, "");
        EXPECT_EQ(row.Delay, 0.0f);
        EXPECT_EQ(row.Volume, 1.0f);
    }
    EXPECT_EQ(SoundConfig::Tem("SFX", "pop"), SoundConfig::Tem("SFX:pop"));
    // Two null results would also compare equal above, so this check gives that comparison its
    // meaning.
    ASSERT_NE(SoundConfig::Tem("SFX:pop"), nullptr);
    // Eleven here, one in Common and the one BGM row add up to the thirteen rows of the table.
    EXPECT_EQ(SoundConfig::Lis("SFX").size(), 11u);
    EXPECT_EQ(SoundConfig::Lis("Common").size(), 1u);
    // A group name alone finds a list through Lis but no row through Tem, which needs the whole
    // key.
    EXPECT_EQ(SoundConfig::Tem("SFX"), nullptr);
}

TEST(StringsConfig, TextsFormatWithTheirArguments) {
    using game::StringsConfig;
    const auto& rows = StringsConfig::Dic();
    // The twelve rows of the original table first, in their order; the game
    // windows' labels and the editor's follow.
    ASSERT_GT(rows.size(), 12u);
    EXPECT_EQ(rows[0].key, "@level");
    EXPECT_EQ(rows[11].key, "Cultivate_1");
    // From the thirteenth row on, the test asks for no fixed order or wording, just a text and a
    // unique key, so labels can be added without changing it.
    for (size_t i = 12; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].text.empty()) << rows[i].key;
        // The address is compared, not the text: if two rows shared a key, Tem could return just
        // one of them and the other would fail here.
        EXPECT_EQ(StringsConfig::Tem(rows[i].key), &rows[i]) << rows[i].key << " is there once";
    }
    const StringsConfig* level = StringsConfig::Tem("@level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, "LEVEL {0}");
    EXPECT_EQ(eng::Format(level->text, 7), "LEVEL 7");
    // The placeholder comes first in this text, so the number lands before the character, unlike
    // in "LEVEL {0}".
    EXPECT_EQ(eng::Format(StringsConfig::Tem("Lv")->text, 3), "3级");
    EXPECT_EQ(StringsConfig::Tem("@InternetLost")->text,
              "Internet connection lost, please check it out and try again.");
    EXPECT_EQ(StringsConfig::Tem("level"), nullptr) << "the @ belongs to the key";
}

}  // namespace
