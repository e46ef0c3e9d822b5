// oracle_standin_service.exe: stands in for any Oracle service
// (OracleService<SID>, OracleStart<SID>, Oracle<Home>TNSListener). Create it
// with "sc create NAME binPath= C:\...\oracle_standin_service.exe" and start it
// with "net start NAME".
#include "service_host.h"

int main() {
  return standin::RunServiceDispatcher();
}
