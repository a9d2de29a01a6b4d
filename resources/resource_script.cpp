// The program's resources: the text of velna.rc in CP932, embedded at build
// time.
#include "platform/program.h"

const char* ProgramResourceScript() {
  return
#include "velna_rc.inc"
      ;
}
