// The real main window under Wine: its native controls follow the control
// objects of TMF, and what the operator does in them reaches the objects.
// Boxes and the close request go to the scripted view, so no modal box can
// hold the test.
#include "platform/win32/main_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/run_state.h"
#include "support/form_fixture.h"

namespace {

using platform::TControl;
using platform::fake::View;
using platform::win32::MainWindow;
using platform::win32::WindowText;

class MainWindowTest : public testing_support::FormFixture {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX commonControls{};
    commonControls.dwSize = sizeof commonControls;
    commonControls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&commonControls);
    ASSERT_NO_THROW(window.Create(GetModuleHandleA(nullptr)));
    ASSERT_NE(window.Handle(), nullptr);
  }

  void TearDown() override {
    // Whatever a test did, no box was shown.
    EXPECT_TRUE(View().boxes.empty()) << View().boxes.front().text;
  }

  HWND Hwnd(const TControl& control) const { return window.ChildWindow(control); }
  std::string Text(const TControl& control) const { return WindowText(Hwnd(control)); }

  LRESULT Send(const TControl& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(Hwnd(control), message, wParam, lParam);
  }

  bool ShownChecked(const platform::TRadioButton& radio) const {
    return Send(radio, BM_GETCHECK) == BST_CHECKED;
  }

  // The parts of a combo box: the edit field where the operator types
  // (hwndItem) and the drop-down list (hwndList).
  COMBOBOXINFO ComboParts(const platform::TComboBox& comboBox) const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(Hwnd(comboBox), &info)) {
      return {};
    }
    return info;
  }

  std::vector<std::string> ShownItems(const platform::TComboBox& comboBox) const {
    std::vector<std::string> items;
    const LRESULT count = Send(comboBox, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
      char text[256] = {};
      Send(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }

  // Types each character into the window as the keyboard would.
  static void Type(HWND target, const std::string& keys) {
    for (char key : keys) {
      SendMessageA(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 1);
    }
  }

  // A key press (down and up) on the window that has the keyboard.
  static void PressKey(HWND target, WPARAM key) {
    SendMessageA(target, WM_KEYDOWN, key, 1);
    SendMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  }

  std::vector<platform::TRadioButton*> Radios() {
    return {&form.RadioButton1, &form.RadioButton2, &form.RadioButton3};
  }

  MainWindow window{form};
};

// ---- object to window -------------------------------------------------------

TEST_F(MainWindowTest, EveryControlHasItsOwnNativeControl) {
  struct Expected {
    const TControl* control;
    const char* className;
  };
  const Expected controls[] = {
      {&form.Label5, "Static"},       {&form.SpeedButton1, "Button"},
      {&form.Edit1, "Edit"},          {&form.ComboBox1, "ComboBox"},
      {&form.ComboBox2, "ComboBox"},  {&form.RadioButton1, "Button"},
      {&form.RadioButton2, "Button"}, {&form.RadioButton3, "Button"},
      {&form.Label2, "Static"},       {&form.Edit2, "Edit"},
      {&form.Label4, "Static"},       {&form.Label1, "Static"},
      {&form.Button2, "Button"},      {&form.Button4, "Button"},
      {&form.Button1, "Button"},      {&form.Memo1, "Edit"},
  };
  std::vector<HWND> seen;
  for (const Expected& expected : controls) {
    HWND child = window.ChildWindow(*expected.control);
    ASSERT_NE(child, nullptr) << expected.className;
    EXPECT_EQ(GetParent(child), window.Handle());
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    EXPECT_STREQ(className, expected.className);
    for (HWND other : seen) {
      EXPECT_NE(child, other) << "two objects share one native control";
    }
    seen.push_back(child);
  }
  EXPECT_EQ(WindowText(window.Handle()), form.Caption);
}

TEST_F(MainWindowTest, CreatedWindowShowsTheObjectsState) {
  struct Caption {
    const TControl* control;
    std::string caption;
  };
  const Caption captions[] = {
      {&form.Label5, form.Label5.Caption()},
      {&form.SpeedButton1, form.SpeedButton1.Caption()},
      {&form.RadioButton1, form.RadioButton1.Caption()},
      {&form.RadioButton2, form.RadioButton2.Caption()},
      {&form.RadioButton3, form.RadioButton3.Caption()},
      {&form.Label2, form.Label2.Caption()},
      {&form.Label4, form.Label4.Caption()},
      {&form.Label1, form.Label1.Caption()},
      {&form.Button2, form.Button2.Caption()},
      {&form.Button4, form.Button4.Caption()},
      {&form.Button1, form.Button1.Caption()},
  };
  for (const Caption& c : captions) {
    EXPECT_EQ(Text(*c.control), c.caption);
  }

  // Enabled as the objects are: "Begin" waits until the server is known.
  for (const TControl* control : std::vector<const TControl*>{
           &form.Edit1, &form.SpeedButton1, &form.ComboBox1, &form.ComboBox2, &form.RadioButton1,
           &form.Edit2, &form.Button2, &form.Button4, &form.Button1, &form.Memo1}) {
    EXPECT_EQ(IsWindowEnabled(Hwnd(*control)) != FALSE, control->Enabled());
  }
  EXPECT_FALSE(IsWindowEnabled(Hwnd(form.Button2)));
  EXPECT_TRUE(IsWindowEnabled(Hwnd(form.Button1)));

  // The backup path is shown only; the password is masked.
  EXPECT_NE(GetWindowLongA(Hwnd(form.Edit1), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(GetWindowLongA(Hwnd(form.Edit2), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(Send(form.Edit2, EM_GETPASSWORDCHAR), '*');
  EXPECT_EQ(Send(form.Edit1, EM_GETPASSWORDCHAR), 0);
  EXPECT_EQ(Text(form.Edit1), "");
  EXPECT_EQ(Text(form.Edit2), "");

  for (const platform::TComboBox* comboBox : {&form.ComboBox1, &form.ComboBox2}) {
    EXPECT_EQ(Send(*comboBox, CB_GETCOUNT), 0);
    EXPECT_EQ(Send(*comboBox, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Text(*comboBox), "");
  }
  for (const platform::TRadioButton* radio : Radios()) {
    EXPECT_FALSE(ShownChecked(*radio)) << radio->Caption();
  }
  EXPECT_EQ(Text(form.Memo1), "");
}

TEST_F(MainWindowTest, TextsSetOnObjectsAreShown) {
  struct Case {
    const char* what;
    void (*change)(TMF&);
    const TControl* control;
    std::string shown;
  };
  const Case cases[] = {
      {"Edit1 text", [](TMF& f) { f.Edit1.SetText("C:\\ORACLE\\BACKUP"); }, &form.Edit1,
       "C:\\ORACLE\\BACKUP"},
      {"Edit2 text", [](TMF& f) { f.Edit2.SetText("manager"); }, &form.Edit2, "manager"},
      {"Edit1 emptied", [](TMF& f) { f.Edit1.SetText(""); }, &form.Edit1, ""},
      {"Label2 caption", [](TMF& f) { f.Label2.SetCaption("User INTERNAL password"); },
       &form.Label2, "User INTERNAL password"},
      {"Label1 caption", [](TMF& f) { f.Label1.SetCaption("ORCL on HOST"); }, &form.Label1,
       "ORCL on HOST"},
      {"Button4 caption", [](TMF& f) { f.Button4.SetCaption("Restart"); }, &form.Button4,
       "Restart"},
      {"ComboBox2 typed text", [](TMF& f) { f.ComboBox2.SetText("ORCL.WORLD"); }, &form.ComboBox2,
       "ORCL.WORLD"},
  };
  for (const Case& c : cases) {
    c.change(form);
    EXPECT_EQ(Text(*c.control), c.shown) << c.what;
  }
}

// A caption changed after the window was made (start-up relabels the
// password field for 8.0.4) is shown whole, and its field moves aside.
TEST_F(MainWindowTest, LongerCaptionIsShownWhole) {
  const struct {
    platform::TLabel* label;
    const TControl* field;
    const char* caption;
  } cases[] = {
      {&form.Label2, &form.Edit2, "User INTERNAL password"},
      {&form.Label5, &form.Edit1, "PATH to BACKUP of the database files"},
  };
  for (const auto& c : cases) {
    c.label->SetCaption(c.caption);
    HWND label = Hwnd(*c.label);
    HDC dc = GetDC(label);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32A(dc, c.caption, static_cast<int>(std::string(c.caption).size()), &text);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    RECT labelRect{};
    RECT fieldRect{};
    GetWindowRect(label, &labelRect);
    GetWindowRect(Hwnd(*c.field), &fieldRect);
    EXPECT_GE(labelRect.right - labelRect.left, text.cx) << c.caption;
    EXPECT_LE(labelRect.right, fieldRect.left) << c.caption;
  }
}

TEST_F(MainWindowTest, EnabledStateFollowsTheObject) {
  for (TControl* control : std::vector<TControl*>{&form.Button2, &form.Button1, &form.Edit2,
                                                  &form.ComboBox1, &form.RadioButton3}) {
    for (bool enabled : {true, false, true}) {
      control->SetEnabled(enabled);
      EXPECT_EQ(IsWindowEnabled(Hwnd(*control)) != FALSE, enabled);
    }
  }
}

TEST_F(MainWindowTest, ComboBoxShowsItemsAndSelection) {
  form.ComboBox1.AddItem("ORCL");
  form.ComboBox1.AddItem("TEST");
  EXPECT_EQ(ShownItems(form.ComboBox1), std::vector<std::string>({"ORCL", "TEST"}));
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Text(form.ComboBox1), "");

  form.ComboBox1.SetItemIndex(1);
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), 1);
  EXPECT_EQ(Text(form.ComboBox1), "TEST");

  // A new item keeps the selection.
  form.ComboBox1.AddItem("PROD");
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCOUNT), 3);
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), 1);
  EXPECT_EQ(Text(form.ComboBox1), "TEST");

  // Text equal to an item selects it.
  form.ComboBox1.SetText("PROD");
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), 2);
  EXPECT_EQ(Text(form.ComboBox1), "PROD");

  form.ComboBox1.SetItemIndex(-1);
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Text(form.ComboBox1), "");

  form.ComboBox1.SetItemIndex(0);
  form.ComboBox1.ClearItems();
  EXPECT_EQ(Send(form.ComboBox1, CB_GETCOUNT), 0);
  EXPECT_EQ(Text(form.ComboBox1), "");

  // The other combo box was left alone.
  EXPECT_EQ(Send(form.ComboBox2, CB_GETCOUNT), 0);
}

TEST_F(MainWindowTest, CheckedRadioButtonIsTheOnlyOneShownChecked) {
  const std::vector<platform::TRadioButton*> radios = Radios();
  for (std::size_t pick : {2u, 0u, 1u, 1u, 2u}) {
    radios[pick]->SetChecked(true);
    for (std::size_t i = 0; i < radios.size(); ++i) {
      EXPECT_EQ(ShownChecked(*radios[i]), i == pick)
          << "after checking " << radios[pick]->Caption() << ", " << radios[i]->Caption();
    }
  }
  form.RadioButton3.SetChecked(false);
  for (const platform::TRadioButton* radio : radios) {
    EXPECT_FALSE(ShownChecked(*radio)) << radio->Caption();
  }
}

TEST_F(MainWindowTest, MemoShowsLinesJoinedByCrLf) {
  struct Step {
    const char* what;
    void (*change)(platform::TMemo&);
    std::string shown;
  };
  const Step steps[] = {
      {"a line after the first, empty one", [](platform::TMemo& m) { m.AddLine("  Connected!"); },
       "\r\n  Connected!"},
      {"a line with a line feed inside",
       [](platform::TMemo& m) { m.AddLine("  ORA-01034:\nORACLE not available"); },
       "\r\n  Connected!\r\n  ORA-01034:\r\nORACLE not available"},
      {"all lines replaced",
       [](platform::TMemo& m) {
         m.SetLines({"first", "second"});
       },
       "first\r\nsecond"},
      {"a line added after the replacement", [](platform::TMemo& m) { m.AddLine("third"); },
       "first\r\nsecond\r\nthird"},
      {"a line already ending in CR LF", [](platform::TMemo& m) { m.AddLine("fourth\r\nfifth"); },
       "first\r\nsecond\r\nthird\r\nfourth\r\nfifth"},
      {"emptied", [](platform::TMemo& m) { m.SetLines({}); }, ""},
      {"a first line into the empty view", [](platform::TMemo& m) { m.AddLine("only"); }, "only"},
  };
  for (const Step& step : steps) {
    step.change(form.Memo1);
    EXPECT_EQ(Text(form.Memo1), step.shown) << step.what;
  }
}

// ---- window to object -------------------------------------------------------

TEST_F(MainWindowTest, PasswordChangedInTheWindowReachesTheObject) {
  HWND edit = Hwnd(form.Edit2);
  SetWindowTextA(edit, "change_on_install");
  EXPECT_EQ(form.Edit2.Text(), "change_on_install");

  SetWindowTextA(edit, "");
  Type(edit, "tigre");
  EXPECT_EQ(form.Edit2.Text(), "tigre");
  Type(edit, "\b\ber");  // two backspaces, then two letters
  EXPECT_EQ(form.Edit2.Text(), "tiger");
  // The operator's text is not written back over itself.
  EXPECT_EQ(WindowText(edit), "tiger");
  // The other edit was left alone.
  EXPECT_EQ(form.Edit1.Text(), "");
}

TEST_F(MainWindowTest, TextTypedIntoComboBoxReachesTheObject) {
  form.ComboBox1.AddItem("ORCL");
  form.ComboBox1.AddItem("TEST");
  HWND edit = ComboParts(form.ComboBox1).hwndItem;
  ASSERT_NE(edit, nullptr);

  struct Typing {
    const char* keys;
    std::string text;
    int itemIndex;
  };
  const Typing typing[] = {
      {"OR", "OR", -1},   // not an item yet
      {"CL", "ORCL", 0},  // now equal to the first item
      {"\b", "ORC", -1},
  };
  for (const Typing& t : typing) {
    Type(edit, t.keys);
    EXPECT_EQ(form.ComboBox1.Text(), t.text) << t.keys;
    EXPECT_EQ(form.ComboBox1.ItemIndex(), t.itemIndex) << t.keys;
    EXPECT_EQ(Text(form.ComboBox1), t.text) << t.keys;
  }
  EXPECT_EQ(form.ComboBox2.Text(), "");
}

TEST_F(MainWindowTest, ItemChosenInComboBoxReachesTheObject) {
  form.ComboBox1.AddItem("ORCL");
  form.ComboBox1.AddItem("TEST");
  form.ComboBox1.AddItem("PROD");
  form.ComboBox1.SetItemIndex(0);
  const COMBOBOXINFO parts = ComboParts(form.ComboBox1);
  ASSERT_NE(parts.hwndItem, nullptr);
  ASSERT_NE(parts.hwndList, nullptr);

  // Arrow keys in the combo box's edit field move the selection.
  struct Key {
    WPARAM key;
    int itemIndex;
  };
  const Key keys[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}};
  for (const Key& k : keys) {
    PressKey(parts.hwndItem, k.key);
    EXPECT_EQ(Send(form.ComboBox1, CB_GETCURSEL), k.itemIndex);
    EXPECT_EQ(form.ComboBox1.ItemIndex(), k.itemIndex);
    EXPECT_EQ(form.ComboBox1.Text(), form.ComboBox1.Items()[static_cast<std::size_t>(k.itemIndex)]);
  }

  // An item picked with the mouse from the dropped-down list: the list's
  // selection moves and the combo box reports it while its edit field still
  // shows the old text.
  SendMessageA(parts.hwndList, LB_SETCURSEL, 2, 0);
  ASSERT_EQ(Text(form.ComboBox1), "TEST");
  SendMessageA(window.Handle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(Hwnd(form.ComboBox1)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Hwnd(form.ComboBox1)));
  EXPECT_EQ(form.ComboBox1.ItemIndex(), 2);
  EXPECT_EQ(form.ComboBox1.Text(), "PROD");
}

// The operator's typing and choosing in both combo boxes and the "..." button
// run the form's handlers, as the real window delivers them.
TEST_F(MainWindowTest, TypingChoosingAndBrowsingRunTheHandlers) {
  form.ComboBox1.AddItem("ORCL");
  form.ComboBox1.AddItem("TEST");
  form.ComboBox2.AddItem("ORCL.WORLD:myhost:1521:ORCL");
  form.ComboBox2.AddItem("TEST.WORLD:myhost:1521:TEST");
  const COMBOBOXINFO instance = ComboParts(form.ComboBox1);
  const COMBOBOXINFO connect = ComboParts(form.ComboBox2);
  ASSERT_NE(instance.hwndItem, nullptr);
  ASSERT_NE(connect.hwndItem, nullptr);
  ASSERT_NE(connect.hwndList, nullptr);

  // Typed instance: the connect string entry that names it is chosen.
  Type(instance.hwndItem, "TEST");
  EXPECT_EQ(form.InstanceSid, "TEST");
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 1);
  EXPECT_EQ(Text(form.ComboBox2), "TEST.WORLD:myhost:1521:TEST");
  EXPECT_EQ(ConnectString, "TEST.WORLD");

  // Entry chosen from the list: the instance follows.
  SendMessageA(connect.hwndList, LB_SETCURSEL, 0, 0);
  SendMessageA(window.Handle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(Hwnd(form.ComboBox2)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Hwnd(form.ComboBox2)));
  EXPECT_EQ(form.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(Text(form.ComboBox1), "ORCL");
  EXPECT_EQ(form.InstanceSid, "ORCL");
  EXPECT_EQ(ConnectString, "ORCL.WORLD");

  // Entry typed over the shown one: its SID field picks the instance.
  SendMessageA(connect.hwndItem, EM_SETSEL, 0, -1);
  Type(connect.hwndItem, "PROD:otherhost:1522:TEST");
  EXPECT_EQ(form.ComboBox2.Text(), "PROD:otherhost:1522:TEST");
  EXPECT_EQ(form.ComboBox1.ItemIndex(), 1);
  EXPECT_EQ(Text(form.ComboBox1), "TEST");
  EXPECT_EQ(form.InstanceSid, "TEST");
  EXPECT_EQ(ConnectString, "PROD");

  // Instance chosen with the arrow key: the connect string follows.
  PressKey(instance.hwndItem, VK_UP);
  EXPECT_EQ(form.InstanceSid, "ORCL");
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 0);
  EXPECT_EQ(ConnectString, "ORCL.WORLD");

  // "...": the dialog is shown, its directory fills the edit, "Begin" is on.
  View().dialogAnswers = {platform::fake::DialogAnswer{true, "C:\\Backup\\Ora\\x.dbf", nullptr}};
  ASSERT_FALSE(IsWindowEnabled(Hwnd(form.Button2)));
  Send(form.SpeedButton1, BM_CLICK);
  EXPECT_EQ(View().dialogsShown, std::vector<std::string>({"*.*"}));
  EXPECT_EQ(form.BackupDir, "C:\\BACKUP\\ORA");
  EXPECT_EQ(Text(form.Edit1), "C:\\BACKUP\\ORA");
  EXPECT_TRUE(IsWindowEnabled(Hwnd(form.Button2)));
  EXPECT_EQ(GetFocus(), Hwnd(form.Edit2));
}

// The label column keeps room for the 8.0.4 caption of the password label.
TEST_F(MainWindowTest, LabelColumnHoldsTheInternalPasswordCaption) {
  form.Label2.SetCaption("User INTERNAL password");
  HWND label = Hwnd(form.Label2);
  ASSERT_EQ(Text(form.Label2), "User INTERNAL password");
  HDC dc = GetDC(label);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, "User INTERNAL password", 22, &size);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  RECT shown{};
  GetClientRect(label, &shown);
  EXPECT_GT(size.cx, 0);
  EXPECT_GE(shown.right - shown.left, size.cx);
  // Nor does the password field lie under the label.
  RECT labelRect{};
  RECT editRect{};
  GetWindowRect(label, &labelRect);
  GetWindowRect(Hwnd(form.Edit2), &editRect);
  EXPECT_LE(labelRect.left + size.cx, editRect.left);
}

TEST_F(MainWindowTest, ClickedRadioButtonIsTheOnlyCheckedObject) {
  form.RadioButton3.SetChecked(true);
  const std::vector<platform::TRadioButton*> radios = Radios();
  for (std::size_t pick : {1u, 0u, 0u, 2u}) {
    Send(*radios[pick], BM_CLICK);
    for (std::size_t i = 0; i < radios.size(); ++i) {
      EXPECT_EQ(radios[i]->Checked(), i == pick)
          << "after a click on " << radios[pick]->Caption() << ", " << radios[i]->Caption();
      EXPECT_EQ(ShownChecked(*radios[i]), i == pick)
          << "after a click on " << radios[pick]->Caption() << ", " << radios[i]->Caption();
    }
  }
}

TEST_F(MainWindowTest, CloseButtonWritesTheClosingLineAndAsksToClose) {
  Send(form.Button1, BM_CLICK);

  EXPECT_EQ(form.Memo1.Lines().back(), "  KELDPREP.EXE has finished work");
  EXPECT_EQ(Text(form.Memo1), "\r\n  KELDPREP.EXE has finished work");
  EXPECT_EQ(View().closeRequests, 1);
  EXPECT_EQ(View().terminateRequests, 0);
}

TEST_F(MainWindowTest, BeginButtonRunsThePreparation) {
  form.Button2.SetEnabled(true);
  Send(form.Button2, BM_CLICK);

  // The first input check answers: no backup directory chosen.
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text, "Click BROWSE button to point the path to BACKUP directory");
  EXPECT_TRUE(form.Edit1.FocusRequested());
  platform::fake::ResetView();
}

}  // namespace
