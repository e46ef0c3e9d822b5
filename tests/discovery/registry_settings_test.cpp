#include "discovery/registry_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/discovery_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;

const char kHome0[] = "SOFTWARE\\ORACLE\\HOME0";

std::string NlsLang() {
  std::string value;
  return platform::fake::GetRegistryString(kHome0, "NLS_LANG", value) ? value : "<none>";
}

class CheckNlsLangTest : public testing_support::DiscoveryFixture {};

TEST_F(CheckNlsLangTest, RightValueIsOkAndLeftAlone) {
  platform::fake::SetRegistryString(kHome0, "NLS_LANG", "AMERICAN_AMERICA.CL8MSWIN1251");
  platform::fake::DenyRegistryWrites(kHome0);  // a write would fail the check

  EXPECT_EQ(CheckNlsLang(), 0);
  EXPECT_EQ(form.Memo1.Lines().back(), "  NLS_LANG in registry is OK!");
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(CheckNlsLangTest, WrongOrMissingValueIsRewritten) {
  struct Case {
    const char* what;
    void (*arrange)();
  };
  const Case cases[] = {
      {"lower case",
       [] {
         platform::fake::SetRegistryString(kHome0, "NLS_LANG", "american_america.cl8mswin1251");
       }},
      {"other character set",
       [] {
         platform::fake::SetRegistryString(kHome0, "NLS_LANG", "AMERICAN_AMERICA.WE8ISO8859P1");
       }},
      {"empty", [] { platform::fake::SetRegistryString(kHome0, "NLS_LANG", ""); }},
      {"missing value", [] { platform::fake::AddRegistryKey(kHome0); }},
  };
  for (const Case& c : cases) {
    platform::fake::ClearRegistry();
    c.arrange();
    EXPECT_EQ(CheckNlsLang(), 0) << c.what;
    EXPECT_EQ(NlsLang(), "AMERICAN_AMERICA.CL8MSWIN1251") << c.what;
    EXPECT_EQ(form.Memo1.Lines().back(), "  NLS_LANG in registry is incorrect! Try to correct...")
        << c.what;
  }
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(CheckNlsLangTest, MissingKeyPassesSilently) {
  EXPECT_EQ(CheckNlsLang(), 0);
  EXPECT_FALSE(platform::fake::RegistryKeyExists(kHome0));
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>({""}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(CheckNlsLangTest, RegistryErrorsShowTheirMessage) {
  struct Case {
    const char* what;
    void (*arrange)();
    std::string message;
  };
  const Case cases[] = {
      {"value of another type", [] { platform::fake::SetRegistryNumber(kHome0, "NLS_LANG", 1251); },
       "Invalid data type for 'NLS_LANG'"},
      {"write refused",
       [] {
         platform::fake::SetRegistryString(kHome0, "NLS_LANG", "RUSSIAN_CIS.RU8PC866");
         platform::fake::DenyRegistryWrites(kHome0);
       },
       "Failed to set data for 'NLS_LANG'"},
  };
  for (const Case& c : cases) {
    platform::fake::ClearRegistry();
    platform::fake::ResetView();
    c.arrange();
    EXPECT_EQ(CheckNlsLang(), -1) << c.what;
    ASSERT_EQ(View().boxes.size(), 1u) << c.what;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
    EXPECT_EQ(View().boxes[0].text, c.message);
  }
}

}  // namespace
