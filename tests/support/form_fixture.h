// A main window, a clean run state and a cleared scripted view for each test,
// inside a temporary current directory.
#pragma once

#include <gtest/gtest.h>

#include "app/main_form.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_view.h"
#include "support/temp_dir.h"

namespace testing_support {

class FormFixture : public ::testing::Test {
 protected:
  FormFixture() {
    ResetProgramState();
    platform::fake::ResetView();
    platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});
    MF = &form;
  }
  ~FormFixture() override {
    MF = nullptr;
    platform::fake::ResetView();
    ResetProgramState();
  }

  ScopedTempDir dir;
  TMF form;
};

}  // namespace testing_support
