// What the utility writes, into its window and the spool file: the SPOOL
// command, the instance's events as each utility words them, and a refused
// statement's error lines.
#include "host_path.h"
#include "utility.h"

namespace standin {

namespace {

// The SGA as the instance reports it at startup, per release.
struct Sga {
  long long fixed;
  long long variable;
  long long buffers;
  long long redo;
};

Sga SgaOf(const InstanceState& state) {
  switch (state.Generation()) {
    case 92:
      return {453492, 109051904, 25165824, 667648};
    case 81:
      return {75804, 23748608, 16384000, 77824};
    default:
      return {46136, 11090992, 409600, 524288};
  }
}

std::string SgaLine(Flavor flavor, const char* label, long long bytes) {
  std::string number = std::to_string(bytes);
  std::string line = label;
  size_t width = IsSqlPlus(flavor) ? 35 : 57;
  line.append(width - number.size() > line.size() ? width - number.size() - line.size() : 1, ' ');
  return line + number + " bytes";
}

}  // namespace

void Utility::Print(const std::string& line) {
  console_ << line << "\n";
  console_.flush();
  if (spool_.is_open()) {
    // The spool file of a Windows utility: CR LF line ends, written at once.
    spool_ << line << "\r\n";
    spool_.flush();
  }
}

void Utility::CloseSpool() {
  if (spool_.is_open()) {
    spool_.close();
  }
}

void Utility::PrintEvents(const Outcome& outcome) {
  for (const OutcomeItem& item : outcome.items) {
    if (item.isError) {
      Print(item.text);
      continue;
    }
    switch (item.event) {
      case Event::InstanceStarted: {
        Print("ORACLE instance started.");
        if (IsSqlPlus(flavor_)) {
          Print("");
        }
        InstanceState state;
        std::string problem;
        ReadState(ticket_.oracleHome, ticket_.sid, state, problem);
        Sga sga = SgaOf(state);
        Print(SgaLine(flavor_, "Total System Global Area",
                      sga.fixed + sga.variable + sga.buffers + sga.redo));
        Print(SgaLine(flavor_, "Fixed Size", sga.fixed));
        Print(SgaLine(flavor_, "Variable Size", sga.variable));
        Print(SgaLine(flavor_, "Database Buffers", sga.buffers));
        Print(SgaLine(flavor_, "Redo Buffers", sga.redo));
        break;
      }
      case Event::DatabaseMounted:
        Print("Database mounted.");
        break;
      case Event::DatabaseOpened:
        Print("Database opened.");
        break;
      case Event::DatabaseClosed:
        Print("Database closed.");
        break;
      case Event::DatabaseDismounted:
        Print("Database dismounted.");
        break;
      case Event::InstanceShutDown:
        Print("ORACLE instance shut down.");
        break;
    }
  }
}

void Utility::PrintStatementError(const std::string& statement,
                                  const std::vector<std::string>& errors) {
  if (IsSqlPlus(flavor_)) {
    std::string first = statement.substr(0, statement.find('\n'));
    Print(first);
    Print("*");
    Print("ERROR at line 1:");
  }
  for (const std::string& error : errors) {
    Print(error);
  }
  if (IsSqlPlus(flavor_)) {
    Print("");
  }
}

void Utility::Spool(const std::string& argument) {
  std::string name = Trim(argument);
  if (EqualNoCase(name, "off") || EqualNoCase(name, "out")) {
    if (!spool_.is_open()) {
      // Said in the window only: nothing is spooling.
      console_ << (IsSqlPlus(flavor_) ? "not spooling currently" : "") << "\n";
      return;
    }
    CloseSpool();
    return;
  }
  CloseSpool();
  std::string file = name;
  size_t slash = file.find_last_of("\\/:");
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  if (IsSqlPlus(flavor_) && base.find('.') == std::string::npos) {
    file += ".lst";
  }
  spool_.open(HostPath(file), std::ios::binary | std::ios::trunc);
  if (!spool_.is_open()) {
    Print(IsSqlPlus(flavor_) ? "SP2-0606: Cannot create SPOOL file \"" + file + "\""
                             : "MGR-00033: unable to open spool file " + file);
  }
}

}  // namespace standin
