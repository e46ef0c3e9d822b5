// Win32 backend: the main window, its native controls kept in step with the objects of TMF.
#include "platform/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/main_form.h"
#include "platform/application.h"

namespace platform::win32 {
namespace {

constexpr char kWindowClass[] = "KELDPREP.TMF";

// Outer size of the window when it opens.
constexpr int kDefaultWidth = 760;
constexpr int kDefaultHeight = 540;

// Layout, in pixels of the client area.
constexpr int kMargin = 8;
constexpr int kRowGap = 6;
constexpr int kColumnGap = 8;
constexpr int kBandGap = 16;  // between the settings and the buttons
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kSpeedButtonWidth = 23;
constexpr int kMinimumEditWidth = 200;
constexpr int kMinimumMemoHeight = 80;
constexpr int kComboDropHeight = 200;

// Control identifiers: the first, then one more for each control.
constexpr int kFirstControlId = 100;

HWND g_mainWindow = nullptr;

// Sets a flag for as long as it lives.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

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

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string JoinLinesForEdit(const std::vector<std::string>& lines, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (i > first) {
      text += "\r\n";
    }
    const std::string& line = lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\n' && (k == 0 || line[k - 1] != '\r')) {
        text += '\r';
      }
      text += line[k];
    }
  }
  return text;
}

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

void MainWindow::MeasureText() {
  HDC dc = GetDC(window_);
  HGDIOBJ previous = SelectObject(dc, font_);
  auto width = [dc](const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  textHeight_ = static_cast<int>(metrics.tmHeight);

  // Label2 may take the longer 8.0.4 caption after the window is made.
  labelColumnWidth_ = std::max({width(form_.Label5.Caption()), width(form_.Label2.Caption()),
                                width(kInternalPasswordCaption)}) +
                      4;
  headingWidth_ = width(form_.Label4.Caption()) + 4;
  buttonColumnWidth_ = std::max({width(form_.Button2.Caption()), width(form_.Button4.Caption()),
                                 width(form_.Button1.Caption()), 76}) +
                       24;
  radioWidths_.clear();
  for (const platform::TRadioButton* radio :
       {&form_.RadioButton1, &form_.RadioButton2, &form_.RadioButton3}) {
    // The check circle, its gap and the text.
    radioWidths_.push_back(GetSystemMetrics(SM_CXMENUCHECK) + 8 + width(radio->Caption()));
  }

  SelectObject(dc, previous);
  ReleaseDC(window_, dc);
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

SIZE MainWindow::MinimumClientSize() const {
  const int fieldX = kMargin + labelColumnWidth_ + kColumnGap;
  int radiosWidth = 0;
  for (int width : radioWidths_) {
    radiosWidth += width + kBandGap;
  }
  const int settingsWidth = std::max(kMinimumEditWidth + 4 + kSpeedButtonWidth, radiosWidth);
  const int editHeight = textHeight_ + 8;
  const int bandHeight = kMargin + textHeight_ + 2 + kRowGap + 3 * (editHeight + kRowGap) +
                         editHeight + kRowGap + kMargin;
  return {fieldX + settingsWidth + kBandGap + buttonColumnWidth_ + kMargin,
          bandHeight + kMinimumMemoHeight + kMargin};
}

void MainWindow::Layout(int clientWidth, int clientHeight) {
  if (children_.empty()) {
    return;
  }
  auto place = [this](const TControl& control, int x, int y, int width, int height) {
    MoveWindow(ChildWindow(control), x, y, std::max(width, 0), std::max(height, 0), TRUE);
  };
  const int editHeight = std::max(textHeight_ + 8, 21);
  const int labelHeight = textHeight_ + 2;
  const int labelOffset = (editHeight - labelHeight) / 2;

  // Buttons: right-aligned, top to bottom.
  const int buttonX = clientWidth - kMargin - buttonColumnWidth_;
  int buttonY = kMargin;
  for (const platform::TButton* button : {&form_.Button2, &form_.Button4, &form_.Button1}) {
    place(*button, buttonX, buttonY, buttonColumnWidth_, kButtonHeight);
    buttonY += kButtonHeight + kButtonGap;
  }
  const int buttonsBottom = buttonY - kButtonGap;

  // Settings: captions in the left column, fields in the right one.
  const int fieldX = kMargin + labelColumnWidth_ + kColumnGap;
  const int settingsRight = std::max(buttonX - kBandGap, fieldX + kMinimumEditWidth);
  const int fieldWidth = settingsRight - fieldX;

  int y = kMargin;
  place(form_.Label4, kMargin, y, headingWidth_, labelHeight);
  place(form_.Label1, fieldX, y, fieldWidth, labelHeight);
  y += labelHeight + kRowGap;

  place(form_.Label5, kMargin, y + labelOffset, labelColumnWidth_, labelHeight);
  place(form_.Edit1, fieldX, y, fieldWidth - kSpeedButtonWidth - 4, editHeight);
  place(form_.SpeedButton1, settingsRight - kSpeedButtonWidth, y, kSpeedButtonWidth, editHeight);
  y += editHeight + kRowGap;

  // The first combo box as wide as the password field, the second takes the rest.
  const int shortWidth = std::min(std::max(fieldWidth * 2 / 5, 100), fieldWidth);
  place(form_.ComboBox1, fieldX, y, shortWidth, kComboDropHeight);
  place(form_.ComboBox2, fieldX + shortWidth + kColumnGap, y, fieldWidth - shortWidth - kColumnGap,
        kComboDropHeight);
  RECT comboRect{};
  GetWindowRect(ChildWindow(form_.ComboBox1), &comboRect);
  y += std::max(static_cast<int>(comboRect.bottom - comboRect.top), editHeight) + kRowGap;

  int radioX = fieldX;
  const platform::TRadioButton* radios[] = {&form_.RadioButton1, &form_.RadioButton2,
                                            &form_.RadioButton3};
  for (std::size_t i = 0; i < radioWidths_.size() && i < 3; ++i) {
    place(*radios[i], radioX, y + (editHeight - labelHeight - 4) / 2, radioWidths_[i],
          labelHeight + 4);
    radioX += radioWidths_[i] + kBandGap;
  }
  y += editHeight + kRowGap;

  place(form_.Label2, kMargin, y + labelOffset, labelColumnWidth_, labelHeight);
  place(form_.Edit2, fieldX, y, shortWidth, editHeight);
  y += editHeight;

  // The journal view fills the rest.
  const int memoTop = std::max(y, buttonsBottom) + kRowGap + kMargin;
  place(form_.Memo1, kMargin, memoTop, clientWidth - 2 * kMargin, clientHeight - memoTop - kMargin);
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
