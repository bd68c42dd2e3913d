// The ads client against our host's simulated ads SDK and consent service,
// and its EU detection over real HTTP against a loopback server: consent to
// initialisation, loading, both show forms, reloading, the privacy options,
// the failure lines, and the EU check that never holds a frame up.
#include "ads/GoogleMobAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/ads/SimulatedMobileAds.h"
#include "platform/ads/SimulatedRewardedAd.h"
#include "platform/desktop/LoopbackHttpServer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/net/HttpClient.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"

namespace {

using game::GoogleMobAds;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Reply = net::LoopbackHttpServer::Reply;

// Starts from a default Reply, so the held and closed-connection flags keep their defaults unless
// a caller changes them.
Reply Body(std::string body, int status = 200) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// Held by the server until the test releases it.
Reply Held(std::string body) {
  Reply reply = Body(std::move(body));
  reply.held = true;
  return reply;
}

// The connection closes with no HTTP answer, so the client meets a failed transfer and not a
// status code.
Reply Silent() {
  Reply reply;
  reply.closeWithoutAnswer = true;
  return reply;
}

// The constructor prepares the options, the server and the endpoints, but the SDK is made later,
// in Start or in a test's own loop. That gap is where a test changes `options` or replaces a
// route.
class GoogleMobAdsTest : public testing_support::EngineTest {
 protected:
  GoogleMobAdsTest() {
    // Short delays keep the tests quick while an answer still comes later than the call that asked
    // for it.
    options.initDelaySeconds = 0.02;
    options.loadLatencySeconds = 0.02;
    options.callbackDelaySeconds = 0.0;
    options.showSeconds = 1.0;
    // With this route and the country below, the EU check succeeds unless a test replaces one of
    // them. The newline at the end of the body is part of the normal case and must be tolerated.
    server.route("/ip", Body("203.0.113.7\n"));
    Country("Germany", "DEU");
    // The limits are long so that a reply held back by the server does not end as a timeout during
    // a test.
    net::HttpClient::install(std::make_shared<net::HttpClient>(
        net::HttpClient::Options{.connectTimeoutSeconds = 30, .totalTimeoutSeconds = 30}));
    // The endpoints are static state of the client and are set before any client exists, so its
    // first request already goes to the loopback server.
    GoogleMobAds::SetEndpoints(
        {"ca-app-pub-7310426158302947/4813920576", server.url("/ip"), server.url("/geo/")});
  }
  // The SDK, the HTTP client and the client's state go with the engine.
  ~GoogleMobAdsTest() override { host.reset(); }

  // Sets the geolocation answer; a later call replaces it. The handler holds copies because it
  // runs after this function has returned. Both strings go into the JSON unescaped, so they must
  // not contain quotes or backslashes.
  void Country(std::string name, std::string code) {
    server.routePrefix("/geo/", [name, code](std::string_view) {
      return Body("{\"country_name\": \"" + name + "\", \"country_code_iso3\": \"" + code +
                  "\", \"currency\": \"EUR\"}");
    });
  }

  // Makes the SDK and the client and runs the client's first frame.
  GoogleMobAds& Start() {
    // The SDK has to be installed before the tick, because the client starts its consent request
    // in its first frame.
    sdk = std::make_shared<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), options);
    adsdk::MobileAds::install(sdk);
    ads = make("Ads")->addComponent<GoogleMobAds>();
    host->tick();
    return *ads;
  }
  // Frames until nothing is on its way: the SDK idle, its events run, no
  // HTTP transfer left.
  void Settle() {
    // Needs `sdk` to be set. The SDK is asked first because its work ends by queueing events for
    // the dispatcher; a pending count taken earlier could miss them. A frame can start new work,
    // such as the load after the initialisation or the second HTTP request, so the three
    // conditions are checked again after each tick.
    const bool settled = testing_support::eventually([&] {
      const bool quiet = sdk->waitForIdle(std::chrono::milliseconds(5)) &&
                         host->dispatcher().pendingCount() == 0 &&
                         net::HttpClient::current().activeTransfers() == 0;
      if (!quiet) host->tick();
      return quiet;
    });
    EXPECT_TRUE(settled) << "the SDK did not settle";
  }
  // Game time for the ad's turn on screen.
  void Watch() {
    // These frames have to outlast the one second in `options.showSeconds`, so a longer ad needs
    // more of them. Settle then waits for the load that follows the closing.
    for (int i = 0; i < 90; ++i) host->tick();
    Settle();
  }
  // Matches the start of a line, for messages that end in something variable such as a response id
  // or an error text. The order of the log is kept, so the last element is the newest line.
  std::vector<std::string> Lines(engine::LogLevel level, std::string_view start) {
    std::vector<std::string> found;
    for (const std::string& line : log->messages(level)) {
      if (line.starts_with(start)) found.push_back(line);
    }
    return found;
  }

  // Declared first and so destroyed last among these members; the engine and its HTTP client are
  // already gone by then, because the destructor resets the host.
  net::LoopbackHttpServer server;
  adsdk::SimulatedAdsOptions options;
  // Null until the SDK is made, which the tests that loop over several clients use to make it just
  // once.
  std::shared_ptr<adsdk::SimulatedMobileAds> sdk;
  engine::Ref<GoogleMobAds> ads;
};

TEST_F(GoogleMobAdsTest, StartUpGoesFromConsentToALoadedAdWithEventsOnTheMainThread) {
  GoogleMobAds& client = Start();
  EXPECT_EQ(GoogleMobAds::instance.tryGet(), &client);
  // The SDK answers on its own thread; nothing reaches the game before a frame.
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
  EXPECT_FALSE(log->contains("Consent form loaded"));
  Settle();
  // A superset check, because the EU check writes its own line into the same log while the ad
  // starts up.
  EXPECT_THAT(log->messages(engine::LogLevel::Info),
              ::testing::IsSupersetOf({"Consent form loaded", "Initializing Admob",
                                       "Adapter: com.stagestrike.ads.StageStrikeAdapter is "
                                       "initialized.",
                                       "Loading the rewarded ad."}));
  EXPECT_THAT(Lines(engine::LogLevel::Info, "Rewarded ad loaded with response : { response id: "),
              ::testing::SizeIs(1));
  EXPECT_TRUE(GoogleMobAds::admobInitialized);
  ASSERT_NE(client.rewardedAd(), nullptr);
  EXPECT_TRUE(client.rewardedAd()->canShowAd());
  // The test does not mark the object as kept, so being in the kept scene shows that the client
  // moved itself there.
  EXPECT_EQ(client.gameObject().scene(), host->scenes().keptScene().handle);
}

TEST_F(GoogleMobAdsTest, AnAdapterNotReadyIsAnErrorLineAndInitialisationStillCounts) {
  // Index 1 is the adapter named in the error line below. It is changed before Start, which makes
  // the SDK from these options.
  options.adapters[1].second.state = adsdk::AdapterState::NotReady;
  Start();
  Settle();
  EXPECT_THAT(log->messages(engine::LogLevel::Error),
              ElementsAre("Adapter: com.stagestrike.ads.PartnerMediationAdapter not ready."));
  EXPECT_TRUE(GoogleMobAds::admobInitialized);
  EXPECT_NE(ads->rewardedAd(), nullptr);
}

// The failed update ends the start-up before the initialisation. The first show request then
// initialises and loads, the second shows the ad, and its closing loads the next one, which makes
// the two loads counted at the end.
TEST_F(GoogleMobAdsTest, AFailedConsentUpdateStillLetsALaterShowRequestInitialise) {
  options.infoUpdateSucceeds = false;
  GoogleMobAds& client = Start();
  Settle();
  EXPECT_THAT(Lines(engine::LogLevel::Error, "Error showing privacy ::"), ::testing::SizeIs(1));
  EXPECT_FALSE(GoogleMobAds::admobInitialized);
  EXPECT_EQ(client.rewardedAd(), nullptr);

  client.ShowRewardedAd();  // starts the initialisation, shows nothing
  EXPECT_FALSE(sdk->showing().has_value());
  Settle();
  ASSERT_NE(client.rewardedAd(), nullptr);
  client.ShowRewardedAd();
  EXPECT_TRUE(sdk->showing().has_value());
  Watch();
  EXPECT_TRUE(log->contains("Rewarded ad rewarded the user. Type: coins."));
  EXPECT_TRUE(log->contains("Rewarded Ad full screen content closed."));
  // The shown ad is gone and the next one is loaded.
  ASSERT_NE(client.rewardedAd(), nullptr);
  EXPECT_TRUE(client.rewardedAd()->canShowAd());
  EXPECT_EQ(sdk->counters().loadsRequested, 2);
}

// The consent update succeeds here, so it is the form's failure alone that keeps the SDK from
// being initialised.
TEST_F(GoogleMobAdsTest, AFailedConsentFormStopsTheStartUpPath) {
  options.formRequired = true;
  options.formSucceeds = false;
  Start();
  Settle();
  EXPECT_THAT(Lines(engine::LogLevel::Error, "Error showing privacy options form with error: "),
              ::testing::SizeIs(1));
  EXPECT_FALSE(log->contains("Consent form loaded"));
  EXPECT_EQ(sdk->counters().initialisationsStarted, 0);
}

TEST_F(GoogleMobAdsTest, OverlappingInitialisationsEachLoadAndTheLastLoadIsHeld) {
  // Ten times the fixture's delay, so that the second request falls while the first initialisation
  // is still running.
  options.initDelaySeconds = 0.2;
  GoogleMobAds& client = Start();
  ASSERT_TRUE(testing_support::eventually([&] {
    // The log is read before the tick, so the loop ends without running a frame after the line has
    // appeared. A tick placed first could already deliver the completion and spoil the overlap.
    if (log->contains("Initializing Admob")) return true;
    host->tick();
    return false;
  }));
  // Only a frame hands the initialisation's completion over: none ran since.
  ASSERT_FALSE(GoogleMobAds::admobInitialized);
  client.ShowRewardedAd();  // before the first initialisation has completed
  Settle();
  EXPECT_EQ(log->count("Initializing Admob"), 2u);
  EXPECT_EQ(log->count("Loading the rewarded ad."), 2u);
  EXPECT_EQ(sdk->counters().loadsRequested, 2);
  const auto loaded = Lines(engine::LogLevel::Info, "Rewarded ad loaded with response : ");
  ASSERT_EQ(loaded.size(), 2u);
  ASSERT_NE(client.rewardedAd(), nullptr);
  // Ties the held ad to the newer of the two load lines by its response id, so the later load has
  // replaced the earlier one.
  EXPECT_NE(loaded.back().find(client.rewardedAd()->responseInfo()->responseId), std::string::npos);
}

// With a fill rate of 0 the load fails, and the client does not try again: three rounds of both
// show forms leave the load count at 1. The second callback still runs in each round, giving 3, so
// a caller waiting for it is not left hanging.
TEST_F(GoogleMobAdsTest, ALoadFailureIsFinalAndLaterShowRequestsDoNothing) {
  options.fillRate = 0.0;
  GoogleMobAds& client = Start();
  Settle();
  EXPECT_THAT(Lines(engine::LogLevel::Error, "Rewarded ad failed to load an ad with error : "),
              ::testing::SizeIs(1));
  int second = 0;
  for (int i = 0; i < 3; ++i) {
    client.ShowRewardedAd();
    client.ShowRewardedAd(nullptr, [&] { ++second; });
    Settle();
  }
  EXPECT_EQ(second, 3);
  EXPECT_EQ(client.rewardedAd(), nullptr);
  EXPECT_EQ(sdk->counters().loadsRequested, 1);
  EXPECT_EQ(sdk->counters().adsShown, 0);
}

TEST_F(GoogleMobAdsTest, TheTwoCallbackFormRunsTheSecondAtOnceAndTheFirstOnTheReward) {
  GoogleMobAds& client = Start();
  int earned = 0;
  int returned = 0;
  client.ShowRewardedAd([&] { ++earned; }, [&] { ++returned; });  // no ad yet
  // No frame has run since the call, so the second callback ran inside it even though there was no
  // ad to show.
  EXPECT_EQ(returned, 1);
  Settle();
  // The reward callback of a request made without an ad is dropped, not saved for the ad that has
  // loaded meanwhile.
  EXPECT_EQ(earned, 0);

  client.ShowRewardedAd([&] { ++earned; }, [&] { ++returned; });
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(earned, 0) << "the reward comes only when the ad has been watched";
  Watch();
  EXPECT_EQ(earned, 1);
  // The count stays at 2 after the ad has closed: the second callback belongs to the request and
  // does not run again at the end.
  EXPECT_EQ(returned, 2);
}

// A failed opening uses up the ad just as a closing does: the load at start-up and the one for the
// replacement make 2, and no reward line is written.
TEST_F(GoogleMobAdsTest, AnAdThatFailsToOpenIsReplacedByTheNextOne) {
  GoogleMobAds& client = Start();
  Settle();
  sdk->failNextShowing(adsdk::AdError{5, "com.stagestrike.ads", "The screen was taken."});
  client.ShowRewardedAd();
  Settle();
  EXPECT_THAT(Lines(engine::LogLevel::Error,
                    "Rewarded ad failed to open full screen content with error : "),
              ::testing::SizeIs(1));
  EXPECT_FALSE(log->contains("Rewarded ad rewarded the user. Type: coins."));
  EXPECT_EQ(sdk->counters().loadsRequested, 2);
  ASSERT_NE(client.rewardedAd(), nullptr);
  EXPECT_TRUE(client.rewardedAd()->canShowAd());
}

TEST_F(GoogleMobAdsTest, ThePrivacyOptionsFormReportsItsFailureAndInitialisesNothing) {
  options.privacyFormSucceeds = false;
  options.infoUpdateSucceeds = false;  // keep the start-up path out of the way
  GoogleMobAds& client = Start();
  Settle();
  // The failed consent update has already logged an error of its own. It is cleared so that the
  // exact match below sees just the privacy form's error.
  log->clear();
  client.ShowConsent();
  Settle();
  EXPECT_THAT(
      log->messages(engine::LogLevel::Error),
      ElementsAre(::testing::StartsWith("Error showing privacy options form with error: ")));
  EXPECT_FALSE(log->contains("Consent form loaded"));
  EXPECT_EQ(sdk->counters().initialisationsStarted, 0);
}

// ---- EU detection ----

TEST_F(GoogleMobAdsTest, TheCountryCodeMustMatchAnEuCodeExactly) {
  // The name is there for the log and the code decides: Germany with a lower-case code is not
  // counted as the EU. Each row makes a new client, whose first frame starts another check.
  struct Case {
    const char* name;
    const char* code;
    bool eu;
  };
  const Case cases[] = {{"Germany", "DEU", true},
                        {"Sweden", "SWE", true},
                        {"Germany", "deu", false},
                        {"Norway", "NOR", false},
                        {"Switzerland", "CHE", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The flag is static and outlives the client, so a true left by the Sweden row would otherwise
    // carry over into the next one.
    GoogleMobAds::isEU = false;
    Country(c.name, c.code);
    engine::Ref<GoogleMobAds> client = make("Ads")->addComponent<GoogleMobAds>();
    // Start is not used here because it would build and install another SDK for each row. The
    // first row makes the one that the others share.
    if (!sdk) {
      sdk = std::make_shared<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), options);
      adsdk::MobileAds::install(sdk);
    }
    host->tick();
    Settle();
    EXPECT_EQ(GoogleMobAds::isEU, c.eu);
    // The log is not cleared between rows, which works because no two rows have the same name and
    // code.
    EXPECT_TRUE(log->contains(std::string("Zone ") + c.name + " " + c.code));
  }
}

TEST_F(GoogleMobAdsTest, AReplyWithoutTheCodeLogsAnEmptyCodeAndIsNotTheEu) {
  server.routePrefix("/geo/",
                     [](std::string_view) { return Body(R"({"country_name": "Atlantis"})"); });
  Start();
  Settle();
  // The space at the end belongs to the line: it separates the name from the code, which is empty
  // here.
  EXPECT_TRUE(log->contains("Zone Atlantis "));
  EXPECT_FALSE(GoogleMobAds::isEU);
}

// Covers the routine's ways to fail, from the echo request to the parsing of the geolocation
// reply. Two of the six rows give a proper address, and those two account for the geolocation
// requests counted at the end.
TEST_F(GoogleMobAdsTest, FailuresOfEitherRequestOrTheReplyEndTheRoutineWithAnErrorLine) {
  struct Case {
    const char* what;
    Reply echo;
    Reply geo;
    // Compared as a part of the logged line, because some messages go on with transfer or parser
    // details that the row does not fix.
    const char* error;
  };
  const std::vector<Case> cases{
      {"echo fails", Body("down", 500), Reply{},
       "EU detection: the public IP request failed: HTTP 500"},
      {"echo is not an address", Body("1.2.3.4/../../admin?x="), Reply{},
       "EU detection: the public IP reply was not an IP address: \"1.2.3.4/../../admin?x=\""},
      {"captive portal", Body("<html><body>Log in to the hotel Wi-Fi</body></html>"), Reply{},
       "EU detection: the public IP reply was not an IP address: \"<html>"},
      {"echo never answers", Silent(), Reply{}, "EU detection: the public IP request failed: "},
      {"geolocation fails", Body("203.0.113.7"), Body("no", 404),
       "EU detection: the geolocation request failed: HTTP 404"},
      {"geolocation is not JSON", Body("203.0.113.7"), Body("{\"country_name\": \"Germany\", "),
       "the geolocation reply: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoogleMobAds::isEU = false;
    log->clear();
    server.route("/ip", c.echo);
    // A copy for the handler to hold by value. The server is a fixture member and outlives
    // `cases`, so a reference into the row could dangle.
    const Reply geo = c.geo;
    server.routePrefix("/geo/", [geo](std::string_view) { return geo; });
    if (!sdk) {
      sdk = std::make_shared<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), options);
      adsdk::MobileAds::install(sdk);
    }
    make("Ads")->addComponent<GoogleMobAds>();
    host->tick();
    Settle();
    const auto errors = log->messages(engine::LogLevel::Error);
    // Stops the test unless there is exactly one error, which also keeps the index below in range.
    // The log was cleared for this row, so an error from an earlier row cannot count.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
    EXPECT_FALSE(GoogleMobAds::isEU);
    EXPECT_FALSE(log->contains("Zone Germany DEU"));
  }
  // Neither reply that was not an address led to a geolocation request.
  EXPECT_EQ(server.requestCount("/geo/203.0.113.7/json/"), 2u);
}

TEST_F(GoogleMobAdsTest, AnEchoReplyWithANulIsNotAnAddress) {
  // The length is given because a string made from the bare literal would end at the NUL: 11
  // characters of address, the NUL and 5 more make 17. Cut at the NUL, the body would look like a
  // proper address.
  server.route("/ip", Body(std::string("203.0.113.7\0/evil", 17)));
  Start();
  Settle();
  EXPECT_THAT(Lines(engine::LogLevel::Error, "EU detection: the public IP reply was not an IP"),
              ElementsAre("EU detection: the public IP reply was not an IP address: "
                          "\"203.0.113.7\\0/evil\""));
  EXPECT_EQ(server.requestCount("/geo/203.0.113.7/json/"), 0u);
}

// Text from the reply is escaped and shortened for the log, while the country code is compared as
// received. Members the client does not read are tolerated, but a broken or ambiguous document is
// rejected as a whole.
TEST_F(GoogleMobAdsTest, TheGeolocationReplyReachesTheLogEscapedAndCut) {
  struct Case {
    const char* what;
    std::string reply;
    std::string line;  // the "Zone" line, or the error line when there is none
    bool eu;
  };
  // The positions follow from the text. In the deep row the 17 characters before the first bracket
  // hold the object, level 1, so the 64th bracket, at column 81, opens level 65. In the row with
  // two records the first takes 54 bytes, the NUL is at column 55, and the second record is the 55
  // bytes after it. The doubled backslashes in the expected lines stand for visible escapes, not
  // control characters.
  const std::vector<Case> cases{
      {"a forged record", R"({"country_name": "Ger\nerror\tforged", "country_code_iso3": "DEU"})",
       "Zone Ger\\nerror\\tforged DEU", true},
      {"terminal escapes and a NUL",
       R"({"country_name": "\u001b[2J\u0000Norway", "country_code_iso3": "NOR\u0007"})",
       "Zone \\x1b[2J\\0Norway NOR\\x07", false},
      {"a huge name", "{\"country_name\": \"" + std::string(900'000, 'N') + "\"}",
       "Zone " + std::string(200, 'N') + "...[cut, 900000 bytes in all] ", false},
      {"a number the game does not read",
       R"({"lat": 1e400, "country_name": "Germany", "country_code_iso3": "DEU"})",
       "Zone Germany DEU", true},
      {"a deep member",
       "{\"country_name\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
       "the geolocation reply: nested deeper than 64 levels at line 1, column 81", false},
      {"a second record after a NUL",
       std::string(R"({"country_name": "Norway", "country_code_iso3": "NOR"})") + '\0' +
           R"({"country_name": "Germany", "country_code_iso3": "DEU"})",
       "the geolocation reply: not valid JSON: trailing content after the document at line 1, "
       "column 55: a NUL byte, then 55 more byte(s)",
       false},
      {"a member given twice",
       R"({"country_name": "Norway", "country_code_iso3": "NOR", "country_code_iso3": "DEU"})",
       "the geolocation reply: country_code_iso3: given twice, on line 1 and on line 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoogleMobAds::isEU = false;
    log->clear();
    const std::string reply = c.reply;
    server.routePrefix("/geo/", [reply](std::string_view) { return Body(reply); });
    if (!sdk) {
      sdk = std::make_shared<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), options);
      adsdk::MobileAds::install(sdk);
    }
    make("Ads")->addComponent<GoogleMobAds>();
    host->tick();
    Settle();
    std::vector<std::string> lines = Lines(engine::LogLevel::Info, "Zone ");
    // A rejected reply writes no zone line, so the error lines are compared instead. The exact
    // match then also shows that nothing was logged twice.
    if (lines.empty()) lines = log->messages(engine::LogLevel::Error);
    EXPECT_THAT(lines, ElementsAre(c.line));
    EXPECT_EQ(GoogleMobAds::isEU, c.eu);
  }
}

// White space around the address is removed, letters become lower case and the run of zero groups
// is shortened before the address goes into the path, so the raw reply does not reach the second
// request.
TEST_F(GoogleMobAdsTest, TheGeolocationAddressCarriesTheCanonicalIpOnly) {
  server.route("/ip", Body("  2001:DB8:0:0::1 \r\n"));
  std::string asked;
  server.routePrefix("/geo/", [&asked](std::string_view path) {
    asked = std::string(path);
    return Body(R"({"country_name": "Germany", "country_code_iso3": "DEU"})");
  });
  Start();
  Settle();
  // Read after Settle, when no transfer is left that could still write to `asked`.
  EXPECT_EQ(asked, "/geo/2001:db8::1/json/");
  EXPECT_TRUE(GoogleMobAds::isEU);
}

TEST_F(GoogleMobAdsTest, FramesKeepRunningWhileTheRepliesAreHeld) {
  // Replaces the fixture's route before the client starts, so its first echo request is already
  // the one held back.
  server.route("/ip", Held("203.0.113.7"));
  Start();
  // Frames until the echo request is at the server, then many more while its
  // reply is held: the routine waits across them. (A frame that waited on the
  // network would end only with the transfer's time limit, and the check
  // with an error.)
  ASSERT_TRUE(testing_support::eventually([&] {
    host->tick();
    return server.requestCount("/ip") == 1;
  }));
  for (int frame = 0; frame < 30; ++frame) host->tick();
  EXPECT_FALSE(log->contains("Zone Germany DEU"));

  // The reply can arrive now, but the routine goes on in a frame, and Settle runs those.
  server.releaseHeld();
  Settle();
  EXPECT_TRUE(log->contains("Zone Germany DEU"));
  EXPECT_TRUE(GoogleMobAds::isEU);
  EXPECT_THAT(log->messages(engine::LogLevel::Error), IsEmpty());
}

// The wrong rows each break one part of the form: 15 digits, 9 digits, a hyphen for the slash, a
// letter among the digits, an upper-case prefix, a space at the end, and no text at all. The space
// shows that the whole string has to match. A plain TEST is enough because the check is static and
// needs no engine.
TEST(GoogleMobAdsAdUnit, TheFormIsCaAppPubSixteenDigitsSlashTenDigits) {
  struct Case {
    const char* id;
    bool ok;
  };
  const Case cases[] = {{"ca-app-pub-7310426158302947/4813920576", true},
                        {"ca-app-pub-731042615830294/4813920576", false},
                        {"ca-app-pub-7310426158302947/481392057", false},
                        {"ca-app-pub-7310426158302947-4813920576", false},
                        {"ca-app-pub-731042615830294a/4813920576", false},
                        {"CA-APP-PUB-7310426158302947/4813920576", false},
                        {"ca-app-pub-7310426158302947/4813920576 ", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(GoogleMobAds::IsAdUnitId(c.id), c.ok) << c.id;
}

}  // namespace
