// A value longer than the buffer its column was described with is refused
// with the client's own text, never read cut.
#include <gtest/gtest.h>

#include <string>

#include "platform/database.h"

namespace {

TEST(ColumnValue, LongerThanItsBufferIsADatabaseErrorWithTheClientsText) {
  platform::TOraSession session;
  session.ClientLibrary = KELDPREP_CUTTING_OCI;
  session.Server = "ORCL";
  session.Username = "SYS";
  session.Password = "change_on_install";
  session.Open();
  platform::TOraQuery query(session);
  query.SQL = {"select banner from v$version"};
  try {
    query.Open();
    ADD_FAILURE() << "read as " << query.FieldByName("banner").AsString();
  } catch (const platform::EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "ORA-01406: fetched column value was truncated");
  }
}

}  // namespace
