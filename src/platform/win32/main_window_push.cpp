// The main window kept in step with the control objects: each change of an
// object is pushed to its native control (object to window).
#include "platform/win32/main_window.h"

#include "app/main_form.h"
#include "platform/win32/flag_scope.h"

namespace platform::win32 {

void MainWindow::PushAll() {
  for (Child& child : children_) {
    switch (child.kind) {
      case Kind::Label:
      case Kind::Button:
      case Kind::SpeedButton:
      case Kind::RadioButton:
        Push(child, ControlProperty::Caption);
        break;
      case Kind::Edit:
        Push(child, ControlProperty::Text);
        break;
      case Kind::ComboBox:
        Push(child, ControlProperty::Items);
        break;
      case Kind::Memo:
        Push(child, ControlProperty::Lines);
        break;
    }
    if (child.kind == Kind::RadioButton) {
      Push(child, ControlProperty::Checked);
    }
    Push(child, ControlProperty::Enabled);
  }
}

void MainWindow::ControlChanged(TControl& control, ControlProperty property) {
  if (writingBack_) {
    return;  // the window shows the operator's change already
  }
  Child* child = Find(control);
  if (child == nullptr || child->window == nullptr) {
    return;
  }
  Push(*child, property);
}

void MainWindow::Push(Child& child, ControlProperty property) {
  FlagScope scope(pushing_);
  HWND window = child.window;
  switch (property) {
    case ControlProperty::Caption: {
      std::string caption;
      if (child.kind == Kind::Label) {
        caption = static_cast<const platform::TLabel&>(*child.control).Caption();
      } else if (child.kind == Kind::Button || child.kind == Kind::SpeedButton) {
        caption = static_cast<const platform::TButton&>(*child.control).Caption();
      } else if (child.kind == Kind::RadioButton) {
        caption = static_cast<const platform::TRadioButton&>(*child.control).Caption();
      } else {
        break;
      }
      SetWindowTextA(window, caption.c_str());
      // A longer caption (the password label for 8.0.4) needs a wider column.
      MeasureText();
      RECT client{};
      GetClientRect(window_, &client);
      Layout(client.right, client.bottom);
      break;
    }
    case ControlProperty::Text:
      if (child.kind == Kind::Edit) {
        const std::string& text = static_cast<const platform::TEdit&>(*child.control).Text();
        if (WindowText(window) != text) {
          SetWindowTextA(window, text.c_str());
        }
      } else if (child.kind == Kind::ComboBox) {
        PushComboBox(child, false);
      }
      break;
    case ControlProperty::Items:
      if (child.kind == Kind::ComboBox) {
        PushComboBox(child, true);
      }
      break;
    case ControlProperty::ItemIndex:
      if (child.kind == Kind::ComboBox) {
        PushComboBox(child, false);
      }
      break;
    case ControlProperty::Checked:
      if (child.kind == Kind::RadioButton) {
        const bool checked = static_cast<const platform::TRadioButton&>(*child.control).Checked();
        SendMessageA(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case ControlProperty::Enabled: {
      const bool enabled = child.control->Enabled();
      if (!enabled && GetFocus() == window) {
        HWND next = GetNextDlgTabItem(window_, window, FALSE);
        SetFocus(next != nullptr && next != window ? next : window_);
      }
      EnableWindow(window, enabled ? TRUE : FALSE);
      break;
    }
    case ControlProperty::Focus:
      SetFocus(window);
      break;
    case ControlProperty::LinesAdded:
      if (child.kind == Kind::Memo) {
        AppendMemoLines(child);
      }
      break;
    case ControlProperty::Lines:
      if (child.kind == Kind::Memo) {
        PushMemoLines(child);
      }
      break;
  }
}

void MainWindow::PushComboBox(Child& child, bool items) {
  const auto& comboBox = static_cast<const platform::TComboBox&>(*child.control);
  HWND window = child.window;
  if (items) {
    SendMessageA(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : comboBox.Items()) {
      SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
  }
  const int index = comboBox.ItemIndex();
  SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index >= 0 ? index : -1), 0);
  if (WindowText(window) != comboBox.Text()) {
    SetWindowTextA(window, comboBox.Text().c_str());
  }
}

void MainWindow::PushMemoLines(Child& child) {
  const auto& memo = static_cast<const platform::TMemo&>(*child.control);
  SetWindowTextA(child.window, JoinLinesForEdit(memo.Lines(), 0).c_str());
  memoLinesShown_ = memo.Lines().size();
}

void MainWindow::AppendMemoLines(Child& child) {
  const auto& memo = static_cast<const platform::TMemo&>(*child.control);
  const std::vector<std::string>& lines = memo.Lines();
  if (memoLinesShown_ > lines.size()) {
    PushMemoLines(child);
    return;
  }
  if (memoLinesShown_ == lines.size()) {
    return;
  }
  std::string text = JoinLinesForEdit(lines, memoLinesShown_);
  if (memoLinesShown_ > 0) {
    text.insert(0, "\r\n");
  }
  const int length = GetWindowTextLengthA(child.window);
  SendMessageA(child.window, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
  SendMessageA(child.window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(child.window, EM_SCROLLCARET, 0, 0);
  memoLinesShown_ = lines.size();
}

}  // namespace platform::win32
