#include "platform/controls.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using platform::ControlProperty;
using platform::TControl;

// Records what a view would be told.
struct RecordingObserver : platform::ControlObserver {
  std::vector<std::pair<TControl*, ControlProperty>> changes;
  void ControlChanged(TControl& control, ControlProperty property) override {
    changes.emplace_back(&control, property);
  }
};

TEST(Controls, EveryChangeReachesTheBoundView) {
  RecordingObserver view;
  platform::TEdit edit;
  platform::TComboBox combo;
  platform::TMemo memo{{""}};
  platform::TButton button{"Begin"};
  for (TControl* control : std::vector<TControl*>{&edit, &combo, &memo, &button}) {
    control->Bind(&view);
  }

  edit.SetText("C:\\BACKUP");
  combo.AddItem("ORCL");
  combo.SetItemIndex(0);
  memo.AddLine("  Connected!");
  button.SetEnabled(false);
  edit.SetFocus();

  const std::vector<std::pair<TControl*, ControlProperty>> expected = {
      {&edit, ControlProperty::Text},       {&combo, ControlProperty::Items},
      {&combo, ControlProperty::ItemIndex}, {&memo, ControlProperty::LinesAdded},
      {&button, ControlProperty::Enabled},  {&edit, ControlProperty::Focus},
  };
  EXPECT_EQ(view.changes, expected);
  EXPECT_EQ(combo.Text(), "ORCL");
  EXPECT_EQ(memo.Lines(), std::vector<std::string>({"", "  Connected!"}));
}

TEST(Controls, ComboBoxSelectionFollowsItemsAndText) {
  platform::TComboBox combo;
  combo.AddItem("ORCL");
  combo.AddItem("TEST");

  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), "TEST");

  combo.SetItemIndex(2);  // beyond the list: nothing selected
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");

  combo.SetText("ORCL");  // typed text equal to an item selects it
  EXPECT_EQ(combo.ItemIndex(), 0);
  combo.SetText("ORC");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "ORC");
}

}  // namespace
