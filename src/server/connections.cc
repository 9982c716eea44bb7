#include "server/connections.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/envelope.h"

namespace vantor::server {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kLineEnd = "\r\n";
// After a refusal the rest of the request is read and dropped for this long, so that closing a
// socket with unread bytes does not reset the connection before the client reads the answer.
constexpr auto kDrainTime = std::chrono::seconds(2);
// An answer must be taken within this; a client that does not read it loses the connection.
constexpr auto kWriteDeadline = std::chrono::seconds(10);
constexpr size_t kMaxChunkLine = 1024;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Digits of `base` only, no sign; nullopt beyond `limit`.
std::optional<size_t> Number(std::string_view s, int base, size_t limit) {
  if (s.empty()) return std::nullopt;
  size_t n = 0;
  for (char c : s) {
    int d = -1;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && Lower(c) >= 'a' && Lower(c) <= 'f') {
      d = Lower(c) - 'a' + 10;
    }
    if (d < 0) return std::nullopt;
    if (n > (limit - static_cast<size_t>(d)) / static_cast<size_t>(base)) return std::nullopt;
    n = n * static_cast<size_t>(base) + static_cast<size_t>(d);
  }
  return n;
}

RequestScan Refuse(int status, std::string message) {
  RequestScan scan;
  scan.kind = RequestScan::kRefused;
  scan.status = status;
  scan.message = std::move(message);
  return scan;
}

RequestScan TooLarge(const ConnectionLimits& limits) {
  return Refuse(413, "请求体超过 " + std::to_string(limits.max_body_bytes) + " 字节的上限");
}

// Where the chunked body starting at `at` ends (in `end`); a refusal, or nullopt when the body is
// complete or not yet (`end` unchanged).
std::optional<RequestScan> ScanChunks(std::string_view bytes, size_t at,
                                      const ConnectionLimits& limits, size_t* end) {
  size_t data = 0;
  for (;;) {
    const size_t eol = bytes.find(kLineEnd, at);
    if (eol == std::string_view::npos) {
      if (bytes.size() - at > kMaxChunkLine) return Refuse(400, "分块长度行不合法");
      return std::nullopt;
    }
    std::string_view line = bytes.substr(at, eol - at);
    const std::optional<size_t> size =
        Number(Trim(line.substr(0, line.find(';'))), 16, SIZE_MAX / 2);
    if (!size) return Refuse(400, "分块长度行不合法");
    if (*size > limits.max_body_bytes - data) return TooLarge(limits);
    at = eol + kLineEnd.size();
    if (*size == 0) {
      // Trailer fields up to an empty line.
      for (;;) {
        const size_t next = bytes.find(kLineEnd, at);
        if (next == std::string_view::npos) {
          if (bytes.size() - at > limits.max_head_bytes) return Refuse(431, "分块尾部字段过长");
          return std::nullopt;
        }
        const bool empty = next == at;
        at = next + kLineEnd.size();
        if (empty) {
          *end = at;
          return std::nullopt;
        }
      }
    }
    data += *size;
    if (bytes.size() < at + *size + kLineEnd.size()) return std::nullopt;
    if (bytes.substr(at + *size, kLineEnd.size()) != kLineEnd) {
      return Refuse(400, "分块数据后缺少换行");
    }
    at += *size + kLineEnd.size();
  }
}

}  // namespace

RequestScan ScanRequest(std::string_view bytes, const ConnectionLimits& limits) {
  const std::string too_long_head = "请求头超过 " + std::to_string(limits.max_head_bytes) + " 字节";
  const size_t blank = bytes.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    if (bytes.size() > limits.max_head_bytes) return Refuse(431, too_long_head);
    return {};
  }
  const size_t head = blank + 4;
  if (head > limits.max_head_bytes) return Refuse(431, too_long_head);

  RequestScan scan;
  std::optional<size_t> length;
  bool encoded = false, chunked = false;
  // Header fields, after the request line.
  for (size_t at = bytes.find(kLineEnd) + kLineEnd.size(); at < head - kLineEnd.size();) {
    const size_t eol = bytes.find(kLineEnd, at);
    const std::string_view field = bytes.substr(at, eol - at);
    const size_t colon = field.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view name = field.substr(0, colon);
      const std::string_view value = Trim(field.substr(colon + 1));
      if (SameWord(name, "Content-Length")) {
        const std::optional<size_t> n = Number(value, 10, SIZE_MAX / 2);
        if (!n || (length && *length != *n)) return Refuse(400, "Content-Length 不合法");
        length = n;
      } else if (SameWord(name, "Transfer-Encoding")) {
        encoded = true;
        const size_t comma = value.rfind(',');
        chunked = SameWord(Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)),
                           "chunked");
      } else if (SameWord(name, "Expect") && SameWord(value, "100-continue")) {
        scan.expect_begin = at;
        scan.expect_end = eol + kLineEnd.size();
      }
    }
    at = eol + kLineEnd.size();
  }
  // Two ways of delimiting one body could be read differently by another program on the way.
  if (encoded && (length || !chunked)) return Refuse(400, "请求体的长度无法确定");
  if (length && *length > limits.max_body_bytes) return TooLarge(limits);

  size_t end = head;
  if (length) {
    end = head + *length;
  } else if (chunked) {
    end = SIZE_MAX;
    if (std::optional<RequestScan> refused = ScanChunks(bytes, head, limits, &end)) return *refused;
  }
  if (end > bytes.size()) {
    scan.expects_continue = scan.expect_end != 0;
    scan.expect_begin = scan.expect_end = 0;
    return scan;
  }
  scan.kind = RequestScan::kComplete;
  scan.length = end;
  return scan;
}

namespace {

// One complete request to the routes; the answer is kept for the loop to write, so no worker
// waits for a client that reads slowly.
class RequestStream : public httplib::Stream {
 public:
  RequestStream(int fd, std::string request, std::string ip, int port)
      : fd_(fd), request_(std::move(request)), ip_(std::move(ip)), port_(port) {}

  bool is_readable() const override { return at_ < request_.size(); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    const size_t n = std::min(size, request_.size() - at_);
    std::memcpy(ptr, request_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    answer_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ip_;
    port = port_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip.clear();
    port = 0;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
    char host[NI_MAXHOST], serv[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      ip = host;
      port = std::atoi(serv);
    }
  }
  socket_t socket() const override { return fd_; }

  std::string TakeAnswer() { return std::move(answer_); }

 private:
  int fd_;
  std::string request_;
  size_t at_ = 0;
  std::string ip_;
  int port_;
  std::string answer_;
};

const char* Reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

struct Conn {
  std::string in;           // received and not yet handed to a worker
  Clock::time_point since;  // when it became ready for its next request, or began draining
  std::string ip;
  int port = 0;
  bool busy = false;       // a worker answers its request
  bool sending = false;    // its answer is being written
  bool keep = false;       // once the answer is out, it waits for the next request
  std::string out;         // the answer
  size_t sent = 0;         // how much of it the socket took
  bool draining = false;   // refused: what still comes is dropped until the client closes
  bool continued = false;  // "100 Continue" was sent for the request in progress
  size_t served = 0;
};

}  // namespace

struct Connections::State {
  Routes& routes;
  int listener;
  ConnectionLimits limits;
  int epoll = -1;
  int wake = -1;
  std::atomic<bool> stopping{false};
  std::mutex mu;
  struct Answered {
    int fd;
    bool keep;  // the connection stays open for another request
    std::string answer;
  };
  std::vector<Answered> returned;       // by workers
  std::unordered_map<int, Conn> conns;  // by socket; only the loop's thread touches it
  std::unordered_map<std::string, size_t> per_address;
  size_t busy = 0;
  size_t sending = 0;
  std::unique_ptr<httplib::ThreadPool> pool;

  State(Routes& r, int l, ConnectionLimits lim) : routes(r), listener(l), limits(lim) {}

  void Watch(int fd, uint32_t events = EPOLLIN, int op = EPOLL_CTL_ADD) {
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = fd;
    epoll_ctl(epoll, op, fd, &ev);
  }

  void Close(int fd) {
    auto it = conns.find(fd);
    if (it == conns.end()) return;
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    if (it->second.sending) --sending;
    if (--per_address[it->second.ip] == 0) per_address.erase(it->second.ip);
    conns.erase(it);
  }

  // Closes, of the connections no worker holds (of `ip` when given), the one that has waited
  // longest for its request or for its answer to be taken; false when workers hold them all.
  bool Evict(const std::string* ip) {
    int oldest = -1;
    Clock::time_point since = Clock::time_point::max();
    for (const auto& [fd, c] : conns) {
      if (!c.busy && (ip == nullptr || c.ip == *ip) && c.since < since) {
        oldest = fd;
        since = c.since;
      }
    }
    if (oldest < 0) return false;
    Close(oldest);
    return true;
  }

  void Accept() {
    for (;;) {
      sockaddr_storage addr{};
      socklen_t len = sizeof addr;
      const int fd =
          accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // Out of descriptors: the longest waiting gives way, and the kernel's queue keeps the
        // newcomer until the next round.
        if (errno == EMFILE || errno == ENFILE) Evict(nullptr);
        return;
      }
      char host[NI_MAXHOST] = "", serv[NI_MAXSERV] = "0";
      getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                  NI_NUMERICHOST | NI_NUMERICSERV);
      const std::string ip = host;
      const bool room = (per_address[ip] < limits.max_waiting_per_address || Evict(&ip)) &&
                        (conns.size() < limits.max_waiting || Evict(nullptr));
      if (!room) {
        if (per_address[ip] == 0) per_address.erase(ip);
        close(fd);
        continue;
      }
      const int yes = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // Nagle would hold answers
      Conn& c = conns[fd];
      c.ip = ip;
      c.port = std::atoi(serv);
      c.since = Clock::now();
      ++per_address[ip];
      Watch(fd);
    }
  }

  // Answers a refused request at once and drops the rest of what the client sends.
  void Refuse(int fd, Conn& c, int status, const std::string& message) {
    const std::string body = ResponseError(kInvalid, message);
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                               "\r\nContent-Type: " + kJSONContentType +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n" +
                               body;
    send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(fd, SHUT_WR);
    c.in.clear();
    c.draining = true;
    c.since = Clock::now();
  }

  void Advance(int fd) {
    Conn& c = conns.at(fd);
    const RequestScan scan = ScanRequest(c.in, limits);
    if (scan.kind == RequestScan::kRefused) {
      Refuse(fd, c, scan.status, scan.message);
      return;
    }
    if (scan.kind == RequestScan::kIncomplete) {
      if (scan.expects_continue && !c.continued) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        send(fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        c.continued = true;
      }
      return;
    }
    std::string request = c.in.substr(0, scan.length);
    c.in.erase(0, scan.length);
    // The expectation is met here already; the routes would answer it a second time.
    if (scan.expect_end != 0) request.erase(scan.expect_begin, scan.expect_end - scan.expect_begin);
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    c.busy = true;
    c.continued = false;
    ++busy;
    const bool last = stopping || ++c.served >= limits.max_requests_per_connection;
    pool->enqueue([this, fd, last, ip = c.ip, port = c.port, request = std::move(request)] {
      RequestStream stream(fd, request, ip, port);
      bool closed = false;
      const bool answered = routes.process_request(stream, last, closed, [](httplib::Request&) {});
      {
        std::lock_guard<std::mutex> lock(mu);
        returned.push_back({fd, answered && !closed && !last, stream.TakeAnswer()});
      }
      const uint64_t one = 1;
      (void)!write(wake, &one, sizeof one);
    });
  }

  void Receive(int fd) {
    auto it = conns.find(fd);
    if (it == conns.end() || it->second.busy) return;
    Conn& c = it->second;
    if (c.sending) {
      Send(fd, true);
      return;
    }
    // Enough for any request the limits let through and a little more, so a refusal is certain.
    const size_t most = limits.max_head_bytes + 2 * limits.max_body_bytes + 2 * kMaxChunkLine;
    char buf[65536];
    for (;;) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n > 0) {
        if (!c.draining) c.in.append(buf, static_cast<size_t>(n));
        if (c.in.size() > most) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      Close(fd);  // the client closed, or the connection failed
      return;
    }
    if (!c.draining) Advance(fd);
  }

  // Writes what the socket takes of the answer; once all of it is out, the connection waits for
  // its next request or closes.
  void Send(int fd, bool watched) {
    Conn& c = conns.at(fd);
    while (c.sent < c.out.size()) {
      const ssize_t n =
          send(fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        c.sent += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!watched) Watch(fd, EPOLLOUT);
        return;
      } else {
        Close(fd);
        return;
      }
    }
    c.sending = false;
    --sending;
    std::string().swap(c.out);
    if (!c.keep || stopping) {
      Close(fd);
      return;
    }
    c.since = Clock::now();
    Watch(fd, EPOLLIN, watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD);
    Advance(fd);  // a pipelined request may be there already
  }

  void TakeReturned() {
    std::vector<Answered> back;
    {
      std::lock_guard<std::mutex> lock(mu);
      back.swap(returned);
    }
    for (Answered& a : back) {
      Conn& c = conns.at(a.fd);
      c.busy = false;
      --busy;
      c.sending = true;
      ++sending;
      c.keep = a.keep;
      c.out = std::move(a.answer);
      c.sent = 0;
      c.since = Clock::now();
      Send(a.fd, false);
    }
  }

  void Expire() {
    const Clock::time_point now = Clock::now();
    std::vector<int> late;
    for (const auto& [fd, c] : conns) {
      const std::chrono::milliseconds allowed = c.sending    ? kWriteDeadline
                                                : c.draining ? kDrainTime
                                                             : limits.request_deadline;
      if (!c.busy && now - c.since > allowed) late.push_back(fd);
    }
    for (int fd : late) {
      Conn& c = conns.at(fd);
      if (c.sending || c.draining || c.in.empty()) {
        Close(fd);
      } else {
        Refuse(fd, c, 408,
               "请求没有在 " + std::to_string(limits.request_deadline.count() / 1000) +
                   " 秒内发送完整");
      }
    }
  }
};

Connections::Connections(Routes& routes, int listener, ConnectionLimits limits)
    : state_(new State(routes, listener, limits)) {}

Connections::~Connections() {
  if (state_->epoll >= 0) close(state_->epoll);
  if (state_->wake >= 0) close(state_->wake);
  delete state_;
}

void Connections::Stop() {
  state_->stopping = true;
  const uint64_t one = 1;
  if (state_->wake >= 0) (void)!write(state_->wake, &one, sizeof one);
}

bool Connections::Run() {
  State& s = *state_;
  s.epoll = epoll_create1(EPOLL_CLOEXEC);
  s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (s.epoll < 0 || s.wake < 0) return false;
  const int flags = fcntl(s.listener, F_GETFL);
  if (flags < 0 || fcntl(s.listener, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  s.Watch(s.listener);
  s.Watch(s.wake);
  s.pool = std::make_unique<httplib::ThreadPool>(s.limits.workers);
  bool accepting = true;
  Clock::time_point checked = Clock::now();
  for (;;) {
    if (s.stopping && accepting) {
      accepting = false;
      epoll_ctl(s.epoll, EPOLL_CTL_DEL, s.listener, nullptr);
      std::vector<int> idle;
      for (const auto& [fd, c] : s.conns) {
        if (!c.busy && !c.sending) idle.push_back(fd);
      }
      for (int fd : idle) s.Close(fd);
    }
    if (!accepting && s.busy == 0 && s.sending == 0) break;
    epoll_event events[64];
    const int n = epoll_wait(s.epoll, events, 64, 100);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == s.listener) {
        if (accepting) s.Accept();
      } else if (fd == s.wake) {
        uint64_t count;
        (void)!read(s.wake, &count, sizeof count);
      } else {
        s.Receive(fd);
      }
    }
    s.TakeReturned();
    // Deadlines are seconds long: looking ten times a second is plenty, however busy the loop.
    if (Clock::now() - checked >= std::chrono::milliseconds(100)) {
      checked = Clock::now();
      s.Expire();
    }
  }
  s.pool->shutdown();
  std::vector<int> left;
  for (const auto& [fd, c] : s.conns) left.push_back(fd);
  for (int fd : left) s.Close(fd);
  return true;
}

}  // namespace vantor::server
