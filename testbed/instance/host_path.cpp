#include "host_path.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace standin {

namespace {

std::string& RootOverride() {
  static std::string root;
  return root;
}

#ifndef _WIN32
// One path component, found in dir whatever its case.
fs::path FindNoCase(const fs::path& dir, const std::string& name) {
  fs::path exact = dir / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) {
    return exact;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (EqualNoCase(entry.path().filename().string(), name)) {
      return entry.path();
    }
  }
  return exact;
}
#endif

}  // namespace

void SetDriveRoot(const std::string& root) {
  RootOverride() = root;
}

std::string DriveRoot() {
  if (!RootOverride().empty()) {
    return RootOverride();
  }
  const char* env = std::getenv("STANDIN_DRIVE_ROOT");
  return env ? env : "";
}

std::string HostPath(const std::string& windowsPath) {
#ifdef _WIN32
  return windowsPath;
#else
  std::string path = windowsPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  fs::path current;
  std::string rest;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    current = fs::path(DriveRoot()) / std::string(1, static_cast<char>(std::tolower(path[0])));
    rest = path.substr(2);
  } else if (!path.empty() && path[0] == '/') {
    current = "/";
    rest = path.substr(1);
  } else {
    current = fs::current_path();
    rest = path;
  }
  std::stringstream parts(rest);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      current = current.parent_path();
      continue;
    }
    current = FindNoCase(current, part);
  }
  return current.string();
#endif
}

std::string WindowsDirectory(const std::string& windowsPath) {
  size_t slash = windowsPath.find_last_of("\\/");
  if (slash == std::string::npos) {
    return "";
  }
  return windowsPath.substr(0, slash);
}

bool FileExists(const std::string& windowsPath) {
  std::error_code ec;
  return fs::is_regular_file(HostPath(windowsPath), ec);
}

bool DirectoryExists(const std::string& windowsPath) {
  std::error_code ec;
  return fs::is_directory(HostPath(windowsPath), ec);
}

bool ReadWhole(const std::string& windowsPath, std::string& content) {
  std::ifstream in(HostPath(windowsPath), std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  content = all.str();
  return true;
}

bool ReadLines(const std::string& windowsPath, std::vector<std::string>& lines) {
  std::string content;
  if (!ReadWhole(windowsPath, content)) {
    return false;
  }
  lines.clear();
  std::stringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return true;
}

bool WriteWhole(const std::string& windowsPath, const std::string& content) {
  std::ofstream out(HostPath(windowsPath), std::ios::binary | std::ios::trunc);
  if (!out) {
    return false;
  }
  out << content;
  out.close();
  return static_cast<bool>(out);
}

bool WriteLines(const std::string& windowsPath, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content += line + "\r\n";
  }
  return WriteWhole(windowsPath, content);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return Upper(a) == Upper(b);
}

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) {
    return "";
  }
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

void SleepMilliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace standin
