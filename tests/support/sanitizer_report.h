#pragma once
// Whole runs capture the program's standard error, and with it any report the
// undefined-behaviour sanitizer prints (it goes on running): such a report fails
// the test instead of vanishing with the captured text.

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void ExpectNoSanitizerReport(const std::string& stderrText) {
    EXPECT_EQ(stderrText.find("runtime error:"), std::string::npos) << stderrText;
}

}  // namespace testsupport
