#include "scripts/script_runner.h"

#include <memory>

#include "app/main_form.h"
#include "app/run_state.h"
#include "journal/journal.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "procedure/run_report.h"
#include "session/data_module.h"

namespace {

// The utility is given ten minutes; whether it ended by then is not examined.
constexpr unsigned long kUtilityWaitMs = 600000;

// Spool lines are read in pieces of at most this many characters.
constexpr std::size_t kSpoolPieceChars = 1999;

constexpr char kMaskedPassword[] = "********";

std::string Sid() {
  return MF != nullptr ? MF->InstanceSid : std::string();
}

// The copy of an 8.0.4 script that the journal shows: ConnectLine without its
// password. Deleted as soon as it has been shown.
std::string ShownScriptFileName() {
  return "c:\\s" + Sid() + ".jnl";
}

std::string MaskedConnectLine() {
  return "connect " + ConnectUser + "/" + kMaskedPassword + "@" + ConnectString + ";\n";
}

// Writes the lines to a new file; false (and no file left) when any part fails.
bool WriteScript(const std::string& path, const std::vector<std::string>& lines) {
  std::unique_ptr<platform::TextFile> file =
      platform::OpenTextFile(path, platform::TextFileMode::Create);
  if (!file) {
    return false;
  }
  for (const std::string& line : lines) {
    if (!file->Write(line)) {
      file.reset();
      platform::RemoveFile(path);
      return false;
    }
  }
  return true;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') {
      x = static_cast<char>(x - 'a' + 'A');
    }
    if (y >= 'a' && y <= 'z') {
      y = static_cast<char>(y - 'a' + 'A');
    }
    if (x != y) {
      return false;
    }
  }
  return true;
}

// Calls each piece of SpoolFile in turn; nothing when there is none.
template <typename Visit>
void ForEachSpoolPiece(Visit visit) {
  std::unique_ptr<platform::TextFile> spool =
      platform::OpenTextFile(SpoolFileName(), platform::TextFileMode::Read);
  if (!spool) {
    return;
  }
  std::string piece;
  while (spool->ReadPiece(kSpoolPieceChars, piece)) {
    visit(piece);
  }
}

}  // namespace

std::string ScriptFileName() {
  return "c:\\s" + Sid() + ".sql";
}

std::string SpoolFileName() {
  return "svr" + Sid() + ".log";
}

std::string ConnectLine() {
  return "connect " + ConnectUser + "/" + ConnectPassword + "@" + ConnectString + ";\n";
}

std::string CannotCreateText(const std::string& path) {
  return "It's impossible to create file " + path + ".  Processing is not possible!";
}

std::string QuoteLiteralText(const std::string& text) {
  std::string quoted;
  for (char c : text) {
    quoted.push_back(c);
    if (c == '\'') {
      quoted.push_back('\'');
    }
  }
  return quoted;
}

int RunScript(const ScriptRun& run) {
  const std::string script = ScriptFileName();
  // The 8.0.4 utility logs on from the script: the script holds the password.
  const bool holdsPassword = ReleaseKind == kRelease804;

  std::vector<std::string> lines{"spool off;\n"};
  if (holdsPassword) {
    lines.push_back(ConnectLine());
  }
  lines.push_back("spool " + SpoolFileName() + ";\n");
  lines.insert(lines.end(), run.bodyLines.begin(), run.bodyLines.end());
  lines.push_back("exit;\n");
  if (!WriteScript(script, lines)) {
    WriteJournal(run.createFailureText, kJournalError);
    return kScriptNotCreated;
  }

  WriteJournal("---------- Run " + script + " ---------", kJournalPlain);
  if (holdsPassword) {
    std::vector<std::string> shown = lines;
    shown[1] = MaskedConnectLine();
    const std::string copy = ShownScriptFileName();
    if (WriteScript(copy, shown)) {
      AppendFileToJournal(copy);
      platform::RemoveFile(copy);
    } else {
      // The script itself holds the password: it is never copied into the journal.
      WriteJournal("The script " + script +
                       " is not shown: it holds the password, and its copy "
                       "without the password (" +
                       copy + ") cannot be written.",
                   kJournalError);
    }
  } else {
    AppendFileToJournal(script);
  }
  WriteJournal("------------- Results ------------", kJournalPlain);

  if (run.closesSession && DM != nullptr) {
    DM->DB.Close();
  }
  // A spool left by an earlier run must not be read as this run's.
  platform::RemoveFile(SpoolFileName());

  platform::StartedProcess utility;
  if (!platform::StartProcess(ToolCommand, CommandString + ScriptArgument, utility)) {
    WriteJournal("It's impossible to run " + ToolCommand + run.startFailureSuffix, kJournalError);
    if (holdsPassword) {
      platform::RemoveFile(script);
    }
    return kScriptNotStarted;
  }
  if (run.changesServer) {
    NoteServerChanged();
  }
  platform::CloseProcessHandle(utility.thread);
  platform::WaitForProcess(utility.process, kUtilityWaitMs);
  platform::CloseProcessHandle(utility.process);

  if (run.deletion == ScriptDeletion::BeforeResults || holdsPassword) {
    platform::RemoveFile(script);
  }
  if (run.afterWait) {
    run.afterWait();
  }
  AppendFileToJournal(SpoolFileName());
  WriteJournal("------------ End -----------------", kJournalPlain);
  if (run.deletion == ScriptDeletion::AfterEnd) {
    platform::RemoveFile(script);
  }
  if (run.lastStep) {
    run.lastStep();
  }
  return kScriptRan;
}

int CountSpoolLines(const std::string& text) {
  int count = 0;
  ForEachSpoolPiece([&](const std::string& piece) {
    if (EqualIgnoringCase(piece, text)) {
      ++count;
    }
  });
  return count;
}

bool SpoolHasServerError() {
  bool found = false;
  ForEachSpoolPiece([&](const std::string& piece) {
    if (piece.rfind("ORA-", 0) == 0) {
      found = true;
    }
  });
  return found;
}
