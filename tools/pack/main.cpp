// corvelle-pack: builds, lists and unpacks level packs (the "OfficialJson"
// resource) with the game's own writer and reader.

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/json/number_text.h"
#include "tools/pack/pack_commands.h"

namespace {

// Checks the arguments of one command and passes them to the matching pack_tool function, whose
// result becomes the exit code; a command line it refuses gives 2 before any file is touched. Only
// build takes options, and ParseRange turns them into an optional key range that is either
// complete and in order or absent.
constexpr const char* kUsage =
    "usage: corvelle-pack build DIR OUT [--first K --last K]\n"
    "           pack DIR/KEY.json into OUT; with a key range, count = the range's size and\n"
    "           keys without a document are counted but not written\n"
    "       corvelle-pack list FILE\n"
    "           print \"count N\", one \"KEY BYTES\" line per entry, then the reader's messages\n"
    "       corvelle-pack extract FILE DIR\n"
    "           write every entry of FILE to DIR/KEY.json\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "corvelle-pack: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Parses "--first K --last K" (both or neither, in either order).
bool ParseRange(const std::vector<std::string>& options, std::optional<pack_tool::KeyRange>& range,
                std::string& problem) {
    std::optional<long long> first;
    std::optional<long long> last;
    // Goes in steps of two, a name and its value, so a value is not mistaken for an option. A name
    // given twice keeps its last value.
    for (size_t i = 0; i < options.size(); i += 2) {
        const std::string& name = options[i];
        if (name != "--first" && name != "--last") {
            problem = "unknown option " + name;
            return false;
        }
        if (i + 1 >= options.size()) {
            problem = name + " needs a level key";
            return false;
        }
        const std::optional<long long> value = eng::ParseInt(options[i + 1]);
        if (!value || *value < 0 || *value > std::numeric_limits<int32_t>::max()) {
            problem =
                name + " needs a level key from 0 to 2147483647, not \"" + eng::ShortForMessage(options[i + 1]) + "\"";
            return false;
        }
        (name == "--first" ? first : last) = value;
    }
    // No range is a valid answer: `range` stays empty, and Build then counts just the documents it
    // finds.
    if (!first && !last) return true;
    if (!first || !last) {
        problem = "--first and --last go together";
        return false;
    }
    if (*last < *first) {
        problem = "--last must not be below --first";
        return false;
    }
    // The size of the range, last - first + 1, must fit a 32-bit count. Keys 0 to 2147483647 would
    // make 2147483648, one too many; 1 to 2147483647 just fits.
    if (*last - *first >= std::numeric_limits<int32_t>::max()) {
        problem = "the key range is too large for a pack's count";
        return false;
    }
    range = pack_tool::KeyRange{*first, *last};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "build") {
        if (args.size() < 3) return Usage("build needs DIR and OUT");
        std::optional<pack_tool::KeyRange> range;
        std::string problem;
        // The size test above makes begin() + 3 valid; with exactly three arguments the option
        // list is empty.
        if (!ParseRange({args.begin() + 3, args.end()}, range, problem)) return Usage(problem);
        return pack_tool::Build(args[1], args[2], range);
    }
    if (command == "list") {
        if (args.size() != 2) return Usage("list needs exactly one FILE");
        return pack_tool::List(args[1]);
    }
    if (command == "extract") {
        if (args.size() != 3) return Usage("extract needs FILE and DIR");
        return pack_tool::Extract(args[1], args[2]);
    }
    return Usage("unknown command " + command);
}
