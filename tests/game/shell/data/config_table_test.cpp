// The configuration-table pattern on small tables of its own: composite keys,
// text forms of key parts, the prefix rule of Lis, fill order and duplicates.

#include "game/shell/data/config_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/assert.h"

namespace {

// The same rows under more than one type: each type is a table of its own, filled
// once for the process, so the fill test has one that no other test has filled.
template <int Copy>
class SampleRows : public game::ConfigTable<SampleRows<Copy>> {
public:
    std::string key;
    // Equal to the row's place in the table, so a fill that changed the order is noticed.
    int value = 0;

    static std::vector<SampleRows> MakeRows() {
        // The keys are chosen to lie close together: "Commons" begins with "Common" but has no
        // colon after it, "SFX:pop" is both a key and the group of "SFX:pop:loud", and the empty
        // key must be told from no match at all.
        const char* keys[] = {"Common", "Common:button", "Commons", "SFX:pop", "SFX:pop:loud", "1001", "1001:2",
                              "1.5",    "True",          "x",       "",        "a:b:c"};
        std::vector<SampleRows> rows;
        int n = 0;
        for (const char* k : keys) {
            SampleRows row;
            row.key = k;
            row.value = n++;
            rows.push_back(row);
        }
        return rows;
    }
};
using SampleTable = SampleRows<0>;
using UnusedTable = SampleRows<1>;  // the fill test's alone

// Keeps the order of the rows, so comparing the result with a list also checks the order in which
// Lis returns them.
std::vector<std::string> Keys(const std::vector<const SampleTable*>& rows) {
    std::vector<std::string> keys;
    for (const SampleTable* row : rows) keys.push_back(row->key);
    return keys;
}

// Turns a missing row into a text that no sample key has, so a miss cannot be confused with the
// row whose key is empty.
const char* KeyOf(const SampleTable* row) { return row ? row->key.c_str() : "(none)"; }

TEST(ConfigTable, FillsOnFirstUseInTableOrder) {
    // Has to come before the first Dic(), which does the fill. Using UnusedTable in another test
    // would make this depend on the order in which tests run.
    EXPECT_FALSE(UnusedTable::IsInit());
    const auto& rows = UnusedTable::Dic();
    EXPECT_TRUE(UnusedTable::IsInit());
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].key, "Common");
    EXPECT_EQ(rows[11].key, "a:b:c");
    int expected = 0;
    for (const UnusedTable& row : rows) EXPECT_EQ(row.value, expected++);
    // The same address shows that the one container is handed out again, and the size check after
    // it that no rows were appended a second time.
    EXPECT_EQ(&UnusedTable::Dic(), &rows) << "a second call must not fill again";
    EXPECT_EQ(UnusedTable::Dic().size(), 12u);
}

TEST(ConfigTable, TemJoinsPartsByTheirTextForm) {
    struct Case {
        const char* what;
        const SampleTable* found;
        const char* expected;  // key of the row, or "(none)"
    };
    const std::string common = "Common";
    // The lookups run while this array is being built; the loop below only compares. Tem joins its
    // parts with colons and needs the whole key to match, so "a:b" with "c" and "a", "b", "c" both
    // find "a:b:c", while "Comm" finds nothing.
    const Case cases[] = {
        {"one text part", SampleTable::Tem("Common"), "Common"},
        {"std::string part", SampleTable::Tem(common), "Common"},
        {"two parts joined by a colon", SampleTable::Tem("Common", "button"), "Common:button"},
        {"a key with a colon as one part", SampleTable::Tem("SFX:pop"), "SFX:pop"},
        {"the same key as pieces", SampleTable::Tem("SFX", "pop"), "SFX:pop"},
        {"three pieces", SampleTable::Tem("a", "b", "c"), "a:b:c"},
        {"mixed pieces", SampleTable::Tem("a:b", "c"), "a:b:c"},
        {"int part as digits", SampleTable::Tem(1001), "1001"},
        {"int and int", SampleTable::Tem(1001, 2), "1001:2"},
        {"long long part", SampleTable::Tem(1001LL), "1001"},
        {"float in general form", SampleTable::Tem(1.5f), "1.5"},
        {"double in general form", SampleTable::Tem(1.5), "1.5"},
        {"bool as True", SampleTable::Tem(true), "True"},
        {"char as its character", SampleTable::Tem('x'), "x"},
        {"empty text matches the empty key", SampleTable::Tem(""), ""},
        {"no prefix match", SampleTable::Tem("Comm"), "(none)"},
        {"case matters", SampleTable::Tem("common"), "(none)"},
        {"a part too many", SampleTable::Tem("Common", "button", "x"), "(none)"},
        {"int that is no key", SampleTable::Tem(100), "(none)"},
        {"float 1.50 is 1.5", SampleTable::Tem(1.50f), "1.5"},
    };
    for (const Case& c : cases) EXPECT_STREQ(KeyOf(c.found), c.expected) << c.what;
    // A typed variable, so that the part is passed as a const char*. The joined key ":pop" is not
    // in the table, so the call must neither read through the null pointer nor find a row.
    const char* nullText = nullptr;
    EXPECT_STREQ(KeyOf(SampleTable::Tem(nullText, "pop")), "(none)") << "a null text is empty: \":pop\"";
}

TEST(ConfigTable, LisCollectsKeysEqualToOrBeginningWithThePartsAndAColon) {
    struct Case {
        const char* what;
        std::vector<const SampleTable*> found;
        std::vector<std::string> expected;
    };
    // For "Common" a key matches if it is "Common" or begins with "Common:", which leaves out
    // "Commons". No parts and one empty part are different requests: the first gives all 12 rows,
    // the second only the empty key, as no sample key begins with a colon.
    const Case cases[] = {
        {"no parts: every row",
         SampleTable::Lis(),
         {"Common", "Common:button", "Commons", "SFX:pop", "SFX:pop:loud", "1001", "1001:2", "1.5", "True", "x", "",
          "a:b:c"}},
        {"group and its members, not Commons", SampleTable::Lis("Common"), {"Common", "Common:button"}},
        {"two-level group", SampleTable::Lis("SFX", "pop"), {"SFX:pop", "SFX:pop:loud"}},
        {"whole key as one part", SampleTable::Lis("SFX:pop"), {"SFX:pop", "SFX:pop:loud"}},
        {"deepest key", SampleTable::Lis("SFX:pop:loud"), {"SFX:pop:loud"}},
        {"int part", SampleTable::Lis(1001), {"1001", "1001:2"}},
        {"no key is 100 or begins with 100:", SampleTable::Lis(100), {}},
        {"partial word", SampleTable::Lis("Com"), {}},
        {"empty part: the empty key and keys beginning with a colon", SampleTable::Lis(""), {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.found), c.expected) << c.what;
}

// A type of its own, so its broken fill does not touch the sample tables. The third row repeats
// the first key and a unique one follows it, which shows where the fill stops.
class DuplicateTable : public game::ConfigTable<DuplicateTable> {
public:
    std::string key;

    static std::vector<DuplicateTable> MakeRows() {
        std::vector<DuplicateTable> rows(4);
        rows[0].key = "a";
        rows[1].key = "b";
        rows[2].key = "a";
        rows[3].key = "c";
        return rows;
    }
};

TEST(ConfigTable, DuplicateKeyIsAProgrammingErrorThatStopsTheFill) {
    // A local type, so that EXPECT_THROW passes only for the assertion and not for some other
    // runtime_error.
    struct AssertFailure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Throwing from the handler leaves the fill at the failed assertion. The handler is global to
    // the process, so the previous one is kept and put back; EXPECT_THROW does not end the test
    // when it fails, so that line is still reached.
    eng::AssertHandler previous =
        eng::SetAssertHandler([](const char* expr, const char*, int) { throw AssertFailure(expr); });
    EXPECT_THROW(DuplicateTable::Dic(), AssertFailure);
    eng::SetAssertHandler(std::move(previous));

    // A handler that returns leaves the rows added before the duplicate.
    EXPECT_EQ(DuplicateTable::Dic().size(), 2u);
    // The fill stops at the second "a": "b" came before it and is found, while "c" came after it
    // and is not, although its own key occurs only once.
    EXPECT_NE(DuplicateTable::Tem("b"), nullptr);
    EXPECT_EQ(DuplicateTable::Tem("c"), nullptr);
}

}  // namespace
