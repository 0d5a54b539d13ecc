#pragma once
// Running one of the project's command-line tools from a test the way a person
// runs it: the binary beside the test executable (both land in bin/), its
// output captured, its exit code read.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tooltest {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// `arg` as one word of a shell command line.
inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// The tool `name` beside this test executable.
inline std::filesystem::path ToolBesideTest(const std::string& name) {
    std::error_code code;
    return std::filesystem::read_symlink("/proc/self/exe", code).parent_path() / name;
}

/// Runs `tool` with `args` (already a shell command line's words); its standard
/// output and error pass through files in `scratch`.
inline RunResult RunTool(const std::filesystem::path& tool, const std::string& args,
                         const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::filesystem::path err = scratch / "stderr.txt";
    const std::string command =
        Quote(tool.string()) + " " + args + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    RunResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
}

}  // namespace tooltest
