// Text parameter files read as the server reads them: several settings on a
// line, lists separated by commas or blanks, quotes, comments, the backslash
// under both readings of the parameter_backslash knob, the refusals of the
// parameter reader (syntax, Boolean, integer, several values), IFILE levels,
// and CREATE SPFILE FROM PFILE refusing a bad file the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameter_text.h"
#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::BackslashReading;
using standin::Flavor;
using standin::Parameter;
using testing_support::ReadBytes;

const BackslashReading kEscape = BackslashReading::Escape;
const BackslashReading kLiteral = BackslashReading::Literal;

// Settings as "name=value|value", in file order, or the reader's refusal.
std::vector<std::string> Read(const std::vector<std::string>& lines, BackslashReading reading) {
  std::vector<Parameter> settings;
  std::string error;
  bool read = standin::ReadParameterText(lines, reading, settings, error);
  std::vector<std::string> out;
  for (const Parameter& setting : settings) {
    std::string values;
    for (const std::string& value : setting.values) {
      values += (values.empty() ? "" : "|") + value;
    }
    out.push_back(setting.name + "=" + values);
  }
  if (!read) {
    out.push_back(error);
  }
  return out;
}

TEST(StandinParameterText, SettingsAsTheServerReadsThem) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> settings;
  };
  const Case cases[] = {
      {"several on a line",
       {"PROCESSES = 100 open_cursors = 10 GLOBAL_NAMES = true"},
       {"processes=100", "open_cursors=10", "global_names=true"}},
      {"a list in parentheses, commas and blanks",
       {"control_files = (a b, c)"},
       {"control_files=a|b|c"}},
      {"a list without parentheses, then the next setting",
       {"rollback_segments = s1 s2, s3 open_cursors = 10"},
       {"rollback_segments=s1|s2|s3", "open_cursors=10"}},
      {"quotes keep blanks and signs",
       {"nls_territory = 'CZECH REPUBLIC' db_domain = \"A#B=C\""},
       {"nls_territory=CZECH REPUBLIC", "db_domain=A#B=C"}},
      {"a comment ends the line",
       {"db_name = ORCL # the name", "# db_name = OTHER"},
       {"db_name=ORCL"}},
      {"a backslash ending a line continues it",
       {"control_files = (\"C:\\a.ctl\", \\", "\"C:\\b.ctl\")"},
       {"control_files=C:\\a.ctl|C:\\b.ctl"}},
      {"a comment does not continue",
       {"# ends in a backslash \\", "job_queue_processes = 4"},
       {"job_queue_processes=4"}},
      {"blank lines and spaces", {"", "   ", "\tdb_name=ORCL   ", ""}, {"db_name=ORCL"}},
  };
  for (const Case& c : cases) {
    for (BackslashReading reading : {kEscape, kLiteral}) {
      EXPECT_EQ(Read(c.lines, reading), c.settings) << c.what;
    }
  }
}

TEST(StandinParameterText, TheBackslashUnderBothReadings) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> escape;
    std::vector<std::string> literal;
  };
  const Case cases[] = {
      // The form the destination is written in: the same under both.
      {"a doubled final backslash and an empty line",
       {"log_archive_dest = C:\\BACKUP\\ArchLog\\\\", "", "log_archive_start = true"},
       {"log_archive_dest=C:\\BACKUP\\ArchLog\\", "log_archive_start=true"},
       {"log_archive_dest=C:\\BACKUP\\ArchLog\\", "log_archive_start=true"}},
      {"a letter or digit after it",
       {"background_dump_dest = C:\\oracle\\ora92 ifile = 'C:\\0\\x.ora'"},
       {"background_dump_dest=C:\\oracle\\ora92", "ifile=C:\\0\\x.ora"},
       {"background_dump_dest=C:\\oracle\\ora92", "ifile=C:\\0\\x.ora"}},
      // The quoted destination with its folder's backslash before the quote.
      {"a backslash before the closing quote",
       {"log_archive_dest = \"C:\\BACKUP\\ArchLog\\\"", "log_archive_start = true"},
       {"LRM-00111: no closing quote for value 'C:\\BACKUP\\ArchLog\\\"'"},
       {"log_archive_dest=C:\\BACKUP\\ArchLog\\", "log_archive_start=true"}},
      {"a special character after it, outside quotes",
       {"db_domain = JAPAN.ACME\\#.COM"},
       {"db_domain=JAPAN.ACME#.COM"},
       {"db_domain=JAPAN.ACME\\"}},
      {"a quote after it, inside quotes",
       {"db_domain = 'a\\'b'"},
       {"db_domain=a'b"},
       {"LRM-00111: no closing quote for value ''"}},
      {"a blank after it", {"db_domain = a\\ b"}, {"db_domain=a b"}, {"db_domain=a\\|b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.lines, kEscape), c.escape) << c.what;
    EXPECT_EQ(Read(c.lines, kLiteral), c.literal) << c.what;
  }
}

TEST(StandinParameterText, LinesTheSyntaxDoesNotAllow) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> read;  // what comes before the refusal, then the refusal
  };
  const Case cases[] = {
      {{"db_name = ORCL", "processes 100"},
       {"db_name=ORCL", "LRM-00116: syntax error at '100' following 'processes'"}},
      {{"= 100"}, {"LRM-00117: syntax error at '=' at the start of input"}},
      {{"processes ="}, {"LRM-00118: syntax error at '=' at the end of input"}},
      {{"processes"}, {"LRM-00118: syntax error at 'processes' at the end of input"}},
      {{"control_files = (a, b"}, {"LRM-00118: syntax error at 'b' at the end of input"}},
      {{"control_files = (a, , b)"}, {"LRM-00116: syntax error at ',' following ','"}},
      {{"control_files = ()"}, {"LRM-00116: syntax error at ')' following '('"}},
      {{"processes = 100 = 5"}, {"LRM-00116: syntax error at '=' following '100'"}},
      {{"processes = 100,"}, {"LRM-00118: syntax error at ',' at the end of input"}},
      {{"'processes' = 100"}, {"LRM-00117: syntax error at ''processes'' at the start of input"}},
      {{"log_archive_dest = 'C:\\x"}, {"LRM-00111: no closing quote for value 'C:\\x'"}},
      // A destination ending in one backslash takes in the next line.
      {{"log_archive_dest = C:\\BACKUP\\ArchLog\\", "log_archive_start = true"},
       {"LRM-00116: syntax error at '=' following 'C:\\BACKUP\\ArchLoglog_archive_start'"}},
  };
  for (const Case& c : cases) {
    for (BackslashReading reading : {kEscape, kLiteral}) {
      EXPECT_EQ(Read(c.lines, reading), c.read) << c.lines.back();
    }
  }
}

// Appends lines to the init file, sets the reading, restarts the instance and
// returns the spool from the startup on.
std::string Restart(StandinFixture& server, const char* home, const char* initFile,
                    const std::vector<std::string>& added, const char* reading) {
  std::vector<std::string> lines;
  EXPECT_TRUE(standin::ReadLines(initFile, lines));
  lines.insert(lines.end(), added.begin(), added.end());
  EXPECT_TRUE(standin::WriteLines(initFile, lines));
  server.Change(
      home, [reading](standin::InstanceState& s) { s.faults["parameter_backslash"] = reading; });
  const bool manager = std::string(home) == kHome80;
  std::vector<std::string> script = {"spool off;"};
  if (manager) {
    script.push_back("connect internal/change_on_install@ORCL;");
  }
  script.insert(script.end(), {"shutdown abort;", "spool svrORCL.log;", "startup;", "exit;"});
  RunUtilityScript(manager ? Flavor::ServerManager : Flavor::SqlPlus, home, manager ? "" : kSysdba,
                   script);
  return ReadBytes("svrORCL.log");
}

TEST(StandinParameterFileStartup, RefusalsComeAfterOra01078) {
  struct Case {
    const char* scenario;
    const char* home;
    const char* initFile;
    std::vector<std::string> added;
    const char* reading;
    const char* refusal;
  };
  const char kInit80[] = "C:\\orant\\DATABASE\\initORCL.ora";
  const char kInit81[] = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
  const char kInit92[] = "C:\\oracle\\ora92\\DATABASE\\initORCL.ora";
  const Case cases[] = {
      {"ora817_needs_everything",
       kHome81,
       kInit81,
       {"log_archive_start = yes"},
       "escape",
       "LRM-00105: 'yes' is not a legal boolean for 'log_archive_start'"},
      {"ora92_no_spfile",
       kHome92,
       kInit92,
       {"o7_dictionary_accessibility = 1"},
       "escape",
       "LRM-00105: '1' is not a legal Boolean for 'o7_dictionary_accessibility'"},
      {"ora817_needs_everything",
       kHome81,
       kInit81,
       {"processes = many"},
       "escape",
       "LRM-00104: 'many' is not a legal integer for 'processes'"},
      {"ora92_no_spfile",
       kHome92,
       kInit92,
       {"shared_pool_size = 48Q"},
       "escape",
       "LRM-00104: '48Q' is not a legal integer for 'shared_pool_size'"},
      // An unquoted folder with a blank in it is two values.
      {"ora817_needs_everything",
       kHome81,
       kInit81,
       {"log_archive_dest_1 = LOCATION=C:\\Program Files"},
       "escape",
       "LRM-00116: syntax error at '=' following 'LOCATION'"},
      {"ora817_needs_everything",
       kHome81,
       kInit81,
       {"background_dump_dest = C:\\Program Files"},
       "escape",
       "LRM-00112: multiple values not allowed for parameter 'background_dump_dest'"},
      {"ora817_needs_everything",
       kHome81,
       kInit81,
       {"log_archive_start = (true, false)"},
       "literal",
       "LRM-00112: multiple values not allowed for parameter 'log_archive_start'"},
      // The 8.0.4 destination line with its backslash before the quote.
      {"ora804_needs_everything",
       kHome80,
       kInit80,
       {"log_archive_dest = \"C:\\BACKUP\\ArchLog\\\"", "log_archive_start = true"},
       "escape",
       "LRM-00111: no closing quote for value 'C:\\BACKUP\\ArchLog\\\"'"},
      {"ora804_needs_everything",
       kHome80,
       kInit80,
       {"job_queue_processes 4"},
       "literal",
       "LRM-00116: syntax error at '4' following 'job_queue_processes'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added.front());
    StandinFixture server(c.scenario);
    EXPECT_EQ(Restart(server, c.home, c.initFile, c.added, c.reading),
              CrLfLines({"ORA-01078: failure in processing system parameters", c.refusal}));
    EXPECT_EQ(server.State(c.home).status, standin::Status::Down);
  }
}

TEST(StandinParameterFileStartup, TheDestinationFormsInForce) {
  struct Case {
    std::vector<std::string> added;
    const char* reading;
    const char* destination;
  };
  const Case cases[] = {
      {{"log_archive_dest = C:\\BACKUP\\ArchLog\\\\", "", "log_archive_start = true"},
       "escape",
       "C:\\BACKUP\\ArchLog\\"},
      {{"log_archive_dest = C:\\BACKUP\\ArchLog\\\\", "", "log_archive_start = true"},
       "literal",
       "C:\\BACKUP\\ArchLog\\"},
      {{"log_archive_dest = \"C:\\BACKUP\\ArchLog\\\"", "log_archive_start = true"},
       "literal",
       "C:\\BACKUP\\ArchLog\\"},
      {{"log_archive_start = TRUE log_archive_dest = 'C:\\BACKUP\\ArchLog'"},
       "escape",
       "C:\\BACKUP\\ArchLog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added.front() + " " + c.reading);
    StandinFixture server("ora804_needs_everything");
    std::string spool =
        Restart(server, kHome80, "C:\\orant\\DATABASE\\initORCL.ora", c.added, c.reading);
    EXPECT_NE(spool.find("Database opened.\r\n"), std::string::npos) << spool;
    standin::InstanceState state = server.State(kHome80);
    EXPECT_EQ(state.ParameterValue("log_archive_dest"), c.destination);
    EXPECT_TRUE(state.ArchiverStarted()) << "log_archive_start is a line of its own";
  }
}

TEST(StandinParameterFileStartup, IfileNestsThreeLevelsDeep) {
  StandinFixture server("ora817_ifile_needs_everything");
  // initORCL.ora names pfile\init.ora (level 1), which names two more levels.
  const char kLevel1[] = "C:\\oracle\\admin\\ORCL\\pfile\\init.ora";
  std::vector<std::string> lines;
  ASSERT_TRUE(standin::ReadLines(kLevel1, lines));
  lines.push_back("IFILE = C:\\level2.ora");
  ASSERT_TRUE(standin::WriteLines(kLevel1, lines));
  ASSERT_TRUE(standin::WriteLines("C:\\level2.ora", {"IFILE = C:\\level3.ora"}));
  ASSERT_TRUE(standin::WriteLines("C:\\level3.ora", {"open_cursors = 77"}));
  std::string spool = Restart(server, kHome81, "C:\\level3.ora", {}, "escape");
  EXPECT_NE(spool.find("Database opened.\r\n"), std::string::npos) << spool;
  EXPECT_EQ(server.State(kHome81).ParameterValue("open_cursors"), "77");
  // A fourth level is not opened.
  ASSERT_TRUE(standin::WriteLines("C:\\level4.ora", {"open_cursors = 88"}));
  EXPECT_EQ(Restart(server, kHome81, "C:\\level3.ora", {"IFILE = C:\\level4.ora"}, "escape"),
            CrLfLines({"ORA-01078: failure in processing system parameters",
                       "LRM-00109: could not open parameter file 'C:\\level4.ora'"}));
  EXPECT_EQ(server.State(kHome81).status, standin::Status::Down);
}

TEST(StandinParameterFileStartup, CreateSpfileRefusesABadTextFileTheSameWay) {
  StandinFixture server("ora92_no_spfile");
  ASSERT_TRUE(standin::WriteLines("C:\\pfile.ora",
                                  {"db_name = ORCL", "log_archive_dest = \"C:\\BACKUP\\\""}));
  RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                   {"spool svrORCL.log;", "create spfile from pfile='c:\\pfile.ora';", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"),
            CrLfLines({"create spfile from pfile='c:\\pfile.ora'", "*",
                       "ERROR at line 1:", "ORA-01078: failure in processing system parameters",
                       "LRM-00111: no closing quote for value 'C:\\BACKUP\\\"'", ""}));
  EXPECT_FALSE(standin::FileExists(standin::DefaultSpfilePath(server.State(kHome92))));
  // Read literally, the same file is taken.
  server.Change(kHome92,
                [](standin::InstanceState& s) { s.faults["parameter_backslash"] = "literal"; });
  RunUtilityScript(Flavor::SqlPlus, kHome92, kSysdba,
                   {"spool svrORCL.log;", "create spfile from pfile='c:\\pfile.ora';", "exit;"});
  EXPECT_EQ(ReadBytes("svrORCL.log"), CrLfLines({"", "File created.", ""}));
}

}  // namespace
