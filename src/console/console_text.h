// The console program's standard streams: through the C library for the real
// console, in memory for tests. No iostreams: their locale machinery would
// tie the program to C runtime functions that Windows 2000 lacks.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace console {

class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void Flush() {}
};

class TextIn {
 public:
  virtual ~TextIn() = default;
  // The next byte as it arrived; false at the end of the input.
  virtual bool ReadByte(char& byte) = 0;
};

class FileOut : public TextOut {
 public:
  explicit FileOut(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  std::FILE* file_;
};

class FileIn : public TextIn {
 public:
  explicit FileIn(std::FILE* file) : file_(file) {}
  bool ReadByte(char& byte) override;

 private:
  std::FILE* file_;
};

// For tests: what was written, and input given as text.
class StringOut : public TextOut {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

class StringIn : public TextIn {
 public:
  explicit StringIn(std::string text) : text_(std::move(text)) {}
  bool ReadByte(char& byte) override;
  // How much of the text has been read.
  std::size_t Taken() const { return at_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace console
