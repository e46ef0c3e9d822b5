#include "procedure/run_report.h"

RunReport& LastRunReport() {
  static RunReport report;
  return report;
}

void NoteServerChanged() {
  LastRunReport().serverChanged = true;
}
