// The Oracle command-line utilities of each release's Windows installation:
// sqlplusw.exe (SQL*Plus 8.1 and later, 8.1.x and 9.x homes; logs on from its
// command line), plus80w.exe (SQL*Plus 8.0), svrmgr30.exe (Server Manager 3.0,
// 8.0 homes; logs on from the script's connect line) and svrmgrl.exe (Server
// Manager line mode 8.1). Each runs a script of commands against the simulated
// instance and prints what the real utility prints, into its window (here: the
// console stream) and into the spool file the script names.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "instance.h"
#include "session_access.h"

namespace standin {

// Which program, and so which release's commands and wording: SqlPlus is
// SQL*Plus 8.1 and later, SqlPlus80 SQL*Plus 8.0, ServerManager Server Manager
// 3.0 (8.0), ServerManagerLine Server Manager line mode of 8.1.
enum class Flavor { SqlPlus, SqlPlus80, ServerManager, ServerManagerLine };

inline bool IsSqlPlus(Flavor flavor) {
  return flavor == Flavor::SqlPlus || flavor == Flavor::SqlPlus80;
}

class Utility {
 public:
  Utility(Flavor flavor, std::string oracleHome, std::ostream& console);
  ~Utility();
  Utility(const Utility&) = delete;
  Utility& operator=(const Utility&) = delete;

  // "user/password@alias [as sysdba]", as on the command line or after CONNECT.
  // False when the logon is refused (the reason printed).
  bool Connect(const std::string& logon);
  // Runs the script (a Windows path); false when it cannot be opened.
  bool RunScript(const std::string& path);
  // One command or statement (without its line end).
  void Command(const std::string& text);
  bool Exited() const { return exited_; }
  void CloseSpool();

 private:
  void Print(const std::string& line);
  void PrintEvents(const Outcome& outcome);
  void PrintStatementError(const std::string& statement, const std::vector<std::string>& errors);
  bool NeedSysdba();
  // Runs change on the instance's state under its lock.
  bool Change(const std::function<void(InstanceState&)>& change);
  void Hang(const std::string& knobArgument);
  // Ends the utility as if the operator had closed its window: nothing more
  // is written, its session is gone.
  void Closed();
  void Disconnect();
  // Waits, polling the instance's state, while stillWaiting says so (it may
  // change the state and then returns true in changed). False when the
  // utility ended by the waiting_utility_ends_after knob or lost its
  // instance (ORA-03113) meanwhile.
  bool WaitOnInstance(const std::function<bool(InstanceState&, bool& changed)>& stillWaiting);
  // A normal or transactional shutdown waits for the other sessions, and
  // meanwhile the instance lets no one in.
  bool WaitForShutdown(const std::string& mode);
  // A log switch waits for the archiver until the log sequence moves past
  // sequence.
  bool WaitForSwitch(std::int64_t sequence);

  void Spool(const std::string& argument);
  void Startup(const std::vector<std::string>& words);
  void Shutdown(const std::vector<std::string>& words);
  void ArchiveLogList();
  void Statement(const std::string& statement);

  Flavor flavor_;
  std::string oracleHome_;
  std::ostream& console_;
  std::ofstream spool_;
  bool connected_ = false;
  SessionTicket ticket_;
  bool exited_ = false;
};

// The whole program of either utility: arguments as main gets them (without
// the program name); the Oracle home it belongs to.
int UtilityMain(Flavor flavor, const std::string& oracleHome,
                const std::vector<std::string>& arguments, std::ostream& console);

}  // namespace standin
