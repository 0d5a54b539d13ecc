#pragma once
// Configuration tables: static game data kept by designers in spreadsheets and
// compiled in as rows of one row class per table.
//
// A table class derives from ConfigTable<Itself> and supplies
//     static std::vector<Itself> MakeRows();   // every row, in table order
// The rows are built the first time the table is touched (Dic, Tem or Lis) and
// live, unchanged, for the rest of the run. Lookups:
//     T::Dic()            all rows, iterated in table order
//     T::Tem(parts...)    the row whose key is the parts joined by ":", or null
//     T::Lis(parts...)    the rows whose key is, or begins with, the parts and a ":"
// A key part may be of any text-like, integral, bool or floating-point type; it
// is compared by its text form (integers as digits, floats in the game's general
// format, bools "True"/"False"), so Tem(1001) and Tem("1001") find the same row.
//
// Main thread only: the fill is not guarded against concurrent first use.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/format.h"
#include "engine/json/number_text.h"

namespace game {

template <class Row>
class ConfigTable;

namespace config_detail {

// Transparent hash so that lookups by std::string_view need no temporary string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <class T>
void AppendKeyPart(std::string& out, const T& part) {
    using U = std::remove_cvref_t<T>;
    static_assert(!std::is_enum_v<U>, "pass an enum key part as its text or its number");
    if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, const char*>) {
        if (part != nullptr) out += part;  // a null text counts as empty
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        out += std::string_view(part);
    } else if constexpr (std::is_same_v<U, char>) {
        out += part;  // a character is its own text, not its code
    } else if constexpr (std::is_same_v<U, bool>) {
        out += part ? "True" : "False";
    } else if constexpr (std::is_integral_v<U>) {
        out += std::to_string(part);
    } else if constexpr (std::is_floating_point_v<U>) {
        out += eng::FormatGeneral(static_cast<float>(part));
    } else {
        out += eng::ToText(part);
    }
}

}  // namespace config_detail

/// The rows of one table: insertion-ordered, looked up by key. Read-only outside
/// the table's own fill. References to rows stay valid for the whole run.
template <class Row>
class ConfigRows {
public:
    using const_iterator = typename std::deque<Row>::const_iterator;

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    /// The n-th row in table order; n < size().
    const Row& operator[](size_t n) const { return rows_[n]; }

    /// The row with exactly this key, or null.
    const Row* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

private:
    friend class ConfigTable<Row>;

    // False (and nothing added) when the key is already present.
    bool Add(Row&& row) {
        if (index_.find(std::string_view(row.key)) != index_.end()) return false;
        rows_.push_back(std::move(row));
        const Row& stored = rows_.back();
        index_.emplace(stored.key, &stored);
        return true;
    }

    std::deque<Row> rows_;  // deque: growth never moves the rows the index points at
    std::unordered_map<std::string, const Row*, config_detail::KeyHash, std::equal_to<>> index_;
};

template <class Row>
class ConfigTable {
public:
    /// Every row, in table order; fills the table on first use.
    static const ConfigRows<Row>& Dic() {
        if (!msIsInit) {
            // Set first, as the game always has: a lookup made while filling sees
            // the rows added so far instead of starting a second fill.
            msIsInit = true;
            for (Row& row : Row::MakeRows()) {
                const bool added = msData.Add(std::move(row));
                ENG_ASSERT(added && "duplicate key in a configuration table");
                if (!added) break;  // the fill stops at the first duplicate
            }
        }
        return msData;
    }

    /// The row whose key is the parts' text forms joined by ":", or null when there
    /// is none (a miss is not reported). At least one part is required. Because a
    /// key may itself contain ":", Tem("SFX:pop") and Tem("SFX", "pop") agree.
    template <class... Parts>
    static const Row* Tem(const Parts&... parts) {
        static_assert(sizeof...(Parts) >= 1, "Tem needs at least one key part");
        const ConfigRows<Row>& rows = Dic();
        if constexpr (sizeof...(Parts) == 1 && (std::is_convertible_v<const Parts&, std::string_view> && ...) &&
                      !(std::is_pointer_v<Parts> || ...)) {
            return rows.Find(std::string_view(parts...));  // common case: no composite text to build
        } else {
            std::string key;
            bool first = true;
            auto append = [&key, &first](const auto& part) {
                if (!first) key += ':';
                first = false;
                config_detail::AppendKeyPart(key, part);
            };
            (append(parts), ...);
            return rows.Find(key);
        }
    }

    /// A new list of the rows, in table order, whose key followed by ":" begins with
    /// every part's text form followed by ":". One part "Common" gives the rows
    /// "Common" and "Common:..."; no parts give every row.
    template <class... Parts>
    static std::vector<const Row*> Lis(const Parts&... parts) {
        const ConfigRows<Row>& rows = Dic();
        std::string prefix;
        ((config_detail::AppendKeyPart(prefix, parts), prefix += ':'), ...);
        std::vector<const Row*> found;
        for (const Row& row : rows) {
            if (KeyColonStartsWith(row.key, prefix)) found.push_back(&row);
        }
        return found;
    }

    /// True once the rows have been added (from the start of the first lookup on).
    static bool IsInit() { return msIsInit; }

protected:
    static inline ConfigRows<Row> msData;
    static inline bool msIsInit = false;

private:
    // Whether key + ":" begins with prefix, compared byte by byte, without building key + ":".
    static bool KeyColonStartsWith(std::string_view key, std::string_view prefix) {
        if (prefix.empty()) return true;
        if (prefix.size() <= key.size()) return key.substr(0, prefix.size()) == prefix;
        return prefix.size() == key.size() + 1 && prefix.back() == ':' && prefix.substr(0, key.size()) == key;
    }
};

}  // namespace game
