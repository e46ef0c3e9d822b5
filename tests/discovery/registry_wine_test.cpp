// The registry backend against Wine's real registry, and the NLS_LANG check
// through it. Each test removes the keys it made.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "discovery/registry_settings.h"
#include "platform/registry.h"
#include "support/form_fixture.h"

namespace {

using platform::OpenLocalMachineKey;
using platform::RegistryAccess;
using platform::RegistryStatus;
using platform::fake::View;

const char kTestKey[] = "SOFTWARE\\KeldprepRegistryTest";

class RegistryWineTest : public testing_support::FormFixture {
 protected:
  ~RegistryWineTest() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KeldprepRegistryTest\\Inner");
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORACLE\\HOME0");
  }

  static void SetDword(const std::string& key, const std::string& name, DWORD value) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
    RegCloseKey(handle);
  }
};

TEST_F(RegistryWineTest, ValuesWrittenAreReadBack) {
  EXPECT_EQ(OpenLocalMachineKey(kTestKey, RegistryAccess::Read), nullptr);

  auto created = OpenLocalMachineKey(kTestKey, RegistryAccess::FullAccessCreating);
  ASSERT_NE(created, nullptr);
  const std::string longValue(5000, 'v');
  EXPECT_EQ(created->WriteString("Short", "C:\\ORACLE\\ORA92"), RegistryStatus::Ok);
  EXPECT_EQ(created->WriteString("Long", longValue), RegistryStatus::Ok);
  EXPECT_EQ(created->WriteString("Empty", ""), RegistryStatus::Ok);
  created.reset();

  // Reading never creates; a leading backslash and other letter case name the
  // same key.
  EXPECT_EQ(OpenLocalMachineKey("SOFTWARE\\KeldprepOther", RegistryAccess::Read), nullptr);
  EXPECT_EQ(OpenLocalMachineKey("SOFTWARE\\KeldprepOther", RegistryAccess::Read), nullptr);
  auto read = OpenLocalMachineKey("\\software\\KELDPREPREGISTRYTEST", RegistryAccess::Read);
  ASSERT_NE(read, nullptr);
  struct Case {
    std::string name;
    RegistryStatus status;
    std::string value;
  };
  const Case cases[] = {
      {"Short", RegistryStatus::Ok, "C:\\ORACLE\\ORA92"},
      {"short", RegistryStatus::Ok, "C:\\ORACLE\\ORA92"},
      {"Long", RegistryStatus::Ok, longValue},
      {"Empty", RegistryStatus::Ok, ""},
      {"Absent", RegistryStatus::Missing, ""},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(read->ReadString(c.name, value), c.status) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }

  SetDword(kTestKey, "Number", 1251);
  std::string value;
  EXPECT_EQ(read->ReadString("Number", value), RegistryStatus::WrongType);
}

TEST_F(RegistryWineTest, ReadAccessCannotWrite) {
  OpenLocalMachineKey(kTestKey, RegistryAccess::FullAccessCreating);
  auto read = OpenLocalMachineKey(kTestKey, RegistryAccess::Read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->WriteString("X", "y"), RegistryStatus::Failed);
}

TEST_F(RegistryWineTest, NlsLangIsCheckedAndCorrectedInTheRealRegistry) {
  const char home0[] = "SOFTWARE\\ORACLE\\HOME0";
  EXPECT_EQ(CheckNlsLang(), 0);  // no key: passes silently
  EXPECT_EQ(OpenLocalMachineKey(home0, RegistryAccess::Read), nullptr);

  OpenLocalMachineKey(home0, RegistryAccess::FullAccessCreating)
      ->WriteString("NLS_LANG", "american_america.cl8mswin1251");
  EXPECT_EQ(CheckNlsLang(), 0);
  EXPECT_EQ(form.Memo1.Lines().back(), "  NLS_LANG in registry is incorrect! Try to correct...");
  std::string value;
  OpenLocalMachineKey(home0, RegistryAccess::Read)->ReadString("NLS_LANG", value);
  EXPECT_EQ(value, "AMERICAN_AMERICA.CL8MSWIN1251");

  EXPECT_EQ(CheckNlsLang(), 0);
  EXPECT_EQ(form.Memo1.Lines().back(), "  NLS_LANG in registry is OK!");

  SetDword(home0, "NLS_LANG", 1);
  EXPECT_EQ(CheckNlsLang(), -1);
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text, "Invalid data type for 'NLS_LANG'");
}

}  // namespace
