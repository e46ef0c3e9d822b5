#include "session/data_module.h"

#include "app/main_form.h"
#include "journal/journal.h"
#include "platform/application.h"

TDM* DM = nullptr;

TDM::TDM() {
  DB.ConnectMode = platform::cmSysDBA;
}

namespace {

// The session's connection attempt; false when the server refused it.
bool TryOpen(platform::TOraSession& db) {
  try {
    db.Open();
    return true;
  } catch (const platform::EDatabaseError&) {
    return false;
  }
}

void ReportConnected(const platform::TOraSession& db, const std::string& line) {
  if (db.Connected()) {
    WriteJournal(line, kJournalPlain);
    // The journal shows the line at once, though the procedure goes on.
    platform::RepaintMainWindow();
  }
}

}  // namespace

int ConnectDatabase() {
  platform::TOraSession& db = DM->DB;
  db.Close();
  db.ClientLibrary = platform::OracleClientLibraryPath(OracleHome);
  db.Server = ConnectString;
  // SYS for every release: "internal" only names the user in the refusal line.
  db.Username = "SYS";
  db.Password = MF->Edit2.Text();
  db.ConnectMode = platform::cmSysDBA;
  try {
    if (TryOpen(db)) {
      ReportConnected(db, "Connected!");
      return kDatabaseConnected;
    }
    db.ConnectMode = platform::cmNormal;
    if (TryOpen(db)) {
      ReportConnected(db, "Connected to Oracle 8.");
      return kDatabaseConnected;
    }
  } catch (const platform::EClientLibraryError& error) {
    WriteJournal(error.what(), kJournalError);
    return kDatabaseClientUnusable;
  }
  WriteJournal("Logon denied! Verify user " + ConnectUser +
                   " password and try again! Connect string is " + ConnectString,
               kJournalError);
  return kDatabaseLogonDenied;
}

void RunQuery(const std::string& statement) {
  platform::TOraQuery& query = DM->Query;
  if (query.Active()) {
    query.Close();
  }
  query.SQL.clear();
  query.SQL.push_back(statement);
  query.Open();
}

int ReconnectDatabase(const std::string& notConnectedText, const std::string& errorPrefix, int kind,
                      bool withMessage) {
  platform::TOraSession& db = DM->DB;
  db.Close();
  try {
    db.Open();
  } catch (const platform::EDatabaseError& error) {
    WriteJournal(withMessage ? errorPrefix + error.what() : errorPrefix, kind);
    return -1;
  } catch (const platform::EClientLibraryError& error) {
    WriteJournal(withMessage ? errorPrefix + error.what() : errorPrefix, kind);
    return -1;
  }
  if (!db.Connected()) {
    WriteJournal(notConnectedText, kind);
    return -2;
  }
  return 0;
}
