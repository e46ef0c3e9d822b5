// What the files of the simulated instance share among themselves and no one
// else needs: text and path helpers, whole parameter files as the server reads
// them, and the outcomes a refused request starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instance.h"

namespace standin {

// Joins texts with a separator (written out: GCC 12 at -O3 warns wrongly about
// "a ? b : c" + string).
std::string Join(const std::vector<std::string>& items, const std::string& separator);

// The Oracle home without trailing separators: the instance's files are named
// from it.
std::string HomeOfStateFile(const std::string& oracleHome);

// A server parameter file (the stand-in's text form) into parameters; on
// failure errors holds the server's lines, ORA-01078 first.
bool ReadSpfileInto(const InstanceState& state, const std::string& path,
                    std::vector<Parameter>& parameters, std::vector<std::string>& errors);
// A text parameter file, IFILE and SPFILE= followed (depth: IFILEs deep so far);
// spfileUsed names the server parameter file an SPFILE= line read.
bool ReadTextParameterFile(const InstanceState& state, const std::string& path, int depth,
                           std::vector<Parameter>& parameters, std::string& spfileUsed,
                           std::vector<std::string>& errors);

// The checkpoint a control file's text holds (0 when none).
std::int64_t ControlFileCheckpoint(const std::string& content);
// The server's control file heartbeat: every structural change of a mounted
// or open database (and its closing, even by an abort) raises the checkpoint
// in every control file in force. Nothing while the database is not mounted.
void AdvanceControlFiles(const InstanceState& state);

// No instance started: ORA-01034 (with ORA-27101 from 8.1 on).
Outcome NotAvailable(const InstanceState& state);
// A refusal of one error line.
Outcome Failure(const std::string& text);

}  // namespace standin
