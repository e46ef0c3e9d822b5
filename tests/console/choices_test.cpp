// --sid and --connect against what start-up found: exact, whole, any case,
// an alias only with its own instance; every refusal one line that lists what
// was found.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/choices.h"

namespace {

// Instances as start-up found them running, in the order the refusals list them.
const std::vector<std::string> kInstances = {"ORCL", "TEST", "TEST2", "NOALIAS"};
// TEST2's alias stands after TEST's: a match by substring would take it.
const std::vector<std::string> kEntries = {"ORCL:myhost:1521:ORCL", "TEST.WORLD:myhost:1521:TEST",
                                           "TEST2.WORLD:myhost:1521:TEST2", "OLD:myhost:1521:OLD",
                                           "orcl.dup:myhost:1521:orcl"};

// Which found list a refusal ends with. Refusals about --sid, or about an alias of an instance not
// running, list instances; the others list aliases.
enum class Lists { Nothing, Instances, Aliases };

struct Case {
  const char* what;
  std::optional<std::string> sid;
  std::optional<std::string> connect;
  int instance;         // when accepted; -1: not selected
  int entry;            // when accepted; -1: not selected
  const char* refusal;  // null when accepted; followed by what it lists
  Lists lists;
};

TEST(ConsoleChoicesTest, ChoicesAreExactOrRefusedWithWhatWasFound) {
  const std::string instances = "instances found: ORCL, TEST, TEST2, NOALIAS";
  const std::string aliases =
      "aliases of this computer found: ORCL (instance ORCL), TEST.WORLD (instance TEST), "
      "TEST2.WORLD (instance TEST2), OLD (instance OLD), orcl.dup (instance orcl)";
  // Entries read alias:host:port:instance. ORCL is named by two entries, ORCL and orcl.dup, and
  // because the instance is matched in any case, the later entry, 4, is taken. OLD names an
  // instance missing from kInstances. NOALIAS is named by no entry, so it is refused even though
  // only --sid was given.
  const Case cases[] = {
      {"nothing given: start-up's choice stays", {}, {}, -1, -1, nullptr, Lists::Nothing},
      {"an instance and the alias that names it", "TEST", {}, 1, 1, nullptr, Lists::Nothing},
      {"any case", "test2", {}, 2, 2, nullptr, Lists::Nothing},
      {"the last alias of the instance wins", "ORCL", {}, 0, 4, nullptr, Lists::Nothing},
      {"an alias and its instance", {}, "test.world", 1, 1, nullptr, Lists::Nothing},
      {"both, belonging together", "Test2", "TEST2.world", 2, 2, nullptr, Lists::Nothing},
      {"part of a name is no name",
       "TES",
       {},
       -1,
       -1,
       "--sid TES is none of the instances start-up found running; ",
       Lists::Instances},
      {"an alias without its domain is another alias",
       {},
       "TEST",
       -1,
       -1,
       "--connect TEST is none of the tnsnames.ora aliases of this computer; ",
       Lists::Aliases},
      {"both, not belonging together", "ORCL", "TEST.WORLD", -1, -1,
       "--connect TEST.WORLD is an alias of instance TEST, not of --sid ORCL; ", Lists::Aliases},
      {"an alias of an instance not running",
       {},
       "OLD",
       -1,
       -1,
       "--connect OLD is an alias of instance OLD, which start-up did not find running; ",
       Lists::Instances},
      {"an instance without an alias",
       "NOALIAS",
       {},
       -1,
       -1,
       "no tnsnames.ora alias of this computer names instance NOALIAS; ",
       Lists::Aliases},
  };
  for (const Case& c : cases) {
    // A null pointer stands for an option not given; each optional is passed by address only when
    // it is set.
    const SettledChoice settled = SettleChoices(kInstances, kEntries, c.sid ? &*c.sid : nullptr,
                                                c.connect ? &*c.connect : nullptr);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(settled.ok) << c.what << ": " << settled.refusal;
      EXPECT_EQ(settled.instance, c.instance) << c.what;
      EXPECT_EQ(settled.entry, c.entry) << c.what;
    } else {
      EXPECT_FALSE(settled.ok) << c.what;
      // The refusal is the case's sentence followed directly by the whole list. Each alias is
      // shown with its instance as its entry writes it, so orcl stays lower case.
      EXPECT_EQ(settled.refusal,
                std::string(c.refusal) + (c.lists == Lists::Instances ? instances : aliases))
          << c.what;
    }
  }
}

// With nothing found, the list reads none rather than being left empty.
TEST(ConsoleChoicesTest, NothingFoundIsSaidSo) {
  const std::string sid = "ORCL";
  EXPECT_EQ(SettleChoices({}, {}, &sid, nullptr).refusal,
            "--sid ORCL is none of the instances start-up found running; instances found: none");
  // Here ORCL runs but no entry names it, so the alias refusal is reached and its list is none.
  EXPECT_EQ(SettleChoices({"ORCL"}, {}, &sid, nullptr).refusal,
            "no tnsnames.ora alias of this computer names instance ORCL; aliases of this "
            "computer found: none");
}

}  // namespace
