// The HTTP client against our loopback server: outcomes by status and by
// transport failure, the limits (timeouts, body size, address schemes),
// releasing, and a routine waiting on a held reply while frames keep coming.
// Replies that must not come in time are held until the test releases them,
// never merely slow, so no verdict depends on the machine's pace.
#include "platform/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "RawSockets.h"
#include "platform/desktop/LoopbackHttpServer.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/engine/TimedRoutine.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"

using ::testing::HasSubstr;
using Result = net::HttpRequest::Result;
using namespace std::chrono_literals;

namespace {

// Most tests give a loopback server its routes, start a GET through a client, poll that client
// until the shared request object is done, and then compare result, status, body and error text.
// The reply helpers build what the server is to send, testOptions sets the client's limits and
// pollUntilDone drives the transfers. Two tests leave the polling to the engine: there
// host->tick() carries a waiting routine or a simulated clock forward, and with it the request. A
// route has to be set before the GET it answers, since an unknown path gets a 404.
constexpr std::size_t kMaxBody = 64;
// A limit no loopback transfer comes near on any machine.
constexpr double kPatientSeconds = 30.0;

// Both time limits are 30 seconds unless a test passes its own total, so a timeout can decide only
// a case that asks for a short one, such as 0.4.
net::HttpClient::Options testOptions(double totalTimeoutSeconds = kPatientSeconds) {
  net::HttpClient::Options options;
  options.connectTimeoutSeconds = kPatientSeconds;
  options.totalTimeoutSeconds = totalTimeoutSeconds;
  // A body of 64 bytes is the largest accepted. The tests send 64, which succeeds, and 65 and 256,
  // which both end as "too large".
  options.maxBodyBytes = kMaxBody;
  return options;
}

net::LoopbackHttpServer::Reply replyWith(int status, std::string body) {
  net::LoopbackHttpServer::Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// A reply the server holds until the test releases it.
net::LoopbackHttpServer::Reply heldReply(std::string body) {
  // Status 200 shows that holding, not an error status, is what keeps the request open.
  net::LoopbackHttpServer::Reply reply = replyWith(200, std::move(body));
  reply.held = true;
  return reply;
}

// Polls until `request` is done; false when it is not done within the hang bound.
bool pollUntilDone(net::HttpClient& client, const net::HttpRequest& request) {
  // Each try polls first and looks afterwards, so a transfer that ends during this poll is noticed
  // in the same try.
  return testing_support::eventually([&] {
    client.poll();
    return request.isDone();
  });
}

class HttpClientTest : public testing_support::EngineTest {
 protected:
  // Declared before the client and so destroyed after it: transfers still open when a test ends
  // are closed while their server exists.
  net::LoopbackHttpServer server;
  net::HttpClient client{testOptions()};
};

// One row of the outcome table. setUp prepares the server before the GET to path, and the fields
// from result to errorPart are what the finished request must read.
struct OutcomeCase {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  std::function<void(net::LoopbackHttpServer&)> setUp;
  const char* path;
  Result result;
  // Zero in the rows that end as ConnectionError, even where the server answered 200 with a body
  // over the limit.
  long status;
  std::string body;
  const char* errorPart;  // empty: no error text expected
  // The default lets a row leave this last field out; only the timeout row sets it.
  double totalTimeoutSeconds = kPatientSeconds;
  // GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
  // the struct.
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class HttpClientOutcomeTest : public HttpClientTest,
                              public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HttpClientOutcomeTest, EndsWithTheResultTheReplyCalledFor) {
  const OutcomeCase& c = GetParam();
  c.setUp(server);
  // The time limit goes in at construction, so each row gets its own client, which hides the
  // fixture's member of the same name.
  net::HttpClient client{testOptions(c.totalTimeoutSeconds)};
  auto request = client.get(server.url(c.path));
  EXPECT_FALSE(request->isDone());
  // A transfer counts as active from get() on, before the first poll.
  EXPECT_EQ(client.activeTransfers(), 1u);

  ASSERT_TRUE(pollUntilDone(client, *request));
  EXPECT_EQ(request->result(), c.result);
  EXPECT_EQ(request->statusCode(), c.status);
  // Compared exactly in every row: a ProtocolError keeps the body the server sent, a
  // ConnectionError leaves none.
  EXPECT_EQ(request->body(), c.body);
  // The two cases need different checks, because HasSubstr with an empty string matches any text
  // and would let an unexpected error pass.
  if (std::string(c.errorPart).empty()) {
    EXPECT_EQ(request->error(), "");
  } else {
    EXPECT_THAT(request->error(), HasSubstr(c.errorPart));
  }
  EXPECT_EQ(client.activeTransfers(), 0u);
}

// The rows separate two kinds of failure. A complete reply with status 302, 404 or 503 is a
// ProtocolError and keeps status and body; a reply that is missing, late or too long is a
// ConnectionError. The 404 row sets no route and relies on the server's own answer. The closing
// lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    HttpClientReplies, HttpClientOutcomeTest,
    ::testing::Values(
        OutcomeCase{"OkWithBody", [](auto& s) { s.route("/ip", replyWith(200, "203.0.113.7")); },
                    "/ip", Result::Success, 200, "203.0.113.7", ""},
        OutcomeCase{"NoContentIsSuccess", [](auto& s) { s.route("/empty", replyWith(204, "")); },
                    "/empty", Result::Success, 204, "", ""},
        OutcomeCase{"NotFoundKeepsStatusAndBody", [](auto&) {}, "/missing", Result::ProtocolError,
                    404, "no route for /missing\n", "404"},
        OutcomeCase{"ServerErrorKeepsBody",
                    [](auto& s) { s.route("/geo", replyWith(503, "busy")); }, "/geo",
                    Result::ProtocolError, 503, "busy", "503"},
        OutcomeCase{"RedirectIsNotFollowed",
                    [](auto& s) {
                      s.route("/moved", replyWith(302, "elsewhere"));
                      s.route("/target", replyWith(200, "followed"));
                    },
                    "/moved", Result::ProtocolError, 302, "elsewhere", "302"},
        OutcomeCase{"ClosedWithoutAnswer",
                    [](auto& s) {
                      auto reply = replyWith(200, "never sent");
                      // The flag overrides the status and body set above, so the client sees only
                      // a closed connection. The expected text omits its first letter and so
                      // matches either case of it.
                      reply.closeWithoutAnswer = true;
                      s.route("/silent", reply);
                    },
                    "/silent", Result::ConnectionError, 0, "", "mpty reply"},
        OutcomeCase{"TotalTimeoutExceeded",
                    [](auto& s) { s.route("/held", heldReply("never in time")); }, "/held",
                    Result::ConnectionError, 0, "", "timed out", 0.4},
        OutcomeCase{"BodyAtTheLimit",
                    [](auto& s) { s.route("/full", replyWith(200, std::string(kMaxBody, 'x'))); },
                    "/full", Result::Success, 200, std::string(kMaxBody, 'x'), ""},
        OutcomeCase{
            "BodyOverTheLimit",
            [](auto& s) { s.route("/big", replyWith(200, std::string(kMaxBody + 1, 'x'))); },
            "/big", Result::ConnectionError, 0, "", "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server sends 4 * 64 = 256 bytes, and only the closing of the connection would mark the end
// of the body.
TEST_F(HttpClientTest, ABodyOfUndeclaredLengthIsCutOffAtTheLimit) {
  // No Content-Length: the limit can only be noticed while the body streams.
  net_test::OneShotServer raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                              std::string(kMaxBody * 4, 'y'));
  auto request = client.get(raw.url("/stream"));
  ASSERT_TRUE(pollUntilDone(client, *request));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_THAT(request->error(), HasSubstr("too large"));
  // The bytes that arrived before the cut are not handed out as a partial body.
  EXPECT_EQ(request->body(), "");
}

TEST_F(HttpClientTest, ARefusedConnectionIsAConnectionError) {
  std::uint16_t closedPort = 0;
  {
    // Picks a free port and gives it up at the end of the scope, so the address used below has no
    // listener.
    net::LoopbackHttpServer gone;
    closedPort = gone.port();
  }
  auto request = client.get("http://127.0.0.1:" + std::to_string(closedPort) + "/ip");
  ASSERT_TRUE(pollUntilDone(client, *request));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->statusCode(), 0);
  // Without its first letter the text matches both "Connect" and "connect".
  EXPECT_THAT(request->error(), HasSubstr("onnect"));
}

TEST_F(HttpClientTest, TransfersRunSideBySideAndEachFillsItsOwnRequest) {
  auto slow = replyWith(200, "slow");
  // The request started first is answered last, so the order of completion differs from the order
  // of the calls.
  slow.delay = 100ms;
  server.route("/a", slow);
  server.route("/b", replyWith(200, "b"));
  server.route("/c", replyWith(404, "c"));
  auto a = client.get(server.url("/a"));
  auto b = client.get(server.url("/b"));
  auto c = client.get(server.url("/c"));
  EXPECT_EQ(client.activeTransfers(), 3u);
  // poll() takes no particular request, so waiting for a can finish b and c as well; their own
  // waits then end on the first try.
  ASSERT_TRUE(pollUntilDone(client, *a));
  ASSERT_TRUE(pollUntilDone(client, *b));
  ASSERT_TRUE(pollUntilDone(client, *c));
  EXPECT_EQ(a->body(), "slow");
  EXPECT_EQ(b->body(), "b");
  EXPECT_EQ(c->result(), Result::ProtocolError);
  EXPECT_EQ(c->body(), "c");
  EXPECT_EQ(client.activeTransfers(), 0u);
  // One request per path shows that no transfer was repeated or sent to another's address.
  for (const char* path : {"/a", "/b", "/c"}) EXPECT_EQ(server.requestCount(path), 1u) << path;
}

// The list has other schemes, an address without a scheme, one with a single slash and one without
// a host.
TEST_F(HttpClientTest, AddressesThatAreNotWebAddressesAreRefusedAtOnce) {
  for (const std::string url : {"ftp://127.0.0.1/ip", "file:///etc/hostname", "gopher://x/1",
                                "127.0.0.1/ip", "http:/x", "https://", ""}) {
    auto request = client.get(url);
    // Checked without a poll in between: a refused request is already done when get() returns, and
    // it never counts as active.
    EXPECT_TRUE(request->isDone()) << url;
    EXPECT_EQ(request->result(), Result::ConnectionError) << url;
    EXPECT_EQ(request->error(), "only http:// and https:// addresses are fetched") << url;
  }
  EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(HttpClientTest, TheSchemeIsMatchedWithoutRegardToCase) {
  server.route("/ip", replyWith(200, "ok"));
  // Built by hand because server.url() writes the scheme in lower case.
  auto request = client.get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ip");
  ASSERT_TRUE(pollUntilDone(client, *request));
  EXPECT_EQ(request->result(), Result::Success);
}

TEST_F(HttpClientTest, ReleaseAbortsARunningTransferAndLeavesAFinishedOneAlone) {
  server.route("/slow", heldReply("late"));
  server.route("/quick", replyWith(200, "quick"));

  auto running = client.get(server.url("/slow"));
  auto finished = client.get(server.url("/quick"));
  // The held reply cannot arrive, so once the quick one is done the test has exactly one finished
  // and one running transfer to release.
  ASSERT_TRUE(pollUntilDone(client, *finished));
  ASSERT_FALSE(running->isDone());

  client.release(running);
  EXPECT_EQ(running->result(), Result::ConnectionError);
  EXPECT_EQ(running->error(), "released");
  EXPECT_EQ(client.activeTransfers(), 0u);
  // A later poll must not touch the released request or replace its error.
  client.poll();
  EXPECT_EQ(running->error(), "released");

  // Releasing after the end keeps the result and body already delivered.
  client.release(finished);
  EXPECT_EQ(finished->result(), Result::Success);
  EXPECT_EQ(finished->body(), "quick");
}

TEST_F(HttpClientTest, ClosingTheClientEndsItsRunningTransfers) {
  server.route("/slow", heldReply("late"));
  // Kept in a unique_ptr so that it can be destroyed in the middle of the test, while the request
  // lives on in the test's own pointer.
  auto other = std::make_unique<net::HttpClient>(testOptions());
  auto request = other->get(server.url("/slow"));
  other->poll();
  other.reset();
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, CurrentIsTheInstalledClientOrAFreshDefaultOne) {
  auto installed = std::make_shared<net::HttpClient>(testOptions());
  net::HttpClient::install(installed);
  EXPECT_EQ(&net::HttpClient::current(), installed.get());
  net::HttpClient::install(nullptr);
  net::HttpClient& fallback = net::HttpClient::current();
  // installed still owns the first client, so its address cannot have been reused and the
  // comparison means something.
  EXPECT_NE(&fallback, installed.get());
  // The default client is made once and then kept, not built anew by each call.
  EXPECT_EQ(&net::HttpClient::current(), &fallback);
}

// Waits in a routine for one GET, the way the game's lookups do.
struct Fetcher : engine::Component {
  // Results are kept in the component, since the routine's locals are gone once it has ended.
  std::string body;
  bool finished = false;

  // A routine keeps its parameters in its frame: the address is taken by value.
  // cppcheck-suppress passedByValue
  engine::TimedRoutine Fetch(net::HttpClient* client, std::string url) {
    // Lives in the routine's frame and so stays valid across the suspension below.
    auto request = client->get(url);
    co_await client->untilDone(request);
    body = request->body();
    // Set after the body, so whoever sees finished can read the complete text.
    finished = true;
  }
};

TEST_F(HttpClientTest, FramesKeepComingWhileARoutineWaitsForAHeldReply) {
  server.route("/held", heldReply("eventually"));
  net::HttpClient patient(testOptions());
  auto fetcher = make("Fetcher")->addComponent<Fetcher>();
  fetcher->startRoutine(fetcher->Fetch(&patient, server.url("/held")));

  // Frames until the request is at the server, then many more while its
  // reply is held: none of them waits for it. (A frame that did would end
  // only with the transfer's time limit, and the routine with no body.)
  ASSERT_TRUE(testing_support::eventually([&] {
    // The test never polls patient itself; the ticks have to bring the request to the server.
    host->tick();
    return server.requestCount("/held") == 1;
  }));
  for (int frame = 0; frame < 30; ++frame) host->tick();
  EXPECT_FALSE(fetcher->finished);
  EXPECT_EQ(host->runningRoutineCount(), 1u);

  // The request is already counted here, which matters because a release reaches only requests the
  // server has counted.
  server.releaseHeld();
  ASSERT_TRUE(testing_support::eventually([&] {
    host->tick();
    return fetcher->finished;
  }));
  EXPECT_EQ(fetcher->body, "eventually");
  EXPECT_EQ(host->runningRoutineCount(), 0u);
  EXPECT_EQ(patient.activeTransfers(), 0u);
}

TEST_F(HttpClientTest, OnASimulatedClockARequestIsDoneAtTheNextFrameWhateverTheServersSpeed) {
  // An immediate and a delayed answer must end at the same frame.
  for (const auto delay : {0ms, 80ms}) {
    SCOPED_TRACE(delay.count());
    auto reply = replyWith(200, "answered");
    reply.delay = delay;
    server.route("/stepped", reply);
    auto clock = std::make_shared<engine::SimulatedClock>();
    // Host and client share one clock: tick() advances it, and that advance completes the client's
    // transfers.
    host->setSimulatedClock(clock);
    net::HttpClient::Options options = testOptions();
    options.clock = clock;
    net::HttpClient stepped(options);
    ASSERT_TRUE(stepped.stepped());

    const auto request = stepped.get(server.url("/stepped"));
    // Long after the server answered, polling still shows nothing: only the
    // frame boundary carries the transfer to its end.
    std::this_thread::sleep_for(delay + 50ms);
    // By now 50 or 130 ms have passed, longer than the server's delay in either round.
    stepped.poll();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(stepped.activeTransfers(), 1u);

    host->tick();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->body(), "answered");
    EXPECT_EQ(stepped.activeTransfers(), 0u);
    // Detaches this round's clock from the host before the next round brings its own.
    host->setSimulatedClock(nullptr);
  }
}

}  // namespace
