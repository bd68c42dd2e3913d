// The loopback server seen from a plain socket: routing (exact, prefix,
// unknown), the refusal of malformed and non-GET requests, held replies,
// closing without an answer, request counts and a prompt stop.
#include "platform/desktop/LoopbackHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "RawSockets.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Reply = net::LoopbackHttpServer::Reply;

// Sends hand-written request text over a socket and compares the raw answer, so that status line,
// headers and body can be checked to the byte. fetch blocks until the answer is in or the
// connection has closed, so replies that are held or delayed are fetched on threads of their own.
// Before a test releases replies or stops the server it calls awaitRequest, because a release
// reaches only requests already counted. Each test has a server of its own, so routes and counts
// start out empty.
std::string get(std::string_view path) {
  return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

Reply replyWith(int status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  // Gives an empty string when the server closes the connection without answering.
  std::string fetch(std::string_view path) { return net_test::exchange(server.port(), get(path)); }
  // Waits until the server has seen `count` requests for `path`.
  void awaitRequest(std::string_view path, std::size_t count = 1) {
    // Counts add up over the server's life, so waiting for a second request to the same path means
    // asking for 2.
    ASSERT_TRUE(net_test::eventually([&] { return server.requestCount(path) >= count; }))
        << "the server never saw " << path;
  }

  net::LoopbackHttpServer server;
};

TEST_F(LoopbackHttpServerTest, AnExactRouteIsServedWithItsHeadersAndBody) {
  Reply reply = replyWith(200, R"({"ip":"203.0.113.7"})");
  reply.contentType = "application/json";
  server.route("/ip", reply);
  const std::string answer = fetch("/ip");
  EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_THAT(answer, HasSubstr("Content-Type: application/json\r\n"));
  // The body has 20 characters: 11 for the address, 2 quotes around it, 4 for the quoted key, the
  // colon and 2 braces.
  EXPECT_THAT(answer, HasSubstr("Content-Length: 20\r\n"));
  EXPECT_THAT(answer, HasSubstr("Connection: close\r\n"));
  // The blank line ends the headers, and matching the end of the answer shows that nothing follows
  // the body.
  EXPECT_THAT(answer, EndsWith("\r\n\r\n{\"ip\":\"203.0.113.7\"}"));
  EXPECT_EQ(server.url("/ip"), "http://127.0.0.1:" + std::to_string(server.port()) + "/ip");
}

TEST_F(LoopbackHttpServerTest, RoutesPickTheExactPathThenTheLongestPrefix) {
  // The handler receives the whole path, so it drops the 5 characters of "/geo/" itself; the next
  // one drops 8.
  server.routePrefix("/geo/", [](std::string_view path) {
    return replyWith(200, "geo " + std::string(path.substr(5)));
  });
  server.routePrefix("/geo/eu/", [](std::string_view path) {
    return replyWith(200, "eu " + std::string(path.substr(8)));
  });
  // Also lies under "/geo/", so the answer "fixed" shows that an exact route goes before a prefix.
  server.route("/geo/fixed", replyWith(200, "fixed"));

  const struct {
    const char* path;
    const char* status;
    const char* body;
  } cases[] = {
      {"/geo/203.0.113.7", "200", "geo 203.0.113.7"},
      {"/geo/eu/198.51.100.2", "200", "eu 198.51.100.2"},
      {"/geo/fixed", "200", "fixed"},
      {"/geo/203.0.113.7?fields=country", "200", "geo 203.0.113.7"},
      {"/geo", "404", "no route for /geo\n"},
      {"/elsewhere", "404", "no route for /elsewhere\n"},
  };
  for (const auto& c : cases) {
    const std::string answer = fetch(c.path);
    EXPECT_THAT(answer, StartsWith(std::string("HTTP/1.1 ") + c.status)) << c.path;
    EXPECT_THAT(answer, EndsWith(std::string("\r\n\r\n") + c.body)) << c.path;
  }
  // Two of the cases differ only in their query and add up under one path.
  EXPECT_EQ(server.requestCount("/geo/203.0.113.7"), 2u);  // the query is not part of the path
  // Requests without a route are counted too.
  EXPECT_EQ(server.requestCount("/elsewhere"), 1u);
  EXPECT_EQ(server.requestCount("/never"), 0u);
}

TEST_F(LoopbackHttpServerTest, AFailingHandlerGivesAServerErrorAndServingGoesOn) {
  // The return type is spelled out because a lambda that only throws would deduce void, which does
  // not fit a handler returning a Reply.
  server.routePrefix(
      "/bad/", [](std::string_view) -> Reply { throw std::runtime_error("no such country"); });
  server.route("/ok", replyWith(200, "ok"));
  EXPECT_THAT(fetch("/bad/x"), StartsWith("HTTP/1.1 500"));
  // The exception ends only the request that caused it.
  EXPECT_THAT(fetch("/ok"), StartsWith("HTTP/1.1 200"));
}

TEST_F(LoopbackHttpServerTest, MalformedOrOversizedRequestsGetBadRequest) {
  // With "/" routed, a malformed request for it that slipped through would get 200 and fail the
  // check.
  server.route("/", replyWith(200, "root"));
  // Each text breaks the request format in its own way: missing parts, no leading slash, a
  // lower-case method, another version, a doubled space, an extra word, a control character, a
  // path of over 3000 characters. The last has no blank line to end its headers, so it must be
  // refused for its size and not waited on.
  for (const std::string& request : {
           std::string("GARBAGE\r\n\r\n"),
           std::string("GET\r\n\r\n"),
           std::string("GET noslash HTTP/1.1\r\n\r\n"),
           std::string("get / HTTP/1.1\r\n\r\n"),
           std::string("GET / HTTP/2.0\r\n\r\n"),
           std::string("GET  / HTTP/1.1\r\n\r\n"),
           std::string("GET / HTTP/1.1 extra\r\n\r\n"),
           std::string("GET /a\x01 HTTP/1.1\r\n\r\n"),
           "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n\r\n",
           "GET / HTTP/1.1\r\nX-Filler: " + std::string(9000, 'f'),
       }) {
    EXPECT_THAT(net_test::exchange(server.port(), request), StartsWith("HTTP/1.1 400"))
        << request.substr(0, 40);
  }
  // The server still serves well-formed requests afterwards.
  EXPECT_THAT(fetch("/"), EndsWith("root"));
}

TEST_F(LoopbackHttpServerTest, MethodsOtherThanGetAreNotAllowed) {
  // The path exists, so the 405 can only come from the method, and the route's body must not
  // appear in the answer.
  server.route("/ip", replyWith(200, "203.0.113.7"));
  const std::string answer =
      net_test::exchange(server.port(), "POST /ip HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
  EXPECT_THAT(answer, StartsWith("HTTP/1.1 405"));
  EXPECT_THAT(answer, HasSubstr("Allow: GET\r\n"));
  EXPECT_THAT(answer, ::testing::Not(HasSubstr("203.0.113.7")));
}

TEST_F(LoopbackHttpServerTest, DelayedAndHeldRepliesWaitWithoutHoldingOthersUp) {
  Reply slow = replyWith(200, "slow");
  slow.delay = 300ms;
  server.route("/slow", slow);
  Reply held = replyWith(200, "held");
  held.held = true;
  server.route("/held", held);
  server.route("/fast", replyWith(200, "fast"));

  // Taken before the threads start, so the time measured further down includes the full delay of
  // the slow reply.
  const auto started = Clock::now();
  std::string slowAnswer;
  std::string heldAnswer;
  // Atomic because the test reads it while the thread may still write it; the two strings are read
  // only after their threads are joined.
  std::atomic<bool> heldAnswered{false};
  std::thread waiting([&] { slowAnswer = fetch("/slow"); });
  std::thread holding([&] {
    heldAnswer = fetch("/held");
    heldAnswered = true;
  });
  awaitRequest("/slow");  // both are in first
  awaitRequest("/held");

  // Runs with both other requests already at the server, so it would block here if they were
  // served one after another.
  EXPECT_THAT(fetch("/fast"), EndsWith("fast"));
  waiting.join();
  EXPECT_THAT(slowAnswer, EndsWith("slow"));
  EXPECT_GE(Clock::now() - started, 300ms);
  EXPECT_FALSE(heldAnswered) << "a held reply waits for its release, however long that takes";

  server.releaseHeld();
  holding.join();
  EXPECT_THAT(heldAnswer, EndsWith("held"));
}

TEST_F(LoopbackHttpServerTest, AReleaseLetsGoOnlyTheRequestsAlreadyCounted) {
  Reply held = replyWith(200, "held");
  held.held = true;
  server.route("/held", held);
  std::atomic<int> answered{0};
  std::thread first([&] {
    // Counts only an answer with the right body; an empty or different one leaves the number
    // unchanged.
    if (fetch("/held").ends_with("held")) ++answered;
  });
  // Releasing before the request is counted would leave it held, and the join below would never
  // return.
  awaitRequest("/held");
  server.releaseHeld();
  first.join();
  EXPECT_EQ(answered.load(), 1);

  // A request after the release waits for the next one.
  std::thread second([&] {
    if (fetch("/held").ends_with("held")) ++answered;
  });
  awaitRequest("/held", 2);
  // The earlier release must not have let this request through.
  EXPECT_EQ(answered.load(), 1);
  server.releaseHeld();
  second.join();
  EXPECT_EQ(answered.load(), 2);
}

TEST_F(LoopbackHttpServerTest, CloseWithoutAnswerSendsNothing) {
  Reply silent = replyWith(200, "never sent");
  silent.closeWithoutAnswer = true;
  server.route("/silent", silent);
  EXPECT_EQ(fetch("/silent"), "");
  // The request is counted even though it gets no answer.
  EXPECT_EQ(server.requestCount("/silent"), 1u);
}

TEST_F(LoopbackHttpServerTest, StopIsPromptEvenWithRepliesHeldBack) {
  Reply delayed = replyWith(200, "delayed");
  // Far longer than the 5 second bound, so a stop that waited for the delay would be noticed.
  delayed.delay = 10min;
  server.route("/delayed", delayed);
  Reply held = replyWith(200, "held");
  held.held = true;
  server.route("/held", held);
  // Starts as a value that no answer gives, so an empty string at the end shows that fetch really
  // returned with nothing.
  std::string delayedAnswer = "unset";
  std::string heldAnswer = "unset";
  std::thread waiting([&] { delayedAnswer = fetch("/delayed"); });
  std::thread holding([&] { heldAnswer = fetch("/held"); });
  // Both requests have to be waiting inside the server, or the stop would have nothing to
  // interrupt.
  awaitRequest("/delayed");
  awaitRequest("/held");

  const auto started = Clock::now();
  server.stop();
  // Far below the delay: the stop did not wait for it (a few hundredths of
  // a second on any machine; the bound only has to tell the two apart).
  EXPECT_LT(Clock::now() - started, 5s);
  waiting.join();
  holding.join();
  EXPECT_EQ(delayedAnswer, "");  // the connections were closed unanswered
  EXPECT_EQ(heldAnswer, "");
  server.stop();  // a second stop does nothing
}

TEST(LoopbackHttpServerPortTest, AGivenPortIsUsedAndATakenOneIsRefused) {
  std::uint16_t port = 0;
  {
    // Lets the server choose a free port and gives it back at the end of the scope, ready to be
    // asked for by number.
    net::LoopbackHttpServer picked;
    port = picked.port();
  }
  net::LoopbackHttpServer fixed(port);
  EXPECT_EQ(fixed.port(), port);
  // fixed still listens on the port, so the second constructor has to throw and not share it or
  // move to another.
  EXPECT_THROW(net::LoopbackHttpServer taken(port), std::runtime_error);
}

}  // namespace
