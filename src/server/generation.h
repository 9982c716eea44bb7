#pragma once
// The generation controller: one request of a generation route, from headers and body to the
// envelope. Runs are taken one at a time; everything before the run (decoding, validation, the
// checks of headers and names) needs no lock.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "run/options.h"
#include "run/run.h"
#include "server/records.h"

namespace vantor::server {

// The request headers a generation reads; absent ones are nullopt.
struct RequestHeaders {
  std::optional<std::string> drumes_path;  // X-Drumes-Path
  std::optional<std::string> drume_name;   // X-Drume-Name
  std::optional<std::string> code_path;    // X-Code-Path
};

// Runs a route's family driver; returns the sorted absolute paths written.
using Driver = std::function<std::vector<std::string>(
    const GenerationRoute& route, const run::Inputs& inputs, const run::Options& options)>;

// The family drivers the command line runs.
std::vector<std::string> RunFamilyDriver(const GenerationRoute& route, const run::Inputs& inputs,
                                         const run::Options& options);

class GenerationController {
 public:
  explicit GenerationController(Driver driver = RunFamilyDriver) : driver_(std::move(driver)) {}

  // The envelope text answering `body` sent to `route`.
  std::string Generate(const GenerationRoute& route, const RequestHeaders& headers,
                       const std::string& body);

  // Calls fn while no run goes on, on a large stack (as runs are); rethrows what fn throws.
  void Exclusive(const std::function<void()>& fn);

 private:
  Driver driver_;
  std::mutex run_mutex_;  // one run at a time, service-wide
};

// The message refusing a description folder name header, or "" when it names one folder.
std::string CheckDrumeName(const std::optional<std::string>& drume_name);

}  // namespace vantor::server
