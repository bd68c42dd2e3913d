/*
 * Turns a star tap into a review page and, after a wait, an outgoing address: the store page for a
 * high rating, a feedback mail draft for a low one. The tap handler and the two routines share
 * ratingRoutine_, which names the wait in progress so that a new tap can replace it. Both
 * addresses have per-engine defaults, and onCreated copies the store page into an empty url, so a
 * later SetStorePage does not reach it.
 */
#include "ui/RateUsButtons.h"

#include <array>
#include <utility>

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/WorldLocal.h"
#include "ui/CurrentBundleVersion.h"

namespace game {

// The header spells the key out again; the build stops if it differs from the stored entry.
static_assert(RateUsButtons::rateUsKey == StoredKeys::RateUs.name());

namespace {

// The game's addresses (one per engine), from its settings.
std::string& SupportMailHolder() {
  static engine::WorldLocal<std::string> address{std::string(RateUsButtons::DefaultSupportMail)};
  return address.get();
}

std::string& StorePageHolder() {
  static engine::WorldLocal<std::string> address{std::string(RateUsButtons::DefaultStorePage)};
  return address.get();
}

bool IsUnreserved(unsigned char c) {
  // Fixed ASCII ranges, unlike std::isalnum, do not change with the locale.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

void RateUsButtons::SetSupportMail(std::string address) {
  SupportMailHolder() = std::move(address);
}
const std::string& RateUsButtons::SupportMail() {
  return SupportMailHolder();
}

void RateUsButtons::SetStorePage(std::string address) {
  StorePageHolder() = std::move(address);
}
const std::string& RateUsButtons::StorePage() {
  return StorePageHolder();
}

std::string RateUsButtons::EncodeMailField(std::string_view text) {
  static constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    // A plain char may be negative for bytes above 0x7F, and c >> 4 would then index outside hex.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      encoded += "%0D%0A";
    } else if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      // High digit first: a space, 0x20, gives 2 and 0, so %20.
      encoded += hex[c >> 4];
      encoded += hex[c & 0x0F];
    }
  }
  return encoded;
}

std::string RateUsButtons::FeedbackMailAddress(std::string_view appIdentifier,
                                               std::string_view versionName) {
  std::string body(MailOpening);
  body += appIdentifier;
  body += ' ';
  body += versionName;
  body += ", BVC ";
  body += CurrentBundleVersion::version;
  return "mailto:" + SupportMail() + "?subject=" + EncodeMailField(MailSubject) +
         "&body=" + EncodeMailField(body);
}

void RateUsButtons::onCreated() {
  if (url.empty()) url = StorePage();
}

void RateUsButtons::OnStarClicked(int _starNumber) {
  // A second tap during the wait replaces the first rating: one page opens.
  if (ratingRoutine_ != 0) stopRoutine(std::exchange(ratingRoutine_, 0));
  review->setActive(false);
  // With the default limit of 3, a rating of 3 is low and 4 is high.
  if (_starNumber > starsForBadReview) {
    badReview->setActive(false);
    goodReview->setActive(true);
    ratingRoutine_ = startRoutine(GoodReviewRoutine());
  } else {
    badReview->setActive(true);
    goodReview->setActive(false);
    ratingRoutine_ = startRoutine(BadReviewRoutine());
  }
}

engine::TimedRoutine RateUsButtons::GoodReviewRoutine() {
  co_await engine::WaitSeconds{static_cast<double>(secondsToWait)};
  // The wait is over; clearing the id keeps a later tap from stopping a finished routine.
  ratingRoutine_ = 0;
  SendGoodEmail();
  HidePanel();
}

engine::TimedRoutine RateUsButtons::BadReviewRoutine() {
  co_await engine::WaitSeconds{static_cast<double>(secondsToWait)};
  ratingRoutine_ = 0;
  SendBadEmail();
  // SendBadEmail leaves the panel open, unlike SendGoodEmail, so it is hidden here.
  HidePanel();
}

// Stores nothing and leaves the review pages as they are, unlike Close.
void RateUsButtons::Skip() {
  HidePanel();
}

void RateUsButtons::Close() {
  // Back to the rating page for good: the page of a rating goes with it.
  review->setActive(true);
  badReview->setActive(false);
  goodReview->setActive(false);
  HidePanel();
  StoredKeys::RateUs.Write(1);
}

void RateUsButtons::NeverAskAgain() {
  StoredKeys::RateUs.Write(1);
  HidePanel();
}

void RateUsButtons::SendGoodEmail() {
  engine().application().openUrl(url);
  HidePanel();
}

void RateUsButtons::SendBadEmail() {
  const engine::Application& app = engine().application();
  engine().application().openUrl(FeedbackMailAddress(app.identifier(), app.versionName()));
}

void RateUsButtons::HidePanel() {
  gameObject().setActive(false);
}

}  // namespace game
