#pragma once
// Names the instances of a parameterised suite after their cases' `name` field,
// so a failure reads "Blocks/TriggerBallTest.Enters/kinematic", not ".../1".
//
//   INSTANTIATE_TEST_SUITE_P(Blocks, TriggerBallTest, ::testing::Values(...), testsupport::ParamName());

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct ParamName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return std::string(test.param.name);
    }
};

}  // namespace testsupport
