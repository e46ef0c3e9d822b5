// The summary's file names made absolute against the working folder, as
// Windows resolves each form of name.
#include <gtest/gtest.h>

#include "console/absolute_path.h"

namespace {

TEST(ConsoleAbsolutePathTest, EachFormResolvesAsWindowsResolvesIt) {
  struct Case {
    const char* workDir;
    const char* name;
    const char* absolute;
  };
  // A name with a drive and root, or a network prefix, stays as written. A root-relative name
  // takes the folder's drive, so \svr.log under D:\RUN is D:\svr.log. A drive-relative name joins
  // the folder if it is on the folder's drive, in any case, and otherwise joins that drive's root.
  const Case cases[] = {
      {"C:\\KELDPREP", "ou310303.log", "C:\\KELDPREP\\ou310303.log"},
      {"C:\\KELDPREP", ".\\keldar.ini", "C:\\KELDPREP\\keldar.ini"},
      {"C:\\", "keldar.ini", "C:\\keldar.ini"},
      {"C:\\KELDPREP", "c:\\pfile.ora", "c:\\pfile.ora"},
      {"C:\\KELDPREP", "D:/x/y.ora", "D:/x/y.ora"},
      {"C:\\KELDPREP", "\\\\server\\share\\x", "\\\\server\\share\\x"},
      {"D:\\RUN", "\\svr.log", "D:\\svr.log"},
      {"C:\\KELDPREP", "c:x.log", "C:\\KELDPREP\\x.log"},
      {"C:\\KELDPREP", "E:x.log", "E:\\x.log"},
  };
  for (const Case& c : cases) {
    // The pair is printed with each failure, so a failing row can be told apart from the others.
    EXPECT_EQ(AbsolutePath(c.workDir, c.name), c.absolute) << c.workDir << " " << c.name;
  }
}

}  // namespace
