// Native backend of the process starts, for tests: the program is a native
// executable at the drive path (drive_path.h), started in a process group of
// its own with the command line split as a Windows program's C runtime splits
// it. Batch files have no interpreter here: starting one fails with ENOEXEC,
// so tests of the batch files run under Wine or over the fake backend.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <set>
#include <vector>

#include "platform/child_process.h"
#include "platform/posix/drive_path.h"

extern char** environ;

namespace platform {
namespace {

// The words of a command line by the Windows C runtime's rules: blanks
// separate, double quotes group, and backslashes count only before a quote.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        word.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          word.push_back('"');
        } else {
          quoted = !quoted;
        }
      } else {
        word.append(slashes, '\\');
        --i;
      }
      inWord = true;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) {
        words.push_back(word);
        word.clear();
        inWord = false;
      }
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) {
    words.push_back(word);
  }
  return words;
}

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsBatchFile(const std::string& name) {
  if (name.size() < 4) {
    return false;
  }
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension == ".bat" || extension == ".cmd";
}

// Processes already reaped by a wait that saw them end.
std::set<pid_t>& Ended() {
  static std::set<pid_t> ended;
  return ended;
}

}  // namespace

bool StartProcess(const std::string& applicationName, const std::string& commandLine,
                  StartedProcess& started) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  std::string program = TrimBlanks(applicationName);
  if (program.empty()) {
    if (words.empty()) {
      errno = ENOENT;
      return false;
    }
    program = words.front();
  }
  if (IsBatchFile(program)) {
    errno = ENOEXEC;
    return false;
  }
  const std::string path = posix::HostFilePath(program);
  if (access(path.c_str(), X_OK) != 0) {
    return false;
  }
  if (words.empty()) {
    words.push_back(program);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (std::size_t i = 1; i < words.size(); ++i) {
    argv.push_back(words[i].data());
  }
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    return false;
  }
  started.process = static_cast<std::uintptr_t>(pid);
  started.thread = 0;
  return true;
}

void CloseProcessHandle(std::uintptr_t) {
  // A pid needs no closing; a child that never ended is left to run.
}

bool WaitForProcess(std::uintptr_t process, unsigned long milliseconds) {
  const pid_t pid = static_cast<pid_t>(process);
  if (Ended().count(pid) != 0) {
    return true;
  }
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      Ended().insert(pid);
      return true;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long elapsed =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= static_cast<long long>(milliseconds)) {
      return false;
    }
    const timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace platform
