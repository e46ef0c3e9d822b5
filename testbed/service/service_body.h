// What a stand-in Oracle service does between its start and its stop.
//
// For now the stand-in only has to be a real service that the service manager
// starts, lists and stops. The simulated instance behind OracleService<SID>
// (started with the service when the scenario says so, shut down with abort
// when the service stops) belongs here, and only here: the service plumbing in
// service_host.cpp stays as it is.
#pragma once

#include <string>
#include <utility>

namespace standin {

class ServiceBody {
 public:
  explicit ServiceBody(std::string serviceName) : serviceName_(std::move(serviceName)) {}

  // Runs before the service reports itself running; false makes the start fail.
  bool Start();
  // Runs after a stop or shutdown request, before the service reports itself
  // stopped.
  void Stop();

  const std::string& ServiceName() const { return serviceName_; }

 private:
  std::string serviceName_;
};

}  // namespace standin
