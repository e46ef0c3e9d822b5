// The record a run keeps of what it is about to change, so that the server can
// be put back after a run that stopped half way (keldprepc --restore). Pure:
// the text of the record and back; reading and writing the file is
// run_record_file's.
#pragma once

#include <string>
#include <vector>

// A file the run changed, and where its content from before lies (written as
// "path|backup": a Windows path holds no "|").
struct ChangedFile {
  std::string path;
  std::string backup;
};

struct RunRecord {
  std::string started;  // "dd.mm.yyyy hh:mm:ss", local time
  std::string instance;
  std::string connect;
  std::string release;  // the server's release text ("9.2.0.1.0")
  int releaseKind = 0;  // 0 = 8.1.x, 1 = 8.0.4, 2 = 9.x
  std::string oracleHome;
  // The parameter file in force: the text file the instance starts from
  // (8.x: init<SID>.ora or the file its IFILE names), or its server
  // parameter file (9.x).
  std::string parameterFile;
  // Its parameters as they were when the run started (9.x: the text the
  // server writes from its server parameter file); empty until taken.
  bool parametersTaken = false;
  std::string parameters;
  // init<SID>.ora, and its text when the run started (9.x: a switch-over
  // rewrites it).
  std::string initFile;
  bool initTaken = false;
  std::string initText;
  std::vector<ChangedFile> changed;
  bool shutDown = false;  // the run took the instance down at least once
  std::string stage;      // the last stage the run reached
  bool completed = false;
};

// The record's text: "key=value" lines, the two texts as sections of lines
// each marked with "|", and a last line that shows the record is whole.
std::string FormatRunRecord(const RunRecord& record);

// False, with what is wrong, for a text that is not a whole record.
bool ParseRunRecord(const std::string& text, RunRecord& record, std::string& error);
