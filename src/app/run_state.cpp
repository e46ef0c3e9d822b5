#include "app/run_state.h"

void ResetProgramState() {
  OracleHome.clear();
  ConnectString.clear();
  HostAddress.clear();
  ComputerName.clear();
  LogFileName.clear();
  ServiceList.clear();
  FileList.clear();
  ReleaseKind = kRelease81;
  ConnectUser.clear();
  ConnectPassword.clear();
  SpfilePath.clear();
  ToolCommand.clear();
  CommandString.clear();
  ScriptArgument.clear();
  ServerRelease.clear();
  LogGroupList.clear();
}
