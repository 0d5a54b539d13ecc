#pragma once
// Deterministic damage for robustness tests: from a good input (file bytes or a
// JSON document) it makes a repeatable series of bad ones, the kinds a disk, a
// download or a careless hand produce: cut short, flipped bits, stray bytes,
// numbers far out of range, values of the wrong type, deep nesting, "NaN"-like
// texts, very long strings and bytes that are not UTF-8.
//
// The random source is a fixed-seed std::mt19937 used through its raw outputs
// (the standard fixes those exactly; the distributions it leaves to the library),
// so every run and every machine tries the same cases and a failure names a case
// number that reproduces.

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    /// A number in [0, n) (0 for n == 0).
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_()) % n; }
    bool OneIn(size_t n) { return Below(n) == 0; }

    /// Texts that read as numbers to a lenient parser but are no usable value.
    static const std::vector<std::string>& OddNumbers() {
        static const std::vector<std::string> texts = {"NaN",
                                                       "nan",
                                                       "-nan",
                                                       "Infinity",
                                                       "-Infinity",
                                                       "inf",
                                                       "1e309",
                                                       "-1e309",
                                                       "1e39",
                                                       "3.5e38",
                                                       "1e-400",
                                                       "99999999999999999999",
                                                       "-9223372036854775809",
                                                       "18446744073709551616",
                                                       "2147483648",
                                                       "-2147483649",
                                                       "3e38",
                                                       "-3e38",
                                                       "1e30",
                                                       "1e-45",
                                                       "0",
                                                       "-0",
                                                       "0x1p3",
                                                       "1.5.5",
                                                       "--1",
                                                       "+",
                                                       "1e",
                                                       ".",
                                                       "1,5",
                                                       " 12 ",
                                                       "0e99999"};
        return texts;
    }

    /// One damaged copy of `bytes` (never equal to nothing: an empty seed stays empty only if cut).
    std::string MutateBytes(std::string_view seed) {
        std::string s(seed);
        switch (Below(9)) {
            case 0:  // cut short
                s.resize(Below(s.size() + 1));
                break;
            case 1:  // flipped bits
                for (size_t n = 1 + Below(4); n > 0 && !s.empty(); --n)
                    s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 2:  // random bytes written over
                for (size_t n = 1 + Below(8); n > 0 && !s.empty(); --n) s[Below(s.size())] = static_cast<char>(rng_());
                break;
            case 3: {  // stray bytes inserted
                std::string extra;
                for (size_t n = 1 + Below(16); n > 0; --n) extra += static_cast<char>(rng_());
                s.insert(Below(s.size() + 1), extra);
                break;
            }
            case 4:  // an odd number inserted
                s.insert(Below(s.size() + 1), OddNumbers()[Below(OddNumbers().size())]);
                break;
            case 5: {  // bytes that are not UTF-8: lone continuation, overlong, truncated sequence, 0xFF
                static const char* const bad[] = {"\x80",     "\xC0\x80",     "\xE2\x82",
                                                  "\xFF\xFE", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
                s.insert(Below(s.size() + 1), bad[Below(std::size(bad))]);
                break;
            }
            case 6: {  // a span repeated or removed
                const size_t at = Below(s.size() + 1);
                const size_t len = Below(s.size() - at + 1);
                if (OneIn(2)) s.insert(at, s.substr(at, len));
                else s.erase(at, len);
                break;
            }
            case 7:  // a very long run
                s.insert(Below(s.size() + 1), std::string(20000 + Below(50000), OneIn(2) ? 'a' : '9'));
                break;
            default: {  // deep nesting
                const size_t depth = 1000 + Below(20000);
                const size_t at = Below(s.size() + 1);
                s.insert(at, std::string(depth, OneIn(2) ? '[' : '{'));
                break;
            }
        }
        return s;
    }

    /// A bad value for a slot in a JSON document.
    nlohmann::json OddValue() {
        switch (Below(12)) {
            case 0: return nullptr;
            case 1: return OneIn(2);
            case 2: return nlohmann::json::array();
            case 3: return nlohmann::json::object();
            case 4: return OddNumbers()[Below(OddNumbers().size())];
            case 5: {
                static const double numbers[] = {1e300, -1e300, 3e38,  -3e38, 1e30,
                                                 0.0,   -1e-40, 1e-10, 1e-30, 2147483648.0};
                return numbers[Below(std::size(numbers))];
            }
            case 6: {
                const int64_t big = static_cast<int64_t>(rng_() >> 1) << 32;
                return OneIn(2) ? big : -big;
            }
            case 7: return std::numeric_limits<uint64_t>::max();
            case 8: return std::string(20000 + Below(20000), 'x');
            case 9: {
                nlohmann::json deep = nlohmann::json::array();
                for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
                return deep;
            }
            case 10: return nlohmann::json::array({1, "a", nullptr, nlohmann::json::object()});
            default: return "";
        }
    }

    /// A copy of `doc` with one value somewhere in it (an object member, an array
    /// element or the whole document) replaced by OddValue(), or a member removed.
    nlohmann::json MutateJson(const nlohmann::json& doc) {
        nlohmann::json copy = doc;
        std::vector<nlohmann::json*> slots;
        Collect(copy, slots);
        nlohmann::json* slot = slots[Below(slots.size())];
        if (OneIn(6) && slot->is_object() && !slot->empty()) {
            auto it = slot->begin();
            std::advance(it, static_cast<long>(Below(slot->size())));
            slot->erase(it);
        } else {
            *slot = OddValue();
        }
        return copy;
    }

private:
    static void Collect(nlohmann::json& value, std::vector<nlohmann::json*>& out) {
        out.push_back(&value);
        if (value.is_structured()) {
            for (auto& child : value) Collect(child, out);
        }
    }

    std::mt19937 rng_;
};

}  // namespace testsupport
