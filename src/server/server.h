#pragma once
// The local REST service: the generation routes of the Go service, description file and OpenAPI
// families, the help routes and the model route, behind a CORS filter; and at "/" the web page
// that drives them.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace httplib {
class Server;
}

namespace vantor::server {

class GenerationController;

// Request bodies above this size, whatever their content type, are refused with HTTP 413 before
// they are read.
inline constexpr size_t kMaxBodyBytes = 1 << 20;

struct ServeOptions {
  std::string host = "127.0.0.1";
  std::int64_t port = 8080;
};

// Registers the CORS filter and every route on `server`; `generation` must outlive it.
void Register(httplib::Server& server, GenerationController& generation);

// Serves until SIGINT or SIGTERM, letting requests in flight finish; returns the exit status
// (0 after a signal, 1 when the address cannot be bound).
int Serve(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantor::server
