// A GUI program that takes a lock through the posix-thread runtime: its
// imports include GetTickCount64, which Windows 2000 lacks, so the import
// check must refuse it.
#include <windows.h>

#include <mutex>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  static std::mutex guard;
  const std::lock_guard<std::mutex> lock(guard);
  return 0;
}
