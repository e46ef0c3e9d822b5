// The running Oracle services and this computer's name and address.
#pragma once

#include <cstddef>

// The listing of services is read in one call into a buffer of this size.
inline constexpr std::size_t kServiceListBufferBytes = 147456;
inline constexpr std::size_t kHostNameBufferBytes = 2000;

// Offers the SIDs of the running OracleService<SID> services in ComboBox1
// (ORCL selected when there) and keeps the names of every running Oracle
// service in ServiceList. False after a journalled error, with "Begin"
// disabled: the start-up stops.
bool ScanServices();

// Sets HostAddress and ComputerName. 0, or -1 after a journalled error.
int GetHostIdentity();
