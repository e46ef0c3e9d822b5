// Timed figures of the program's own work, each as a ratio to a plain
// operation on the same data measured in the same run:
// - tnsnames.ora of 10,000 aliases read and matched at start-up, against
//   reading the same file line by line; and the time for 1,000, 10,000 and
//   100,000 aliases;
// - a parameter-file edit (comment out one key, add one line) of a
//   100,000-line file, against a plain copy of it;
// - the CPU time the program spends while a utility runs for 10 seconds,
//   against that wall time.
// Each time is the best of several runs. Prints figures; asserts nothing.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/main_form.h"
#include "app/run_state.h"
#include "discovery/tnsnames_reader.h"
#include "paramfile/parameter_file.h"
#include "platform/child_process.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_view.h"

namespace {

namespace fs = std::filesystem;

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of runs, with prepare() before each outside the timing.
double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    prepare();
    best = std::min(best, Seconds(work));
  }
  return best;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// The 8i layout, every alias on this computer; the last is ORCL, the
// instance start-up preselects.
std::string TnsNames(int aliases) {
  std::string text;
  for (int i = 1; i <= aliases; ++i) {
    const std::string sid = i == aliases ? "ORCL" : "DB" + std::to_string(i);
    text += sid + ".WORLD =\r\n";
    text += "  (DESCRIPTION =\r\n";
    text += "    (ADDRESS_LIST =\r\n";
    text += "      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\r\n";
    text += "    )\r\n";
    text += "    (CONNECT_DATA =\r\n";
    text += "      (SERVICE_NAME = " + sid + ")\r\n";
    text += "    )\r\n";
    text += "  )\r\n";
  }
  return text;
}

void ReadLineByLine(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    ++lines;
  }
  if (lines == 0) {
    std::abort();
  }
}

// The start-up read of a file of that many aliases, the best of runs. With
// lineByLine, the plain line-by-line read of the same file is timed too, each
// of its runs right after one of the reader's, so that a slow spell of a
// shared machine weighs on both figures alike.
double StartUpRead(const fs::path& file, int aliases, double* lineByLine) {
  WriteFile(file, TnsNames(aliases));
  const int runs = aliases >= 100000 ? 3 : 15;
  double reader = 1e9;
  double plain = 1e9;
  for (int i = 0; i < runs; ++i) {
    TMF form;
    MF = &form;
    MF->ComboBox1.SetText("ORCL");
    reader =
        std::min(reader, Seconds([&] {
                   if (ReadTnsNames() != 0 || !MatchConnectString() || ConnectString != "ORCL") {
                     std::fprintf(stderr, "the start-up read failed\n");
                     std::exit(1);
                   }
                 }));
    MF = nullptr;
    if (lineByLine != nullptr) {
      plain = std::min(plain, Seconds([&] { ReadLineByLine(file); }));
    }
  }
  if (lineByLine != nullptr) {
    *lineByLine = plain;
  }
  return reader;
}

void TnsNamesFigures(const fs::path& root) {
  platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", "C:\\ORACLE\\ORA92");
  HostAddress = "10.0.0.5";
  ComputerName = "MYHOST";
  const fs::path file = root / "c/ORACLE/ORA92/NETWORK/ADMIN/tnsnames.ora";

  double lineByLine = 0;
  const double reader = StartUpRead(file, 10000, &lineByLine);
  std::printf(
      "tnsnames.ora, 10,000 aliases: read and matched %.2f ms, line by line %.2f ms, "
      "ratio %.2f (goal at most 3)\n",
      reader * 1e3, lineByLine * 1e3, reader / lineByLine);
  double previous = 0;
  for (int aliases : {1000, 10000, 100000}) {
    const double time = StartUpRead(file, aliases, nullptr);
    std::printf("tnsnames.ora, %d aliases: %.2f ms", aliases, time * 1e3);
    if (previous > 0) {
      std::printf(", %.1f times the tenth (linear: 10)", time / previous);
    }
    std::printf("\n");
    previous = time;
  }
}

std::string ParameterFile(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    if (i == lines / 2) {
      text += "control_files = (\"C:\\ORACLE\\ORADATA\\ORCL\\CONTROL01.CTL\")\r\n";
    } else if (i == lines / 2 + 1) {
      text += "# log_archive_start = true\r\n";
    } else {
      text +=
          "parameter_" + std::to_string(i) + " = value of parameter " + std::to_string(i) + "\r\n";
    }
  }
  return text;
}

// What the edit is measured against: the file's bytes into another file, put
// on the disk itself as the edit puts its file.
void PlainCopy(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::FILE* out = std::fopen(to.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fflush(out);
  fsync(fileno(out));
  std::fclose(out);
}

void ParameterFileFigures() {
  TMF form;
  MF = &form;
  const std::string content = ParameterFile(100000);
  const double copy = Best(
      7, [&] { WriteFile("init.ora", content); }, [] { PlainCopy("init.ora", "copy.ora"); });
  const double comment = Best(
      7, [&] { WriteFile("init.ora", content); },
      [] {
        if (CommentOutParameter("init.ora",
                                "control_files = (\"C:\\ORACLE\\ORADATA\\ORCL\\"
                                "CONTROL01.CTL\")") != 0) {
          std::exit(1);
        }
      });
  const double add = Best(
      7, [&] { WriteFile("init.ora", content); },
      [] {
        if (AddParameterLine("init.ora", "# log_archive_start = true",
                             "log_archive_start = true\n") != 0) {
          std::exit(1);
        }
      });
  std::printf(
      "parameter file, 100,000 lines: plain copy %.2f ms; comment out one key %.2f ms, "
      "ratio %.2f; add one line %.2f ms, ratio %.2f (goal at most 3)\n",
      copy * 1e3, comment * 1e3, comment / copy, add * 1e3, add / copy);
  MF = nullptr;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WaitFigures() {
  platform::StartedProcess started;
  const double cpuBefore = CpuSeconds();
  double wall = 0;
  bool ended = false;
  wall = Seconds([&] {
    if (!platform::StartProcess("/bin/sleep", "sleep 10", started)) {
      std::fprintf(stderr, "cannot start the utility\n");
      std::exit(1);
    }
    ended = platform::WaitForProcess(started.process, 600000);
  });
  const double cpu = CpuSeconds() - cpuBefore;
  platform::CloseProcessHandle(started.process);
  platform::CloseProcessHandle(started.thread);
  std::printf(
      "a utility running %.1f s: the program's CPU time %.2f ms, %.3f%% of the wall "
      "time (goal under 1%%)%s\n",
      wall, cpu * 1e3, 100 * cpu / wall, ended ? "" : " - the wait did not end");
}

}  // namespace

int main(int argc, char** argv) {
  const bool skipWait = argc > 1 && std::string(argv[1]) == "--no-wait";
  char pattern[] = "/tmp/keldprep-bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    return 1;
  }
  const fs::path root = pattern;
  fs::current_path(root);
  setenv("KELDPREP_DRIVE_ROOT", root.c_str(), 1);
  platform::fake::SetLocalTime({2003, 3, 31, 9, 5, 7});

  TnsNamesFigures(root);
  ParameterFileFigures();
  if (!skipWait) {
    WaitFigures();
  }
  fs::current_path("/");
  fs::remove_all(root);
  return 0;
}
