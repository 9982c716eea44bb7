#pragma once
// The connections of `vantor http`: one thread reads every client's request whole (head and
// body) before a worker sees it, and writes the worker's answer as far as the client takes it, so
// a client that sends or reads slowly, or not at all, holds a socket and a buffer, never a
// worker. A request has a deadline from the moment its connection is ready for it, and its size
// is bounded; a client address may keep only so many connections waiting.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::server {

// The routes, and the library's reading of one request from a stream, which the front calls
// with a request it has already read whole.
class Routes : public httplib::Server {
 public:
  using httplib::Server::process_request;
};

struct ConnectionLimits {
  // From accepting a connection, or answering its previous request, until the last byte of the
  // next request: after it a connection with part of a request gets 408, an idle one is closed.
  std::chrono::milliseconds request_deadline{10000};
  size_t max_head_bytes = 64 * 1024;  // request line and headers
  size_t max_body_bytes = 1 << 20;
  // Connections waiting for a request, in all and from one address; the one that has waited
  // longest makes room for a new one.
  size_t max_waiting = 4096;
  size_t max_waiting_per_address = 256;
  // Workers run the routes; generations wait for each other on a worker, so there are many.
  size_t workers = 64;
  size_t max_requests_per_connection = 1000;
};

// What the bytes received so far on a connection hold.
struct RequestScan {
  enum Kind { kIncomplete, kComplete, kRefused } kind = kIncomplete;
  size_t length = 0;        // kComplete: the request's bytes, head and body
  size_t expect_begin = 0;  // kComplete: an "Expect" header line to drop (the front answers it)
  size_t expect_end = 0;
  bool expects_continue = false;  // the head is in and asks for "100 Continue" before the body
  int status = 0;                 // kRefused: the HTTP status
  std::string message;            // kRefused: why, for the envelope
};

// Scans the start of `bytes` for one request under `limits`: the head up to the blank line, then
// a body of Content-Length bytes or chunked. A request that cannot be delimited safely (both
// Content-Length and Transfer-Encoding, two lengths that differ, a malformed chunk) is refused.
RequestScan ScanRequest(std::string_view bytes, const ConnectionLimits& limits);

// The front of `routes`: accepts on the listening socket `listener` and runs every complete
// request through them on a pool of workers, until Stop. Requests in flight
// finish before Run returns.
class Connections {
 public:
  Connections(Routes& routes, int listener, ConnectionLimits limits);
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  // False when the loop could not be set up.
  bool Run();
  // From any thread.
  void Stop();

 private:
  struct State;
  State* state_;
};

}  // namespace vantor::server
