// This computer's identity on the network: Windows sockets 1.1 and the
// computer name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The system's last-error code, as the failing call left it.
std::uint32_t LastErrorCode();

// Starts the socket library asking for version 1.1.
bool StartSocketLibrary();

// The host name, read through a buffer of bufferBytes.
bool QueryHostName(std::size_t bufferBytes, std::string& name);

// The addresses the name lookup gives, in dotted form and in its order; false
// when the lookup finds nothing.
bool LookUpHostAddresses(const std::string& hostName, std::vector<std::string>& addresses);

// The computer name, of any length the system allows.
bool QueryComputerName(std::string& name);

}  // namespace platform
