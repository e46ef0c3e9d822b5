// Sets a flag for as long as it lives: the main window's files mark with it
// what is under way (an object pushed to the window, a handler running).
#pragma once

namespace platform::win32 {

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

}  // namespace platform::win32
