// Names the instances of a parameterised test after their cases' name
// field, so that test listings read "Suite/Test/case_name".
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tamrix::testing {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& instance) const {
    return std::string(instance.param.name);
  }
};

}  // namespace tamrix::testing
