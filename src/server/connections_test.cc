#include "server/connections.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor::server {
namespace {

// Where one request ends in what a connection received: the front hands over whole requests
// only, and refuses at once what it must not wait for.
TEST(ScanRequestTest, DelimitsWholeRequestsAndRefusesWhatCannotFit) {
  ConnectionLimits limits;
  limits.max_head_bytes = 128;
  limits.max_body_bytes = 16;
  const std::string post = "POST /a HTTP/1.1\r\n";
  const std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
  const std::string extension = chunked + "3;x=y\r\nabc\r\n0\r\n\r\n";
  const std::string trailer = chunked + "3\r\nabc\r\n0\r\nT: v\r\n\r\n";
  const std::string big_head = "GET / HTTP/1.1\r\nX: " + std::string(120, 'x') + "\r\n\r\n";
  struct Case {
    std::string bytes;
    RequestScan::Kind kind;
    size_t length = 0;  // kComplete: the request's bytes
    int status = 0;     // kRefused
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: h\r\n", RequestScan::kIncomplete},
      {"GET / HTTP/1.1\r\nHost: h\r\n\r\nGET / HTTP/1.1\r\n", RequestScan::kComplete, 27},
      {post + "Content-Length: 5\r\n\r\nabc", RequestScan::kIncomplete},
      {post + "content-length: 5\r\n\r\nabcdeGET", RequestScan::kComplete, 44},
      {post + "Content-Length: 17\r\n\r\n", RequestScan::kRefused, 0, 413},
      {post + "Content-Length: 99999999999999999999999\r\n\r\n", RequestScan::kRefused, 0, 400},
      {post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", RequestScan::kRefused, 0, 400},
      {post + "Content-Length: -1\r\n\r\n", RequestScan::kRefused, 0, 400},
      {post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", RequestScan::kRefused, 0,
       400},
      {post + "Transfer-Encoding: gzip\r\n\r\n", RequestScan::kRefused, 0, 400},
      {chunked + "3\r\nabc\r\n", RequestScan::kIncomplete},
      {chunked + "3\r\nabc\r\n0\r\nT: v\r\n", RequestScan::kIncomplete},
      {extension, RequestScan::kComplete, extension.size()},
      {trailer + "GET", RequestScan::kComplete, trailer.size()},
      {chunked + "9\r\n123456789\r\n8\r\n12345678\r\n", RequestScan::kRefused, 0, 413},
      {chunked + "zz\r\n", RequestScan::kRefused, 0, 400},
      {chunked + "3\r\nabcX\r\n", RequestScan::kRefused, 0, 400},
      {std::string(129, 'G'), RequestScan::kRefused, 0, 431},
      {big_head, RequestScan::kRefused, 0, 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const RequestScan scan = ScanRequest(c.bytes, limits);
    EXPECT_EQ(scan.kind, c.kind);
    EXPECT_EQ(scan.length, c.length);
    EXPECT_EQ(scan.status, c.status);
    if (c.kind == RequestScan::kRefused) {
      EXPECT_FALSE(scan.message.empty());
    }
  }
}

// A client that waits for "100 Continue" is told to go on, and the request handed over no longer
// asks for it, so the routes do not answer it a second time.
TEST(ScanRequestTest, AnExpectationIsMetByTheFront) {
  ConnectionLimits limits;
  const std::string head = "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
  const RequestScan waiting = ScanRequest(head, limits);
  EXPECT_EQ(waiting.kind, RequestScan::kIncomplete);
  EXPECT_TRUE(waiting.expects_continue);

  const std::string whole = head + "{}";
  const RequestScan done = ScanRequest(whole, limits);
  ASSERT_EQ(done.kind, RequestScan::kComplete);
  EXPECT_EQ(done.length, whole.size());
  EXPECT_EQ(whole.substr(done.expect_begin, done.expect_end - done.expect_begin),
            "Expect: 100-continue\r\n");
}

}  // namespace
}  // namespace vantor::server
