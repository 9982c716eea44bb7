#include "server/server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <ostream>
#include <thread>

#include "server/envelope.h"
#include "server/generation.h"
#include "server/help.h"
#include "server/model.h"
#include "server/web_assets.h"

namespace vantor::server {
namespace {

// Keep-alive connections each hold a pooled thread between their requests, so the pool is sized
// for many clients at once rather than for the cores: a connection beyond it waits for a free
// thread.
constexpr size_t kThreads = 64;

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

// Every answer allows any origin; a preflight (any OPTIONS request) is answered here.
httplib::Server::HandlerResponse AllowCors(const httplib::Request& req, httplib::Response& res) {
  res.set_header("Access-Control-Allow-Methods", "OPTIONS,DELETE,POST,GET,PUT,PATCH");
  res.set_header("Access-Control-Allow-Headers", "*");
  res.set_header("Access-Control-Allow-Credentials", "true");
  res.set_header("Access-Control-Allow-Origin", "*");
  if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
  res.status = 200;
  res.set_content("options support", "text/plain; charset=utf-8");
  return httplib::Server::HandlerResponse::Handled;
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

}  // namespace

void Register(httplib::Server& server, GenerationController& generation) {
  server.set_pre_routing_handler(AllowCors);
  for (const GenerationRoute& route : GenerationRoutes()) {
    server.Post(route.path,
                [&generation, &route](const httplib::Request& req, httplib::Response& res) {
                  RequestHeaders headers{Header(req, "X-Drumes-Path"), Header(req, "X-Drume-Name"),
                                         Header(req, "X-Code-Path")};
                  AnswerJSON(res, generation.Generate(route, headers, req.body));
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
  httplib::Server server;
  Register(server, generation);
  // The library's default also sets SO_REUSEPORT, which would let a second server bind the same
  // port and take half the requests; address reuse alone lets a restart bind at once.
  socket_t listening = INVALID_SOCKET;
  server.set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    listening = sock;
  });
  server.set_tcp_nodelay(true);  // one response is two writes; Nagle would hold the second
  server.set_payload_max_length(kMaxBodyBytes);
  server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };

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
    std::atomic<bool> stopped{false};
    std::atomic<bool> done{false};
    std::thread watcher([&] {
      const timespec tick{0, 200 * 1000 * 1000};
      while (!done) {
        const int sig = sigtimedwait(&stop_signals, nullptr, &tick);
        if (sig == SIGINT || sig == SIGTERM) {
          stopped = true;
          server.stop();
          return;
        }
      }
    });
    out << "vantor http: listening on http://" << options.host << ":" << port << "\n";
    out.flush();
    const bool listened = server.listen_after_bind();
    done = true;
    watcher.join();
    if (!listened && !stopped) {
      err << "服务异常停止\n";
      status = 1;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return status;
}

}  // namespace vantor::server
