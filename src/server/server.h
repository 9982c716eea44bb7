#pragma once
// The local REST service: the generation routes of the Go service, description file and OpenAPI
// families, the help routes and the model route, behind a CORS filter; and at "/" the web page
// that drives them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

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
  // Origins besides the server's own page that may call the writing routes ("http://host:port").
  std::vector<std::string> allowed_origins;
};

// Who may reach the service: on a loopback address only requests naming that address (Host),
// and the writing routes only from the server's own page or an allowed origin.
struct AccessRules {
  std::string host;
  int port = 0;  // the bound port, set once bound
  std::vector<std::string> allowed_origins;
};

// Registers the access and CORS filter and every route on `server`; `generation` and `rules`
// must outlive it.
void Register(httplib::Server& server, GenerationController& generation, const AccessRules& rules);

// Serves until SIGINT or SIGTERM, letting requests in flight finish; returns the exit status
// (0 after a signal, 1 when the address cannot be bound).
int Serve(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantor::server
