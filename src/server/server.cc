#include "server/server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include "server/connections.h"
#include "server/envelope.h"
#include "server/generation.h"
#include "server/help.h"
#include "server/model.h"
#include "server/web_assets.h"

namespace vantor::server {
namespace {

std::optional<std::string> Header(const httplib::Request& req, const char* name) {
  if (!req.has_header(name)) return std::nullopt;
  return req.get_header_value(name);
}

std::optional<std::string> Query(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  return req.get_param_value(name);
}

void AnswerJSON(httplib::Response& res, const std::string& body) {
  res.status = 200;
  res.set_content(body, kJSONContentType);
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Whether a Host header names the loopback address the server listens on.
bool NamesLoopback(const std::string& header, int port) {
  std::string name = header;
  std::string at_port = "80";
  const size_t colon = header.rfind(':');
  if (colon != std::string::npos && header.find(']', colon) == std::string::npos) {
    name = header.substr(0, colon);
    at_port = header.substr(colon + 1);
  }
  if (at_port != std::to_string(port)) return false;
  return name == "localhost" || name == "[::1]" || name.rfind("127.", 0) == 0;
}

httplib::Server::HandlerResponse Refuse(httplib::Response& res, const std::string& message) {
  res.status = 403;
  res.set_content(ResponseError(403, message), kJSONContentType);
  return httplib::Server::HandlerResponse::Handled;
}

// Every POST route writes files. A web page the user visits can send a POST to a loopback
// address too, and a name it controls can be made to resolve to one (DNS rebinding): the Host
// must name the address listened on, and the writing routes answer only the server's own page
// (Origin equal to the address asked for), requests with no Origin (not from a browser) and the
// origins the user allowed. Reading routes allow any origin, as before.
httplib::Server::HandlerResponse Guard(const AccessRules& rules, const httplib::Request& req,
                                       httplib::Response& res) {
  const std::string host = req.get_header_value("Host");
  if (IsLoopback(rules.host) && !NamesLoopback(host, rules.port)) {
    return Refuse(res, "请求头Host \"" + host + "\" 不是本服务的地址：本服务只接受发往 " +
                           rules.host + ":" + std::to_string(rules.port) + " 的请求");
  }
  const std::string origin = req.get_header_value("Origin");
  const bool preflight = req.method == "OPTIONS";
  const bool writes =
      req.method == "POST" ||
      (preflight && req.get_header_value("Access-Control-Request-Method") == "POST");
  const bool allowed = std::find(rules.allowed_origins.begin(), rules.allowed_origins.end(),
                                 origin) != rules.allowed_origins.end();
  res.set_header("Access-Control-Allow-Methods", "OPTIONS,DELETE,POST,GET,PUT,PATCH");
  res.set_header("Access-Control-Allow-Headers", "*");
  if (!writes) {
    res.set_header("Access-Control-Allow-Origin", "*");
  } else if (allowed) {
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
  }
  if (preflight) {
    res.status = 200;
    res.set_content("options support", "text/plain; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  }
  if (writes && !origin.empty() && origin != "http://" + host && !allowed) {
    return Refuse(res, "来源 " + origin +
                           " 不能调用写入文件的接口：只有本服务自己的网页可以；"
                           "用 vantor http --allow-origin " +
                           origin + " 允许它");
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

std::string ContentType(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  return "application/octet-stream";
}

// Route patterns are regular expressions: a file name's dots match only dots.
std::string Pattern(std::string_view name) {
  std::string pattern = "/";
  for (char c : name) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The web page: index.html at "/", every other file under its own name.
void RegisterPage(httplib::Server& server) {
  for (const WebAsset& asset : WebAssets()) {
    const std::string body(asset.bytes);
    const std::string type = ContentType(asset.name);
    auto answer = [body, type](const httplib::Request&, httplib::Response& res) {
      res.status = 200;
      // A newer binary serves a newer page: the browser asks again instead of keeping an old one.
      res.set_header("Cache-Control", "no-cache");
      res.set_content(body, type);
    };
    server.Get(Pattern(asset.name), answer);
    if (asset.name == "index.html") server.Get("/", answer);
  }
}

// How many connections may wait for a request: `wanted`, or fewer when the descriptors the
// process may open (raised as far as allowed) leave less after a reserve for the files runs read
// and write.
size_t WaitingRoom(size_t wanted) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
  const rlim_t most = std::min<rlim_t>(files.rlim_max, 65536);
  if (files.rlim_cur < most) {
    files.rlim_cur = most;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  constexpr rlim_t kReserve = 256;
  const rlim_t room =
      files.rlim_cur > 2 * kReserve ? files.rlim_cur - kReserve : files.rlim_cur / 2;
  return std::min<size_t>(wanted, room);
}

}  // namespace

void Register(httplib::Server& server, GenerationController& generation, const AccessRules& rules) {
  server.set_pre_routing_handler([&rules](const httplib::Request& req, httplib::Response& res) {
    return Guard(rules, req, res);
  });
  for (const GenerationRoute& route : GenerationRoutes()) {
    // Read through a content reader, the body is taken as sent whatever its content type: read
    // whole, a form-encoded body would be held to the library's own limit for forms.
    server.Post(route.path,
                [&generation, &route](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& read) {
                  std::string body;
                  if (!read([&body](const char* data, size_t size) {
                        body.append(data, size);
                        return true;
                      })) {
                    // The error handler writes the envelope.
                    if (res.status < 400) res.status = 400;
                    return;
                  }
                  RequestHeaders headers{Header(req, "X-Drumes-Path"), Header(req, "X-Drume-Name"),
                                         Header(req, "X-Code-Path")};
                  AnswerJSON(res, generation.Generate(route, headers, body));
                });
  }
  server.Get("/help/commands", [](const httplib::Request&, httplib::Response& res) {
    static const std::string body = CommandsAnswer();
    AnswerJSON(res, body);
  });
  for (const FixedList& list : FixedLists()) {
    const std::string body = ListFixed(list);
    server.Get(list.path,
               [body](const httplib::Request&, httplib::Response& res) { AnswerJSON(res, body); });
  }
  for (const FolderRoute& route : FolderRoutes()) {
    const FolderList list = route.list;
    server.Get(route.path, [list](const httplib::Request& req, httplib::Response& res) {
      AnswerJSON(res, ListFolder(list, Header(req, "X-Drumes-Path").value_or(""),
                                 Header(req, "X-Drume-Name"), Query(req, "serviceName")));
    });
  }
  server.Get("/model", [&generation](const httplib::Request& req, httplib::Response& res) {
    AnswerJSON(res, ModelEnvelope(generation, Header(req, "X-Drumes-Path").value_or(""),
                                  Header(req, "X-Drume-Name")));
  });
  RegisterPage(server);
  // What the library answers itself (no such route, a body over the limit, a request it cannot
  // read) comes in the envelope too, keeping its HTTP status.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // An answer that already has its envelope (a refusal of the access filter) keeps it.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string message;
        switch (res.status) {
          case 404:
            message = "没有这个路径: " + req.method + " " + req.path;
            break;
          case 413:
            message = "请求体超过 " + std::to_string(kMaxBodyBytes) + " 字节的上限";
            break;
          case 414:
            message = "请求路径过长";
            break;
          default:
            message = res.status < 500 ? "请求无法解析" : "服务内部错误";
        }
        res.set_content(ResponseError(res.status >= 500 ? kFailed : kInvalid, message),
                        kJSONContentType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  // Handlers answer their own failures; anything escaping them still gets an envelope.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string message = "internal error";
        try {
          std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          message = e.what();
        } catch (...) {
        }
        AnswerJSON(res, ResponseError(kFailed, message));
      });
}

int Serve(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  if (options.port < 0 || options.port > 65535) {
    err << "端口必须在0到65535之间: " << options.port << "\n";
    return 1;
  }
  // Signals are taken by one waiting thread, never by a handler: stopping the server is not
  // something a signal handler may do. Threads started from here inherit the blocked set.
  sigset_t stop_signals, old_mask;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, &old_mask);

  GenerationController generation;
  Routes server;
  AccessRules rules{options.host, 0, options.allowed_origins};
  Register(server, generation, rules);
  // The library's default also sets SO_REUSEPORT, which would let a second server bind the same
  // port and take half the requests; address reuse alone lets a restart bind at once.
  socket_t listening = INVALID_SOCKET;
  server.set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    listening = sock;
  });
  server.set_payload_max_length(kMaxBodyBytes);

  int status = 0;
  // Port 0 takes any free port; the line below says which.
  int port = static_cast<int>(options.port);
  if (port == 0) {
    port = server.bind_to_any_port(options.host.c_str());
    if (port < 0) port = 0;
  } else if (!server.bind_to_port(options.host.c_str(), port)) {
    port = 0;
  }
  // The library listens with a backlog of 5: a burst of clients connecting at once would have
  // their handshakes dropped and retried. Listening again raises it.
  if (port != 0 && listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
  if (port == 0) {
    err << "无法在 " << options.host << ":" << options.port << " 上启动服务\n";
    status = 1;
  } else {
    rules.port = port;
    ConnectionLimits limits;
    limits.max_body_bytes = kMaxBodyBytes;
    limits.max_waiting = WaitingRoom(limits.max_waiting);
    // What the answers' Keep-Alive header tells clients.
    server.set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits.request_deadline).count());
    server.set_keep_alive_max_count(limits.max_requests_per_connection);
    Connections connections(server, listening, limits);
    std::atomic<bool> stopped{false};
    std::atomic<bool> done{false};
    std::thread watcher([&] {
      const timespec tick{0, 200 * 1000 * 1000};
      while (!done && !stopped) {
        const int sig = sigtimedwait(&stop_signals, nullptr, &tick);
        stopped = sig == SIGINT || sig == SIGTERM;
      }
      // A signal that comes before the connections run is acted on once they do: stopping is
      // asked again until they have returned.
      while (!done) {
        connections.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    out << "vantor http: listening on http://" << options.host << ":" << port << "\n";
    out.flush();
    const bool served = connections.Run();
    done = true;
    watcher.join();
    ::close(listening);
    if (!served) {
      err << "服务异常停止\n";
      status = 1;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return status;
}

}  // namespace vantor::server
