// What a stand-in Oracle service does between its start and its stop.
//
// The simulated instance behind OracleService<SID> is started with the service
// (as far as its state's service_start says) and shut down with abort when the
// service stops; the service plumbing in service_host.cpp stays as it is.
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
