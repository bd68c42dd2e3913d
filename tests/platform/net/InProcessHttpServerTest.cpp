// The in-process stand-in server against the loopback one: the stepped HTTP
// client gets the same outcome from both, at the same settle, for every kind
// of reply; held replies wait for the release; the client's limits hold; a
// request whose server has gone ends; and only the server's own address
// reaches it.
#include "platform/net/InProcessHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/LoopbackHttpServer.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRoutes.h"

using ::testing::HasSubstr;
using Reply = net::HttpRoutes::Reply;
using Result = net::HttpRequest::Result;
using namespace std::chrono_literals;

namespace {

// Runs the same GET against two server types and compares what the request reads, so that the
// loopback server supplies the expected values for the in-process one. FetchFrom builds server,
// routes, clock and client and returns the outcome as a Seen, which the comparing test checks
// field by field. A client given a simulated clock finishes its transfers when the clock advances,
// not when it is polled; the test with held replies leaves the clock out and polls in real time.
// The other tests destroy a server under a waiting request and check which addresses lead to which
// server.
constexpr std::size_t kMaxBody = 64;

// Setting the clock is what makes the client stepped. The caller passes a copy of its pointer and
// keeps its own, which it needs to advance the time.
net::HttpClient::Options SteppedOptions(std::shared_ptr<engine::SimulatedClock> clock,
                                        double totalTimeoutSeconds = 30.0) {
  net::HttpClient::Options options;
  options.totalTimeoutSeconds = totalTimeoutSeconds;
  options.maxBodyBytes = kMaxBody;
  options.clock = std::move(clock);
  return options;
}

Reply ReplyWith(int status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// Copies of everything the request showed, because the server and client they came from are gone
// when FetchFrom returns. The initial values are those of a request that has not ended.
struct Seen {
  bool doneBeforeSettle = false;
  bool doneAfterSettle = false;
  Result result = Result::InProgress;
  long status = 0;
  std::string body;
  std::string error;
  std::size_t counted = 0;
};

// One GET of `target` from a server with `routes` set, through a stepped
// client: what the request reads before the clock settles and after.
template <typename Server>
Seen FetchFrom(const std::vector<std::pair<std::string, Reply>>& routes,
               const std::string& target) {
  // Works for any type with route, routePrefix, url and requestCount. Being declared first, the
  // server outlives the client that talks to it.
  Server server;
  for (const auto& [path, reply] : routes) server.route(path, reply);
  // Set for every case, so /echo/x matches both this prefix and its own exact route, and the
  // answer 201 "exact" shows which one wins.
  server.routePrefix("/echo/",
                     [](std::string_view path) { return ReplyWith(200, std::string(path)); });
  auto clock = std::make_shared<engine::SimulatedClock>();
  net::HttpClient client(SteppedOptions(clock));
  const auto request = client.get(server.url(target));
  client.poll();  // stepped: does nothing
  Seen seen;
  seen.doneBeforeSettle = request->isDone();
  // One step of about 16.7 ms is shorter than the 30 ms delay of the slow case, yet that request
  // must be done too: the settle ends the transfer whatever the server's delay.
  clock->advanceTo(1.0 / 60.0);
  seen.doneAfterSettle = request->isDone();
  seen.result = request->result();
  seen.status = request->statusCode();
  seen.body = request->body();
  seen.error = request->error();
  // Requests are counted by path without the query: for "/ip?format=text" the mark is found at
  // index 3 and "/ip" is looked up. Without a query, find gives npos and the whole target is kept.
  seen.counted = server.requestCount(target.substr(0, target.find('?')));
  return seen;
}

TEST(InProcessHttpServerTest, TheSteppedClientGetsWhatTheLoopbackServerWouldGiveAtTheSameSettle) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Reply>> routes;
    std::string target;
  };
  Reply slow = ReplyWith(200, "slow but in time");
  slow.delay = 30ms;
  Reply silent = ReplyWith(200, "never sent");
  silent.closeWithoutAnswer = true;
  const Case cases[] = {
      {"ok", {{"/ip", ReplyWith(200, "203.0.113.7\n")}}, "/ip"},
      {"query ignored", {{"/ip", ReplyWith(200, "x")}}, "/ip?format=text"},
      {"no content", {{"/none", ReplyWith(204, "")}}, "/none"},
      {"unknown path", {}, "/missing"},
      {"server error", {{"/geo", ReplyWith(503, "busy")}}, "/geo"},
      {"redirect not followed", {{"/moved", ReplyWith(302, "elsewhere")}}, "/moved"},
      {"prefix handler", {}, "/echo/198.51.100.1/json/"},
      {"exact beats prefix", {{"/echo/x", ReplyWith(201, "exact")}}, "/echo/x"},
      {"delayed", {{"/slow", slow}}, "/slow"},
      {"body at the limit", {{"/full", ReplyWith(200, std::string(kMaxBody, 'x'))}}, "/full"},
      {"body over the limit", {{"/big", ReplyWith(200, std::string(kMaxBody + 1, 'x'))}}, "/big"},
      {"closed without answer", {{"/silent", silent}}, "/silent"},
  };
  // Each case gets a fresh server and client of either type, so counts and routes do not carry
  // over.
  for (const Case& c : cases) {
    const Seen loopback = FetchFrom<net::LoopbackHttpServer>(c.routes, c.target);
    const Seen inProcess = FetchFrom<net::InProcessHttpServer>(c.routes, c.target);
    // The fixed expectations stand beside the comparisons so that two servers failing in the same
    // way would not pass.
    EXPECT_FALSE(inProcess.doneBeforeSettle) << c.name;
    EXPECT_EQ(inProcess.doneBeforeSettle, loopback.doneBeforeSettle) << c.name;
    EXPECT_TRUE(inProcess.doneAfterSettle) << c.name;
    EXPECT_EQ(inProcess.doneAfterSettle, loopback.doneAfterSettle) << c.name;
    EXPECT_EQ(inProcess.result, loopback.result) << c.name;
    EXPECT_EQ(inProcess.status, loopback.status) << c.name;
    EXPECT_EQ(inProcess.body, loopback.body) << c.name;
    // Only the presence of an error is compared, as the wording may differ between the servers.
    EXPECT_EQ(inProcess.error.empty(), loopback.error.empty()) << c.name;
    EXPECT_EQ(inProcess.counted, loopback.counted) << c.name;
  }
}

TEST(InProcessHttpServerTest, AHeldReplyWaitsForTheReleaseAndOneNeverReleasedTimesOut) {
  net::InProcessHttpServer server;
  Reply held = ReplyWith(200, "released");
  held.held = true;
  server.route("/held", held);
  // Without a clock the limit of 0.2 seconds runs in real time.
  net::HttpClient::Options options;
  options.totalTimeoutSeconds = 0.2;
  net::HttpClient client(options);  // real time: polled like a frame loop

  const auto released = client.get(server.url("/held"));
  for (int poll = 0; poll < 3; ++poll) client.poll();
  EXPECT_FALSE(released->isDone());
  server.releaseHeld();
  // Sent after the release, so it is held again although its path is the same.
  const auto later = client.get(server.url("/held"));  // counted after the release
  // A single poll has to deliver the released reply, and must leave the later request open.
  client.poll();
  ASSERT_TRUE(released->isDone());
  EXPECT_EQ(released->result(), Result::Success);
  EXPECT_EQ(released->body(), "released");
  EXPECT_FALSE(later->isDone());

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a hang bound only
  while (!later->isDone() && std::chrono::steady_clock::now() < deadline) client.poll();
  EXPECT_EQ(later->result(), Result::ConnectionError);
  EXPECT_THAT(later->error(), HasSubstr("timeout"));
  // The request that timed out counts as well as the one that was answered.
  EXPECT_EQ(server.requestCount("/held"), 2u);
}

TEST(InProcessHttpServerTest, ARequestWhoseServerHasGoneEndsAsAConnectionError) {
  auto clock = std::make_shared<engine::SimulatedClock>();
  net::HttpClient client(SteppedOptions(clock));
  std::string address;
  // Declared outside the block so that the request outlives its server.
  std::shared_ptr<net::HttpRequest> waiting;
  {
    net::InProcessHttpServer server;
    Reply held = ReplyWith(200, "never");
    held.held = true;
    server.route("/held", held);
    address = server.url("/held");
    waiting = client.get(address);
  }
  // One second is well below the client's limit of 30, so it is the missing server that ends the
  // request, not a timeout.
  clock->advanceTo(1.0);
  ASSERT_TRUE(waiting->isDone());
  EXPECT_EQ(waiting->result(), Result::ConnectionError);
  EXPECT_THAT(waiting->error(), HasSubstr("went away"));
  EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST(InProcessHttpServerTest, OnlyTheServersOwnAddressReachesIt) {
  net::InProcessHttpServer first;
  net::InProcessHttpServer second;
  EXPECT_NE(first.url("/"), second.url("/"));
  std::string target;
  // On a match Reach returns the server and writes the path with its query into target; an address
  // without a path gives "/".
  EXPECT_NE(net::InProcessHttpServer::Reach(first.url("/a/b?c=d"), target), nullptr);
  EXPECT_EQ(target, "/a/b?c=d");
  EXPECT_NE(net::InProcessHttpServer::Reach(first.url(""), target), nullptr);
  EXPECT_EQ(target, "/");
  // The first entry adds a 0 to the server's own address, so comparing only the beginning of the
  // address would wrongly accept it.
  const std::vector<std::string> others = {first.url("") + "0/ip", "http://127.0.0.1:1/ip",
                                           "http://in-process-0.invalid/ip", "in-process"};
  for (const std::string& other : others) {
    EXPECT_EQ(net::InProcessHttpServer::Reach(other, target), nullptr) << other;
  }
  first.route("/ip", ReplyWith(200, "first"));
  second.route("/ip", ReplyWith(200, "second"));
  auto clock = std::make_shared<engine::SimulatedClock>();
  net::HttpClient client(SteppedOptions(clock));
  const auto fromFirst = client.get(first.url("/ip"));
  const auto fromSecond = client.get(second.url("/ip"));
  // Released before the clock moves; the other transfer of the same client must still complete.
  client.release(fromSecond);
  clock->advanceTo(1.0);
  EXPECT_EQ(fromFirst->body(), "first");
  EXPECT_EQ(fromSecond->result(), Result::ConnectionError);
  EXPECT_EQ(fromSecond->error(), "released");
  // Counted although it was released before any settle: the server sees the request as soon as
  // get() is called.
  EXPECT_EQ(second.requestCount("/ip"), 1u);
}

}  // namespace
