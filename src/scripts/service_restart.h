// Restart of the instance's Windows services (and its listener) through a
// batch file of "net stop" and "net start" commands in a console window.
// TMF::Button4Click ("Restart Oracle Services") is defined beside it.
#pragma once

#include <string>

// "c:\so" + InstanceSid + ".bat".
std::string RestartBatchFileName();

// The services the batch stops and starts, from ServiceList: the last one that
// contains "OracleService" and the text of ComboBox1, and the last listener.
// Empty when there is none.
struct RestartServices {
  std::string instance;
  std::string listener;
};
RestartServices RestartServiceNames();

// Writes and runs the batch file, waits at most 90,000 ms and deletes it.
void RestartOracleServices();
