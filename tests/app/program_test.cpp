#include "app/program.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/main_form.h"
#include "platform/fake/scripted_view.h"
#include "session/data_module.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { platform::fake::ResetView(); }
  ~ProgramTest() override { platform::fake::ResetView(); }
};

TEST_F(ProgramTest, RunsTheLoopWithWindowAndDataModuleMade) {
  bool bothMade = false;
  View().onRun = [&] { bothMade = MF != nullptr && DM != nullptr && !MF->Button2.Enabled(); };

  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(View().runs, 1);
  EXPECT_TRUE(bothMade);
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(ProgramTest, EscapingExceptionIsShownAndEndsTheProgram) {
  View().onRun = [] { throw std::runtime_error("Access violation"); };

  EXPECT_NE(RunProgram(), 0);
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Exception);
  EXPECT_EQ(View().boxes[0].text, "Access violation");
}

}  // namespace
