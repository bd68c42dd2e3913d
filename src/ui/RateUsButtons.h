// The rate-us panel: asks for a star rating after a completed level. A high
// rating shows the good-review page and, `secondsToWait` seconds later, opens
// the game's store page; a low rating shows the bad-review page and then opens
// a feedback mail draft to the studio's support address. Skip, close and
// never-ask-again hide the panel; the last two also store "RateUs" = 1 so the
// level controller stops offering it.
//
// Sits on the panel object of the persistent interface root and lives for the
// whole game; hiding the panel means hiding this component's object, which
// also ends a rating wait that is still running. The support mail address and
// the default store page are the game's (one per engine): the app sets them
// from its settings at start-up, before any scene is built. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineId.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class RateUsButtons final : public engine::Component {
 public:
  static constexpr std::string_view DefaultSupportMail = "support@stagestrike.game";
  static constexpr std::string_view DefaultStorePage =
      "https://play.google.com/store/apps/details?id=com.stagestrike.game";
  static constexpr std::string_view MailSubject = "Customer Feedback";
  static constexpr std::string_view MailOpening =
      "Tell us what you think about our game, send suggestions and ideas! And feel free to "
      "report bugs!\nBundleID ";

  // The studio's support address the feedback mail goes to.
  static void SetSupportMail(std::string address);
  static const std::string& SupportMail();
  // The store page a panel opens when the scene leaves its `url` empty.
  static void SetStorePage(std::string address);
  static const std::string& StorePage();

  // `text` percent-encoded for a header value of a "mailto:" address: every
  // byte except letters, digits and "-._~" becomes %XX, and each line feed
  // becomes a CRLF (%0D%0A), as mail headers and bodies require.
  static std::string EncodeMailField(std::string_view text);

  RateUsButtons() = default;
  RateUsButtons(const RateUsButtons&) = default;

  static constexpr std::string_view rateUsKey = "RateUs";  // the stored dismissal flag
  engine::Ref<engine::GameObject> review;
  engine::Ref<engine::GameObject> badReview;
  engine::Ref<engine::GameObject> goodReview;
  int starsForBadReview = 3;  // highest rating that counts as low
  int secondsToWait = 4;      // between a rating and opening the page or the mail
  std::string url;            // the store page; empty: StorePage() when created

  // A star button, `_starNumber` counted from 1.
  void OnStarClicked(int _starNumber);
  // Hides the panel; it is offered again after the next level.
  void Skip();
  // Back to the rating page, hides the panel, never asks again.
  void Close();
  void NeverAskAgain();
  // Opens `url` and hides the panel.
  void SendGoodEmail();
  // Opens the feedback mail draft.
  void SendBadEmail();

  // The "mailto:" address SendBadEmail opens, for this app's identity.
  static std::string FeedbackMailAddress(std::string_view appIdentifier,
                                         std::string_view versionName);

 protected:
  void onCreated() override;

 private:
  engine::TimedRoutine GoodReviewRoutine();
  engine::TimedRoutine BadReviewRoutine();
  void HidePanel();

  engine::RoutineId ratingRoutine_ = 0;  // 0: none started
};

}  // namespace game
