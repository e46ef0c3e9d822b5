// Win32 backend: the main window made with its native controls, each bound to
// the object of TMF it shows; shown with the focus on a control.
#include "platform/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "app/main_form.h"

namespace platform::win32 {
namespace {

constexpr char kWindowClass[] = "KELDPREP.TMF";

// Outer size of the window when it opens.
constexpr int kDefaultWidth = 760;
constexpr int kDefaultHeight = 540;

// Control identifiers: the first, then one more for each control.
constexpr int kFirstControlId = 100;

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("Cannot register the main window class");
  }
}

}  // namespace

MainWindow::MainWindow(TMF& form) : form_(form) {}

MainWindow::~MainWindow() {
  for (Child& child : children_) {
    child.control->Bind(nullptr);
  }
  if (window_ != nullptr) {
    DestroyWindow(window_);
    // The loop has ended already: the quit request of the destruction is
    // not left for a later modal box.
    MSG message;
    PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

void MainWindow::Create(HINSTANCE instance) {
  RegisterWindowClass(instance, &MainWindow::WindowProc);
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - kDefaultWidth) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - kDefaultHeight) / 2);
  CreateWindowExA(WS_EX_CONTROLPARENT, kWindowClass, form_.Caption.c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, kDefaultWidth, kDefaultHeight,
                  nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    throw std::runtime_error("Cannot create the main window");
  }
  MeasureText();
  CreateChildren();
  for (Child& child : children_) {
    child.control->Bind(this);
  }
  PushAll();

  RECT client;
  GetClientRect(window_, &client);
  Layout(client.right, client.bottom);
}

void MainWindow::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);

  HWND focus = nullptr;
  for (const Child& child : children_) {
    if (child.control->FocusRequested()) {
      focus = child.window;
    }
  }
  if (focus == nullptr) {
    focus = GetNextDlgTabItem(window_, nullptr, FALSE);
  }
  if (focus != nullptr) {
    SetFocus(focus);
  }
}

void MainWindow::AddChild(TControl& control, Kind kind, const char* className, DWORD style,
                          DWORD extendedStyle, const std::string& text) {
  const int id = kFirstControlId + static_cast<int>(children_.size());
  HWND child = CreateWindowExA(
      extendedStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE)), nullptr);
  if (child == nullptr) {
    throw std::runtime_error("Cannot create a control of the main window");
  }
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  children_.push_back({&control, kind, id, child});
}

void MainWindow::AddTooltip(const Child& child, const std::string& text) {
  tooltip_ = CreateWindowExA(
      WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE)), nullptr);
  if (tooltip_ == nullptr) {
    return;  // the window works without its hint
  }
  SendMessageA(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  std::string hint = text;  // the tool keeps its own copy
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(child.window);
  tool.lpszText = hint.data();
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::CreateChildren() {
  // Creation order is the Tab order. Every control but the second and third
  // radio button starts a group, so the radio buttons form one group alone.
  auto editStyle = [](const platform::TEdit& edit) {
    DWORD style = WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
    if (edit.ReadOnly()) {
      style |= ES_READONLY;
    }
    if (edit.PasswordChar() != '\0') {
      style |= ES_PASSWORD;
    }
    return style;
  };
  constexpr DWORD kComboStyle = WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;

  AddChild(form_.Label4, Kind::Label, "STATIC", WS_GROUP | SS_LEFT, 0, form_.Label4.Caption());
  AddChild(form_.Label1, Kind::Label, "STATIC", WS_GROUP | SS_LEFT, 0, form_.Label1.Caption());
  AddChild(form_.Label5, Kind::Label, "STATIC", WS_GROUP | SS_LEFT, 0, form_.Label5.Caption());
  AddChild(form_.Edit1, Kind::Edit, "EDIT", editStyle(form_.Edit1), WS_EX_CLIENTEDGE, "");
  AddChild(form_.SpeedButton1, Kind::SpeedButton, "BUTTON", WS_GROUP | BS_PUSHBUTTON, 0,
           form_.SpeedButton1.Caption());
  AddChild(form_.ComboBox1, Kind::ComboBox, "COMBOBOX", kComboStyle, 0, "");
  AddChild(form_.ComboBox2, Kind::ComboBox, "COMBOBOX", kComboStyle, 0, "");
  AddChild(form_.RadioButton1, Kind::RadioButton, "BUTTON",
           WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, form_.RadioButton1.Caption());
  AddChild(form_.RadioButton2, Kind::RadioButton, "BUTTON", BS_AUTORADIOBUTTON, 0,
           form_.RadioButton2.Caption());
  AddChild(form_.RadioButton3, Kind::RadioButton, "BUTTON", BS_AUTORADIOBUTTON, 0,
           form_.RadioButton3.Caption());
  AddChild(form_.Label2, Kind::Label, "STATIC", WS_GROUP | SS_LEFT, 0, form_.Label2.Caption());
  AddChild(form_.Edit2, Kind::Edit, "EDIT", editStyle(form_.Edit2), WS_EX_CLIENTEDGE, "");
  AddChild(form_.Button2, Kind::Button, "BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0,
           form_.Button2.Caption());
  AddChild(form_.Button4, Kind::Button, "BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0,
           form_.Button4.Caption());
  AddChild(form_.Button1, Kind::Button, "BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0,
           form_.Button1.Caption());
  AddChild(form_.Memo1, Kind::Memo, "EDIT",
           WS_TABSTOP | WS_GROUP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
               ES_AUTOHSCROLL | ES_WANTRETURN | ES_READONLY,
           WS_EX_CLIENTEDGE, "");

  for (Child& child : children_) {
    if (child.kind == Kind::Edit) {
      const auto& edit = static_cast<const platform::TEdit&>(*child.control);
      if (edit.PasswordChar() != '\0') {
        SendMessageA(child.window, EM_SETPASSWORDCHAR,
                     static_cast<WPARAM>(static_cast<unsigned char>(edit.PasswordChar())), 0);
      }
    } else if (child.kind == Kind::Memo) {
      SendMessageA(child.window, EM_SETLIMITTEXT, 0, 0);
    }
  }

  AddTooltip(*Find(form_.SpeedButton1), form_.SpeedButton1.Hint());
}

MainWindow::Child* MainWindow::Find(const TControl& control) {
  for (Child& child : children_) {
    if (child.control == &control) {
      return &child;
    }
  }
  return nullptr;
}

MainWindow::Child* MainWindow::FindById(int id) {
  for (Child& child : children_) {
    if (child.id == id) {
      return &child;
    }
  }
  return nullptr;
}

HWND MainWindow::ChildWindow(const TControl& control) const {
  for (const Child& child : children_) {
    if (child.control == &control) {
      return child.window;
    }
  }
  return nullptr;
}

}  // namespace platform::win32
