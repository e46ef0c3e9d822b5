// The main window's messages: the window procedure, sizing, the first
// activation that runs the start-up, and the operator's changes and clicks
// taken into the control objects and passed to the form's handlers (window to
// object).
#include "platform/win32/main_window.h"

#include <exception>

#include "app/main_form.h"
#include "platform/application.h"
#include "platform/win32/flag_scope.h"

namespace platform::win32 {
namespace {

// Set and cleared by the window procedure as the window is made and destroyed.
HWND g_mainWindow = nullptr;

std::string ComboBoxItemText(HWND comboBox, int index) {
  const LRESULT length = SendMessageA(comboBox, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length < 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = SendMessageA(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR || copied < 0 ? 0 : static_cast<std::size_t>(copied));
  return text;
}

}  // namespace

HWND MainWindowHandle() {
  return g_mainWindow;
}

void MainWindow::OnCommand(int id, int code, HWND source) {
  if (pushing_) {
    return;  // not the operator's change
  }
  Child* child = FindById(id);
  if (child == nullptr || child->window != source) {
    return;
  }
  // A handler that waits for a utility keeps the window served: while it
  // runs, the controls still follow what they are told, but no click and no
  // change starts another handler (it is dropped, not queued).
  const bool busy = handlerRunning_;
  FlagScope running(handlerRunning_);
  switch (child->kind) {
    case Kind::Edit:
      if (code == EN_CHANGE) {
        const std::string text = WindowText(source);
        FlagScope scope(writingBack_);
        static_cast<platform::TEdit&>(*child->control).SetText(text);
      }
      break;
    case Kind::ComboBox: {
      auto& comboBox = static_cast<platform::TComboBox&>(*child->control);
      bool changed = false;
      if (code == CBN_EDITCHANGE) {
        const std::string text = WindowText(source);
        FlagScope scope(writingBack_);
        comboBox.SetText(text);
        changed = true;
      } else if (code == CBN_SELCHANGE) {
        // The edit part still shows the old text here.
        const LRESULT index = SendMessageA(source, CB_GETCURSEL, 0, 0);
        if (index != CB_ERR) {
          const std::string text = ComboBoxItemText(source, static_cast<int>(index));
          FlagScope scope(writingBack_);
          comboBox.SetText(text);
          changed = true;
        }
      }
      // Typing and picking from the list are both the operator's change.
      if (busy) {
        break;
      }
      if (changed && &comboBox == &form_.ComboBox1) {
        form_.ComboBox1Change();
      } else if (changed && &comboBox == &form_.ComboBox2) {
        form_.ComboBox2Change();
      }
      break;
    }
    case Kind::RadioButton:
      if (code == BN_CLICKED) {
        const bool checked = SendMessageA(source, BM_GETCHECK, 0, 0) == BST_CHECKED;
        FlagScope scope(writingBack_);
        static_cast<platform::TRadioButton&>(*child->control).SetChecked(checked);
      }
      break;
    case Kind::Button:
      if (busy || code != BN_CLICKED) {
        break;
      }
      if (child->control == &form_.Button1) {
        form_.Button1Click();
      } else if (child->control == &form_.Button2) {
        form_.Button2Click();
      } else if (child->control == &form_.Button4) {
        form_.Button4Click();
      }
      break;
    case Kind::SpeedButton:
      if (!busy && code == BN_CLICKED && child->control == &form_.SpeedButton1) {
        form_.SpeedButton1Click();
      }
      break;
    case Kind::Label:
    case Kind::Memo:
      break;
  }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->window_ = window;
    g_mainWindow = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // No exception crosses the window procedure: it is shown and the loop goes on.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    ShowException(error.what());
  } catch (...) {
    ShowException("Unknown error");
  }
  return 0;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        Layout(LOWORD(lParam), HIWORD(lParam));
      }
      return 0;

    case WM_GETMINMAXINFO: {
      const SIZE minimum = MinimumClientSize();
      RECT frame{0, 0, minimum.cx, minimum.cy};
      AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = frame.right - frame.left;
      info->ptMinTrackSize.y = frame.bottom - frame.top;
      return 0;
    }

    case WM_COMMAND:
      if (lParam != 0) {
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      }
      return 0;

    case WM_CTLCOLORSTATIC: {
      // Read-only edits keep the background of an edit.
      HWND source = reinterpret_cast<HWND>(lParam);
      for (const Child& child : children_) {
        if (child.window == source && (child.kind == Kind::Edit || child.kind == Kind::Memo)) {
          HDC dc = reinterpret_cast<HDC>(wParam);
          SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
          SetBkColor(dc, GetSysColor(COLOR_WINDOW));
          return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
      }
      break;
    }

    case kFirstActivationMessage:
      if (!handlerRunning_) {
        FlagScope running(handlerRunning_);
        form_.FormActivate();
      }
      return 0;

    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !activated_) {
        // The start-up runs once the window has shown itself, not inside the
        // activation itself, whose boxes would come before the window.
        activated_ = true;
        PostMessageA(window_, kFirstActivationMessage, 0, 0);
      }
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) {
          lastFocus_ = focus;
        }
      } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;

    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;

    case WM_NCDESTROY: {
      HWND window = window_;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      for (Child& child : children_) {
        child.window = nullptr;
      }
      if (g_mainWindow == window) {
        g_mainWindow = nullptr;
      }
      window_ = nullptr;
      tooltip_ = nullptr;
      lastFocus_ = nullptr;
      return DefWindowProcA(window, message, wParam, lParam);
    }

    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace platform::win32
