#include "console/password_source.h"

#include "console/password_text.h"
#include "platform/console_input.h"
#include "platform/file_queries.h"
#include "platform/text_encoding.h"

namespace {

// Long enough for any password in any form; a longer first line is refused.
constexpr std::size_t kLongestLine = 4096;

// The password of the first line, in the system's code page.
bool TakePassword(const std::string& bytes, const std::string& where, std::string& password,
                  std::string& problem) {
  const PasswordText text = DecodePasswordLine(bytes);
  if (!text.problem.empty()) {
    problem = "the first line of " + where + " " + text.problem;
    return false;
  }
  if (!text.unicode) {
    password = text.ansi;
    return true;
  }
  if (!platform::WideToAnsi(text.wide, password)) {
    problem =
        "the password in " + where + " has characters that the system's ANSI code page cannot hold";
    return false;
  }
  return true;
}

bool TooLong(const std::string& bytes) {
  return FirstLineLength(bytes) == std::string::npos && bytes.size() > kLongestLine;
}

bool FromFile(const std::string& path, std::string& password, std::string& problem) {
  const std::string where = "the password file " + path;
  std::string bytes;
  if (!platform::ReadFileBytes(path, kLongestLine + 1, bytes)) {
    problem = "cannot read the password file " + path;
    return false;
  }
  if (TooLong(bytes)) {
    problem = "the first line of " + where + " is too long";
    return false;
  }
  return TakePassword(bytes, where, password, problem);
}

// Bytes up to the first line's end (a UTF-16 line ends in a zero byte or a
// line feed byte), never more: what follows is not the program's to take.
bool FromStandardInput(console::TextIn& in, std::string& password, std::string& problem) {
  std::string bytes;
  char byte = 0;
  while (bytes.size() <= kLongestLine && in.ReadByte(byte)) {
    bytes += byte;
    if ((byte == '\n' || byte == '\0') && FirstLineLength(bytes) != std::string::npos) {
      break;
    }
  }
  if (TooLong(bytes)) {
    problem = "the first line of standard input is too long";
    return false;
  }
  if (!TakePassword(bytes, "standard input", password, problem)) {
    if (problem == "the first line of standard input is empty") {
      problem =
          "no password on standard input (give --password-file FILE, or the password as "
          "the first line of standard input)";
    }
    return false;
  }
  return true;
}

}  // namespace

bool ReadPassword(const ConsoleArguments& arguments, console::TextIn& in, std::string& password,
                  std::string& problem) {
  password.clear();
  if (arguments.passwordFileGiven) {
    return FromFile(arguments.passwordFile, password, problem);
  }
  if (platform::StandardInputIsConsole()) {
    if (!platform::ReadLineWithoutEcho("Password of user SYS (INTERNAL for Oracle 8.0.4): ",
                                       password) ||
        password.empty()) {
      problem = "no password was typed";
      return false;
    }
    return true;
  }
  return FromStandardInput(in, password, problem);
}
