// Programs kept on disk: a second build loads the stored binary, and a file
// that is damaged or from elsewhere is compiled again and replaced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/offscreen_context.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/program_binaries.h"
#include "engine/render/program_cache.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

// Builds one small program repeatedly against a private cache folder and checks what is left on
// disk. The fixture points ProgramCache at the folder and clears it around each test. Build goes
// through the normal path, while LoadCachedProgram reads the stored file directly, so a test can
// tell a cache hit from a fresh compile.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.25, 0.5, 0.75, 1.0); }
)";

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!EnsureOffscreenContext(&error)) GTEST_SKIP() << error;
        fs::remove_all(folder);
        // The folder must be set before asking whether the cache is usable, since without one the
        // answer is no. A skip here keeps the test body from running, but TearDown still runs.
        ProgramCache::SetFolder(folder.string());
        if (!gl::ProgramCacheUsable()) GTEST_SKIP() << "the driver offers no program binaries";
    }
    void TearDown() override {
        ProgramCache::SetFolder("");
        fs::remove_all(folder);
    }
    size_t Files() const {
        // With the error code, a folder that does not exist counts as zero files instead of
        // throwing.
        std::error_code ec;
        size_t n = 0;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
        return n;
    }
    // The caller owns the returned program and must delete it. A failed build is reported and
    // returns 0, which glDeleteProgram ignores.
    GLuint Build() {
        std::string error;
        GLuint p = gl::BuildProgram(kVertex, kFragment, error);
        EXPECT_NE(p, 0u) << error;
        return p;
    }

    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("corvelle_program_cache_" + std::to_string(::getpid()));
};

TEST_F(ProgramCacheTest, ASecondBuildLoadsTheStoredProgram) {
    glDeleteProgram(Build());
    ASSERT_EQ(Files(), 1u);
    const uint64_t key = gl::ProgramKey(kVertex, kFragment);
    GLuint cached = gl::LoadCachedProgram(key);
    EXPECT_NE(cached, 0u);
    glDeleteProgram(cached);
    glDeleteProgram(Build());
    EXPECT_EQ(Files(), 1u);
    EXPECT_FALSE(gl::CheckErrors("program cache"));
}

TEST_F(ProgramCacheTest, ADamagedFileIsCompiledAgainAndReplaced) {
    glDeleteProgram(Build());
    const uint64_t key = gl::ProgramKey(kVertex, kFragment);
    for (const char* damage : {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "\x01\x02"}) {
        for (const auto& entry : fs::directory_iterator(folder))
            std::ofstream(entry.path(), std::ios::binary) << damage;
        EXPECT_EQ(gl::LoadCachedProgram(key), 0u);
        GLuint p = Build();
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        glDeleteProgram(p);
        // A direct load shows that Build rewrote the file and did not merely compile around the
        // damage.
        GLuint again = gl::LoadCachedProgram(key);
        EXPECT_NE(again, 0u);
        glDeleteProgram(again);
    }
    EXPECT_FALSE(gl::CheckErrors("program cache"));
}

TEST_F(ProgramCacheTest, WithoutAFolderNothingIsStored) {
    ProgramCache::SetFolder("");
    EXPECT_FALSE(gl::ProgramCacheUsable());
    glDeleteProgram(Build());
    EXPECT_EQ(Files(), 0u);
}

}  // namespace
