// Where the stand-in client library finds its Oracle home: the library lives
// in OracleHome/BIN, as a real client's does.
#pragma once

#include <string>

namespace standin::oci {

// The Oracle home of the loaded library: the folder above the one holding
// the module that contains this code (two levels up from the module's file).
// Natively, KELDPREP_STANDIN_ORACLE_HOME, when set, names it instead.
std::string OwnOracleHome();

// The folder two levels above a module's file: ".../home/BIN/oci.dll" -> ".../home".
std::string HomeOfModule(const std::string& modulePath);

}  // namespace standin::oci
