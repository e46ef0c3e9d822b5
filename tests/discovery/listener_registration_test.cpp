// Whether listener.ora knows the instance by a static entry.
#include <gtest/gtest.h>

#include <string>

#include "discovery/listener_registration.h"

namespace {

// The file a 9.2 installation writes, with the database's entry.
const char kInstalled92[] =
    "# LISTENER.ORA Network Configuration File: C:\\oracle\\ora92\\network\\admin\\listener.ora\n"
    "LISTENER =\n"
    "  (DESCRIPTION_LIST =\n"
    "    (DESCRIPTION =\n"
    "      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\n"
    "    )\n"
    "  )\n"
    "\n"
    "SID_LIST_LISTENER =\n"
    "  (SID_LIST =\n"
    "    (SID_DESC =\n"
    "      (SID_NAME = PLSExtProc)\n"
    "      (ORACLE_HOME = C:\\oracle\\ora92)\n"
    "      (PROGRAM = extproc)\n"
    "    )\n"
    "    (SID_DESC =\n"
    "      (GLOBAL_DBNAME = ORCL)\n"
    "      (ORACLE_HOME = C:\\oracle\\ora92)\n"
    "      (SID_NAME = ORCL)\n"
    "    )\n"
    "  )\n";

TEST(ListenerRegistration, FindsTheInstanceOnlyInASidDescOfItsName) {
  struct Case {
    const char* what;
    std::string text;
    const char* sid;
    bool found;
  };
  const Case cases[] = {
      {"the installation's file", kInstalled92, "ORCL", true},
      {"another instance", kInstalled92, "TEST", false},
      {"a name the entry only begins with", kInstalled92, "ORC", false},
      {"the name in other letter case", kInstalled92, "orcl", true},
      {"only the external procedures",
       "SID_LIST_LISTENER=(SID_LIST=(SID_DESC=(SID_NAME=PLSExtProc)"
       "(PROGRAM=extproc)))",
       "PLSExtProc", true},
      {"no entries at all", "LISTENER=(ADDRESS=(PROTOCOL=TCP)(HOST=myhost)(PORT=1521))\n", "ORCL",
       false},
      {"keywords in lower case, one line",
       "sid_list_listener=(sid_list=(sid_desc=(global_dbname=orcl)(sid_name=orcl)))", "ORCL", true},
      {"the entry commented out",
       "SID_LIST_LISTENER =\n  (SID_LIST =\n#    (SID_DESC = (SID_NAME = ORCL))\n  )\n", "ORCL",
       false},
      {"the name only as the global name",
       "SID_LIST_LISTENER=(SID_LIST=(SID_DESC=(GLOBAL_DBNAME=ORCL)(SID_NAME=PROD)))", "ORCL",
       false},
      {"a longer keyword that ends in SID_NAME",
       "SID_LIST_LISTENER=(SID_LIST=(SID_DESC=(X_SID_NAME=ORCL)(SID_NAME=PROD)))", "ORCL", false},
      {"the name outside any SID_DESC", "(SID_NAME = ORCL)", "ORCL", false},
      {"an empty instance name", kInstalled92, "", false},
      {"an entry never closed", "SID_LIST_LISTENER=(SID_LIST=(SID_DESC=(SID_NAME= ORCL ", "ORCL",
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasStaticEntry(c.text, c.sid), c.found) << c.what;
  }
}

}  // namespace
