// The stand-in service's own work. Nothing to start or stop yet: the service
// stands for an Oracle service by its name alone.
#include "service_body.h"

namespace standin {

bool ServiceBody::Start() {
  return true;
}

void ServiceBody::Stop() {}

}  // namespace standin
