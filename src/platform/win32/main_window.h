// Win32 backend: the main window, its native controls kept in step with the objects of TMF.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/controls.h"

class TMF;

namespace platform::win32 {

// The application's title: caption of its information and exception boxes.
inline constexpr char kApplicationTitle[] = "KELDPREP";

// The main window while it exists; null before it is created and after it is
// destroyed. Owner of the modal boxes.
HWND MainWindowHandle();

class MainWindow : public ControlObserver {
 public:
  // Posted on the first activation: runs the form's start-up.
  static constexpr UINT kFirstActivationMessage = WM_APP + 1;

  explicit MainWindow(TMF& form);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and its controls, binds every control object and shows
  // the objects' state. Throws std::runtime_error when the window cannot be
  // made.
  void Create(HINSTANCE instance);

  // Shows the window centred on the desktop and puts the focus on a control.
  void Show(int showCommand);

  HWND Handle() const { return window_; }

  // The native control that shows the object; null when none does.
  HWND ChildWindow(const TControl& control) const;

  void ControlChanged(TControl& control, ControlProperty property) override;

 private:
  enum class Kind { Label, Button, SpeedButton, Edit, ComboBox, RadioButton, Memo };

  struct Child {
    TControl* control;
    Kind kind;
    int id;
    HWND window;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateChildren();
  void AddChild(TControl& control, Kind kind, const char* className, DWORD style,
                DWORD extendedStyle, const std::string& text);
  void AddTooltip(const Child& child, const std::string& text);
  void MeasureText();
  void Layout(int clientWidth, int clientHeight);
  SIZE MinimumClientSize() const;

  Child* Find(const TControl& control);
  Child* FindById(int id);

  // Object to window.
  void PushAll();
  void Push(Child& child, ControlProperty property);
  void PushComboBox(Child& child, bool items);
  void PushMemoLines(Child& child);
  void AppendMemoLines(Child& child);

  // Window to object.
  void OnCommand(int id, int code, HWND source);

  TMF& form_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<Child> children_;
  std::size_t memoLinesShown_ = 0;
  HWND lastFocus_ = nullptr;
  bool activated_ = false;
  // Set while an event handler of the form runs.
  bool handlerRunning_ = false;

  // Set while the window is being brought in step with an object: the
  // notifications this causes are not the operator's.
  bool pushing_ = false;
  // Set while an object takes the operator's change: its echo is not shown
  // again.
  bool writingBack_ = false;

  // Measured from the font.
  int textHeight_ = 13;
  int labelColumnWidth_ = 100;
  int buttonColumnWidth_ = 150;
  std::vector<int> radioWidths_;
  int headingWidth_ = 60;
};

// The text of a window, whole.
std::string WindowText(HWND window);

// The lines as an edit control shows them: joined by CR LF, with every lone
// LF inside a line shown as CR LF.
std::string JoinLinesForEdit(const std::vector<std::string>& lines, std::size_t first);

}  // namespace platform::win32
