/*
 * Follows a rating from the tapped star to the opened store page or mail draft, and checks what
 * dismisses the panel for the moment or for good. A recording URL opener stands in for the
 * platform, so each test reads the opened addresses from a list. Time passes only when a test runs
 * the host, which lets it look just before and just after the wait ends. The mail helpers take a
 * draft address apart again, so its text is compared in decoded form.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/engine/UrlOpener.h"
#include "support/EngineTest.h"
#include "ui/CurrentBundleVersion.h"
#include "ui/RateUsButtons.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using game::RateUsButtons;

// Undoes %XX escapes; an unescaped '%' or a bad escape fails the test.
std::string PercentDecode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Two characters must follow the '%'. For "%4", i is 0 and the size is 2, so 2 >= 2 reports a
    // cut escape; "%41" has size 3 and passes.
    if (i + 2 >= text.size()) {
      ADD_FAILURE() << "cut escape in " << text;
      return decoded;
    }
    // Reads the two digits as base 16: "%0D" gives 13, the carriage return. A pair that doesn't
    // start with a number makes std::stoi throw, which googletest reports as a failure.
    decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    // Skips the two digits; the loop's own step then passes the '%'.
    i += 2;
  }
  return decoded;
}

struct MailDraft {
  std::string to;
  std::string subject;
  std::string body;
};

// Splits a "mailto:TO?subject=S&body=B" address and decodes its fields. The
// encoded fields must not hold a raw '?', '&', '=', '#', '+', space or line break.
MailDraft ParseMailto(const std::string& address) {
  MailDraft draft;
  const std::string scheme = "mailto:";
  EXPECT_EQ(address.substr(0, scheme.size()), scheme) << address;
  const std::size_t query = address.find('?');
  const std::size_t amp = address.find('&');
  EXPECT_NE(query, std::string::npos) << address;
  EXPECT_NE(amp, std::string::npos) << address;
  // The expectations above record a failure but don't stop the function, so it leaves with an
  // empty draft before npos is used in the slicing below.
  if (query == std::string::npos || amp == std::string::npos) return draft;
  draft.to = address.substr(scheme.size(), query - scheme.size());
  // For "mailto:x?subject=S&body=B" the '?' is at 8 and the '&' at 18, so this takes 9 characters
  // from position 9, "subject=S". The body field starts at 19.
  const std::string subjectField = address.substr(query + 1, amp - query - 1);
  const std::string bodyField = address.substr(amp + 1);
  for (const std::string* field : {&subjectField, &bodyField}) {
    // Only the first '=' separates name and value. A raw '=' or '&' further on ends up inside a
    // value and fails the check below.
    const std::string value = field->substr(field->find('=') + 1);
    EXPECT_EQ(value.find_first_of("?&=#+ \r\n!,"), std::string::npos)
        << "raw character in " << value;
  }
  // rfind with position 0 can only match at the start, so a result of 0 means that the field
  // begins with this name.
  EXPECT_EQ(subjectField.rfind("subject=", 0), 0u) << subjectField;
  EXPECT_EQ(bodyField.rfind("body=", 0), 0u) << bodyField;
  draft.subject = PercentDecode(subjectField.substr(subjectField.find('=') + 1));
  draft.body = PercentDecode(bodyField.substr(bodyField.find('=') + 1));
  return draft;
}

std::string ExpectedBody(const std::string& identifier, const std::string& version) {
  return "Tell us what you think about our game, send suggestions and ideas! And feel free to "
         "report bugs!\r\nBundleID " +
         identifier + " " + version + ", BVC " + game::CurrentBundleVersion::version;
}

class RateUsButtonsTest : public testing_support::EngineTest {
 protected:
  // The mail and store addresses are static settings. They are set before any panel is built,
  // because a new component takes its url from the store setting.
  void SetUp() override {
    host->application().setUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    RateUsButtons::SetSupportMail("help@stagestrike.test");
    RateUsButtons::SetStorePage("https://store.stagestrike.test/app");
  }

  void TearDown() override {
    // Static settings outlive the fixture, so the defaults are put back for the tests that follow.
    RateUsButtons::SetSupportMail(std::string(RateUsButtons::DefaultSupportMail));
    RateUsButtons::SetStorePage(std::string(RateUsButtons::DefaultStorePage));
  }

  // The panel with its three pages, on the rating page.
  void BuildPanel(const std::string& sceneUrl = "") {
    panel = make("RateUs");
    review = make("Review", &panel.get());
    badReview = make("BadReview", &panel.get());
    goodReview = make("GoodReview", &panel.get());
    badReview->setActive(false);
    goodReview->setActive(false);
    buttons = panel->addComponent<RateUsButtons>();
    buttons->review = review;
    buttons->badReview = badReview;
    buttons->goodReview = goodReview;
    // Overrides the url that the component got when it was added; an empty argument leaves that
    // one in place.
    if (!sceneUrl.empty()) buttons->url = sceneUrl;
  }

  const std::vector<std::string>& opened() const { return host->application().openedUrls(); }

  Ref<GameObject> panel;
  Ref<GameObject> review;
  Ref<GameObject> badReview;
  Ref<GameObject> goodReview;
  Ref<RateUsButtons> buttons;
};

// The rows fix the border: with a limit of 3, three stars are still low and four are high. A low
// rating leads to the bad page and a mail, a high one to the good page and the store.
TEST_F(RateUsButtonsTest, ARatingShowsItsPageAndOpensTheStoreOrTheMailAfterTheWait) {
  struct Case {
    int stars;
    int starsForBadReview;
    int secondsToWait;
    bool high;
  };
  const Case cases[] = {
      {1, 3, 4, false}, {3, 3, 4, false}, {4, 3, 4, true},
      {5, 3, 4, true},  {5, 5, 4, false},  // at or above the highest star: always low
      {1, 0, 4, true},  {4, 3, 2, true},  {2, 3, 1, false},
  };
  const double frame = host->config().frameSeconds;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stars << " stars, low up to " << c.starsForBadReview
                                    << ", wait " << c.secondsToWait);
    host->store().setInt("RateUs", 0);
    BuildPanel();
    buttons->starsForBadReview = c.starsForBadReview;
    buttons->secondsToWait = c.secondsToWait;
    // The list of opened addresses keeps growing over the cases, so each one measures against its
    // own start.
    const std::size_t before = opened().size();

    buttons->OnStarClicked(c.stars);
    EXPECT_FALSE(review->activeSelf());
    EXPECT_EQ(goodReview->activeSelf(), c.high);
    EXPECT_EQ(badReview->activeSelf(), !c.high);

    // Stops two frames short of the wait, where nothing may have opened. The three frames run
    // further down end one frame past it, which brackets the moment of opening without relying on
    // an exact frame.
    host->runFor(c.secondsToWait - 2 * frame);
    EXPECT_EQ(opened().size(), before) << "opened before the wait was over";
    EXPECT_TRUE(panel->activeSelf());

    host->runFor(3 * frame);
    ASSERT_EQ(opened().size(), before + 1);
    if (c.high) {
      EXPECT_EQ(opened().back(), "https://store.stagestrike.test/app");
    } else {
      EXPECT_EQ(opened().back().rfind("mailto:help@stagestrike.test?", 0), 0u) << opened().back();
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game::StoredKeys::RateUs.Read(), 0) << "a rating never dismisses for good";
    // Offered again after the next level, the panel opens on that rating's page.
    EXPECT_FALSE(review->activeSelf());
    EXPECT_EQ(goodReview->activeSelf(), c.high);
    EXPECT_EQ(badReview->activeSelf(), !c.high);
    // Runs through another full wait to show that the address is opened once only.
    host->runFor(c.secondsToWait + 1.0);
    EXPECT_EQ(opened().size(), before + 1);
    // The next case builds its own panel, so this one is removed and a frame is run before going
    // on.
    host->destroyImmediate(panel.get());
    host->tick();
  }
}

TEST_F(RateUsButtonsTest, SkipWithinTheWaitOpensNothingAndAsksAgain) {
  for (const int stars : {2, 5}) {
    SCOPED_TRACE(stars);
    BuildPanel();
    buttons->OnStarClicked(stars);
    host->runFor(3.0);
    buttons->Skip();
    EXPECT_FALSE(panel->activeSelf());
    host->runFor(10.0);
    EXPECT_TRUE(opened().empty());
    // No routine may be left: the wait has been stopped, not merely told to do nothing when it
    // ends.
    EXPECT_EQ(host->runningRoutineCount(), 0u);
    // Skip leaves the key unwritten, unlike Close and NeverAskAgain, so the question can come up
    // again.
    EXPECT_FALSE(host->store().hasKey("RateUs"));

    // Shown again after the next level: it keeps the page of the last rating.
    panel->setActive(true);
    EXPECT_FALSE(review->activeSelf());
    host->runFor(10.0);
    EXPECT_TRUE(opened().empty()) << "the skipped wait does not resume";
    host->destroyImmediate(panel.get());
    host->tick();
  }
}

TEST_F(RateUsButtonsTest, CloseAndNeverAskAgainDismissForGood) {
  BuildPanel();
  buttons->OnStarClicked(1);
  buttons->Close();
  EXPECT_TRUE(review->activeSelf()) << "next showing starts on the rating page";
  EXPECT_FALSE(badReview->activeSelf()) << "and on that page alone";
  EXPECT_FALSE(goodReview->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(host->store().getInt("RateUs", 0), 1);
  // Longer than the wait, which shows that Close also cancelled the rating's pending mail.
  host->runFor(6.0);
  EXPECT_TRUE(opened().empty());

  // Resets the flag that Close has set; otherwise the check after NeverAskAgain would pass without
  // that call writing anything.
  host->store().setInt("RateUs", 0);
  panel->setActive(true);
  buttons->NeverAskAgain();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(host->store().getInt("RateUs", 0), 1);
  // A repeated call on the already hidden panel must leave the flag at 1.
  buttons->NeverAskAgain();
  EXPECT_EQ(host->store().getInt("RateUs", 0), 1);
}

TEST_F(RateUsButtonsTest, ASecondTapDuringTheWaitReplacesTheFirstRating) {
  BuildPanel();
  buttons->OnStarClicked(5);
  host->runFor(2.0);
  buttons->OnStarClicked(1);
  EXPECT_TRUE(badReview->activeSelf());
  EXPECT_FALSE(goodReview->activeSelf());
  // Five seconds after the first tap its store page would have opened, while the second tap is
  // only 3.0 seconds into its own wait. The 1.1 seconds that follow bring the second to 4.1, past
  // its end, and the single address is the mail.
  host->runFor(3.0);
  EXPECT_TRUE(opened().empty()) << "the first wait was not replaced";
  host->runFor(1.1);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0].rfind("mailto:", 0), 0u);
}

TEST_F(RateUsButtonsTest, TheMailDraftCarriesTheFixedTextAndTheAppVersionsWithItsLineBreak) {
  BuildPanel();
  // Called directly, so the mail opens at once without the wait that follows a star.
  buttons->SendBadEmail();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_TRUE(panel->activeSelf()) << "the routine hides the panel, not the mail";
  const MailDraft draft = ParseMailto(opened()[0]);
  EXPECT_EQ(draft.to, "help@stagestrike.test");
  EXPECT_EQ(draft.subject, "Customer Feedback");
  EXPECT_EQ(draft.body,
            ExpectedBody(host->application().identifier(), host->application().versionName()));

  // Other identities: the text around them stays, reserved characters survive.
  struct Identity {
    const char* identifier;
    const char* version;
  };
  // The second identity holds characters that would split the address in the wrong place if they
  // went in raw, and a '%' that has to be escaped itself to survive decoding.
  for (const Identity& id : {Identity{"com.studio.app", "2.3"}, Identity{"a&b?c", "1 +#=x%"}}) {
    const MailDraft other =
        ParseMailto(RateUsButtons::FeedbackMailAddress(id.identifier, id.version));
    EXPECT_EQ(other.body, ExpectedBody(id.identifier, id.version));
  }
}

TEST_F(RateUsButtonsTest, MailFieldsArePercentEncoded) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Letters, digits and "-._~" pass unchanged; the other characters here become '%' and two
  // upper-case hex digits per byte, so '&' (0x26) gives "%26" and a two-byte UTF-8 letter gives
  // two escapes. A lone line feed comes out as a carriage return and line feed pair.
  const Case cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"&?=#+%", "%26%3F%3D%23%2B%25"},
      {"line\nnext", "line%0D%0Anext"},
      {"!,:@/", "%21%2C%3A%40%2F"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RateUsButtons::EncodeMailField(c.text), c.encoded) << c.text;
  }
}

TEST_F(RateUsButtonsTest, TheStorePageComesFromTheSceneOrTheAppSetting) {
  BuildPanel("https://scene.test/page");
  buttons->SendGoodEmail();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://scene.test/page");
  EXPECT_FALSE(panel->activeSelf());

  host->destroyImmediate(panel.get());
  host->tick();
  // Changed before the second panel is built, because the component picks the setting up when it
  // is made. The first panel kept the url given by its scene.
  RateUsButtons::SetStorePage("https://other.test/x");
  BuildPanel();
  EXPECT_EQ(buttons->url, "https://other.test/x");
  // No wait here either: SendGoodEmail opens the page within the call, and the first half shows
  // that it hides the panel too.
  buttons->SendGoodEmail();
  EXPECT_EQ(opened().back(), "https://other.test/x");
}

}  // namespace
}  // namespace ui_testing
