// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli takes its link from the desktop tool's settings and from KAVRIM_LINK when the
// command line names none: the tests of this suite run with an empty settings folder of their
// own and without the variable, whatever the settings of whoever runs them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TemporaryFolder.h"

namespace {

class IsolatedSettings : public ::testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::make_unique<kavrim::test::TemporaryFolder>();
        setenv("XDG_CONFIG_HOME", folder_->Path().c_str(), 1);
        unsetenv("KAVRIM_LINK");
    }
    void TearDown() override { folder_.reset(); }

  private:
    std::unique_ptr<kavrim::test::TemporaryFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const kIsolatedSettings =
    ::testing::AddGlobalTestEnvironment(new IsolatedSettings);

}  // namespace
