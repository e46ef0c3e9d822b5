// The storage fixes under Wine on a provisioned stand-in server: the scripts
// of the release with the real process start, the tool's own session over the
// stand-in client library in OracleHome\BIN, and the backup directory
// C:\BACKUP chosen by the operator.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/data_module.h"
#include "storage/redo_log_members.h"
#include "wine_script_fixture.h"

namespace testing_support {

class WineStorageFixture : public WineScriptFixture {
 protected:
  void UseStorageServer(const std::string& home, int release, const std::string& initFile) {
    UseServer(home, release);
    CreateDirectoryA("C:\\BACKUP", nullptr);
    form.Edit1.SetText("C:\\BACKUP");
    form.BackupDir = "C:\\BACKUP";
    form.Edit2.SetText(ConnectPassword);
    form.InitFilePath = initFile;
    DM = &dm;
  }
  ~WineStorageFixture() override {
    dm.DB.Close();
    DM = nullptr;
  }

  // The groups as the server lists them.
  static std::vector<std::string> GroupNumbers(const standin::InstanceState& state) {
    std::vector<std::string> numbers;
    for (const standin::LogGroup& group : state.groups) {
      numbers.push_back(std::to_string(group.number));
    }
    return numbers;
  }

  // The members of a group as v$logfile lists them to the tool's session.
  std::vector<std::string> LogFileMembers(const std::string& group) {
    std::vector<std::string> members;
    if (!dm.DB.Connected() && ConnectDatabase() != kDatabaseConnected) {
      ADD_FAILURE() << "no session";
      return members;
    }
    RunQuery("select member from sys.v_$logfile where group#=" + group);
    for (; !dm.Query.Eof(); dm.Query.Next()) {
      members.push_back(dm.Query.FieldByName("member").AsString());
    }
    dm.Query.Close();
    return members;
  }

  // Adds the members on a server with the given number of groups and checks
  // that it opens unrestricted with a member of every group named as
  // newMember(group) says. Gives those members' paths.
  template <typename NewMember>
  std::vector<std::string> AddMembersAndExpectOneInEveryGroup(std::size_t groups,
                                                              NewMember newMember) {
    std::vector<std::string> added;
    LogGroupList = GroupNumbers(State());
    EXPECT_EQ(LogGroupList.size(), groups);
    EXPECT_EQ(ConnectDatabase(), kDatabaseConnected);
    EXPECT_EQ(AddRedoLogMembers(), 0) << testing::PrintToString(Entries());

    const standin::InstanceState state = State();
    EXPECT_EQ(state.status, standin::Status::Open);
    EXPECT_FALSE(state.restricted);
    for (const std::string& group : LogGroupList) {
      added.push_back(newMember(group));
      const std::vector<std::string> members = LogFileMembers(group);
      EXPECT_NE(std::find(members.begin(), members.end(), added.back()), members.end())
          << testing::PrintToString(members);
    }
    return added;
  }

  bool ErrorBoxShown(const std::string& text) const {
    for (const platform::fake::ShownBox& box : platform::fake::View().boxes) {
      if (box.kind == platform::fake::BoxKind::Error && box.text == text) {
        return true;
      }
    }
    return false;
  }

  TDM dm;
};

}  // namespace testing_support
