#include "app/main_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace {

using platform::fake::View;
using testing_support::ReadBytes;

class MainFormTest : public testing_support::FormFixture {};

TEST_F(MainFormTest, ControlsStartAsTheWindowIsDesigned) {
  EXPECT_EQ(form.Caption, "DATABASE preparing to cold backup (8, 8i, 9i) (31.03.03)");

  struct Caption {
    std::string actual;
    std::string expected;
  };
  const Caption captions[] = {
      {form.Label5.Caption(), "PATH to BACKUP"},
      {form.SpeedButton1.Caption(), "..."},
      {form.SpeedButton1.Hint(), "Browse"},
      {form.RadioButton1.Caption(), "Oracle 8.1.X"},
      {form.RadioButton2.Caption(), "Oracle 8.0.4"},
      {form.RadioButton3.Caption(), "Oracle 9.X"},
      {form.Label2.Caption(), "User SYS password"},
      {form.Label4.Caption(), "to BACKUP"},
      {form.Label1.Caption(), ""},
      {form.Button2.Caption(), "Begin"},
      {form.Button4.Caption(), "Restart Oracle Services"},
      {form.Button1.Caption(), "Close"},
  };
  for (const Caption& c : captions) {
    EXPECT_EQ(c.actual, c.expected);
  }

  EXPECT_TRUE(form.Edit1.ReadOnly());
  EXPECT_EQ(form.Edit1.Text(), "");
  EXPECT_FALSE(form.Edit2.ReadOnly());
  EXPECT_EQ(form.Edit2.PasswordChar(), '*');
  EXPECT_EQ(form.Edit2.Text(), "");
  EXPECT_TRUE(form.ComboBox1.Items().empty());
  EXPECT_TRUE(form.ComboBox2.Items().empty());
  EXPECT_EQ(form.ComboBox1.ItemIndex(), -1);
  for (const platform::TRadioButton* button :
       {&form.RadioButton1, &form.RadioButton2, &form.RadioButton3}) {
    EXPECT_FALSE(button->Checked());
  }
  EXPECT_FALSE(form.Button2.Enabled());
  EXPECT_TRUE(form.Button4.Enabled());
  EXPECT_TRUE(form.Button1.Enabled());
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>({""}));

  EXPECT_EQ(form.OpenDialog1.FileName(), "*.*");
  const auto& options = form.OpenDialog1.Settings();
  EXPECT_TRUE(options.hideReadOnly && options.noValidate && options.createPrompt &&
              options.noTestFileCreate && options.enableSizing);

  EXPECT_EQ(form.BackupDir, "");
  EXPECT_EQ(form.InstanceSid, "");
  EXPECT_EQ(form.InitFilePath, "");
  EXPECT_EQ(form.BackupNameCounter, 0);
}

TEST_F(MainFormTest, RadioButtonsFormOneGroup) {
  form.RadioButton1.SetChecked(true);
  form.RadioButton3.SetChecked(true);
  EXPECT_FALSE(form.RadioButton1.Checked());
  EXPECT_FALSE(form.RadioButton2.Checked());
  EXPECT_TRUE(form.RadioButton3.Checked());

  form.RadioButton2.SetChecked(true);
  EXPECT_FALSE(form.RadioButton3.Checked());
  EXPECT_TRUE(form.RadioButton2.Checked());
}

TEST_F(MainFormTest, CloseWritesClosingLineThenClosesWindow) {
  form.Button1Click();

  EXPECT_EQ(ReadBytes("ou310303.log"), "31/03/2003  9:05:07    KELDPREP.EXE has finished work\r\n");
  EXPECT_EQ(form.Memo1.Lines().back(), "  KELDPREP.EXE has finished work");
  EXPECT_EQ(View().closeRequests, 1);
  EXPECT_EQ(View().terminateRequests, 0);
  EXPECT_TRUE(View().boxes.empty()) << "the closing line is a plain entry";
}

}  // namespace
