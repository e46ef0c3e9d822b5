// Test helper for the GUI tests: finds a control of keldprep.exe's main window
// (another process on the same wineserver) and tells where it lies on the
// screen or what it shows, so that a script can click it with the real mouse
// and read the window back. It never sends input itself.
//
// Usage: window_probe.exe rect CONTROL   prints "X Y WIDTH HEIGHT" (screen)
//        window_probe.exe text CONTROL   prints the control's text
//        window_probe.exe enabled CONTROL  exit 0 when enabled, 1 when not
//        window_probe.exe idle           waits until the window serves messages
//        window_probe.exe focused CONTROL  exit 0 when it has the keyboard focus, 1 when not
//        window_probe.exe repaints CONTROL marks the control for painting and waits
//                                        until the window has painted it: exit 0 when
//                                        it did within a minute, 1 when not
// CONTROL: button:CAPTION, password (the edit showing "*"), directory (the
// read-only one-line edit), journal (the multi-line view).
// Exit 2 when the window or the control is not there.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kTitlePrefix[] = "DATABASE preparing to cold backup";

std::string WindowText(HWND window) {
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const LRESULT copied =
      SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name - 1);
  return name;
}

BOOL CALLBACK FindMainWindow(HWND window, LPARAM found) {
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title - 1);
  if (IsWindowVisible(window) && std::strncmp(title, kTitlePrefix, sizeof kTitlePrefix - 1) == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

struct Search {
  std::string control;
  HWND found = nullptr;
};

bool Matches(HWND child, const std::string& control) {
  const std::string className = ClassOf(child);
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if (control.rfind("button:", 0) == 0) {
    return _stricmp(className.c_str(), "Button") == 0 && WindowText(child) == control.substr(7);
  }
  if (_stricmp(className.c_str(), "Edit") != 0) {
    return false;
  }
  if (control == "password") {
    return (style & ES_PASSWORD) != 0;
  }
  if (control == "directory") {
    return (style & ES_READONLY) != 0 && (style & ES_MULTILINE) == 0;
  }
  if (control == "journal") {
    return (style & ES_MULTILINE) != 0;
  }
  return false;
}

BOOL CALLBACK FindControl(HWND child, LPARAM search) {
  auto& wanted = *reinterpret_cast<Search*>(search);
  if (Matches(child, wanted.control)) {
    wanted.found = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_probe rect|text|enabled|focused|repaints CONTROL | idle\n");
    return 2;
  }
  const std::string command = argv[1];
  HWND main = nullptr;
  EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&main));
  if (main == nullptr) {
    std::fprintf(stderr, "the main window is not there\n");
    return 2;
  }
  if (command == "idle") {
    // Answered only once the window's thread is back in its message loop
    // (or pumping inside a wait); generous, the product's waits are long.
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &ignored) != 0 ? 0 : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "%s needs a control\n", command.c_str());
    return 2;
  }
  Search search;
  search.control = argv[2];
  EnumChildWindows(main, FindControl, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) {
    std::fprintf(stderr, "no control %s in the main window\n", argv[2]);
    return 2;
  }
  if (command == "rect") {
    RECT rect{};
    GetWindowRect(search.found, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    return 0;
  }
  if (command == "text") {
    const std::string text = WindowText(search.found);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (command == "enabled") {
    return IsWindowEnabled(search.found) ? 0 : 1;
  }
  if (command == "focused") {
    // The focus of the window's own thread, seen from outside it.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) {
      std::fprintf(stderr, "the window's thread tells no focus\n");
      return 2;
    }
    return info.hwndFocus == search.found ? 0 : 1;
  }
  if (command == "repaints") {
    // Only the window's own thread paints, and only while it serves its
    // messages: the region marked here stays until it has painted it.
    if (!InvalidateRect(search.found, nullptr, TRUE)) {
      std::fprintf(stderr, "the control cannot be marked for painting\n");
      return 2;
    }
    for (int tries = 0; tries < 600; ++tries) {
      if (!GetUpdateRect(search.found, nullptr, FALSE)) {
        return 0;
      }
      Sleep(100);
    }
    return 1;
  }
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}
