/*
 * Draws the simulated SDKs' screens on top of the game and gives them first claim on taps and the
 * back key. Ads and consent forms are read from the game's ads SDK each time, while the caller-ID
 * setup lives in the slot shared with the function from setupScreens. That function parks a
 * request with its answer callback; draw paints it, and tap, back or the destructor ends it
 * through answerSetup. The slot's fields are read and changed under its mutex, but callbacks run
 * after it is released.
 */
#include "client/SdkScreens.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>

#include "client/ReferenceViewport.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "game/AndroidHost.h"
#include "game/GameRunner.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/android/AndroidJavaSide.h"

namespace client {

namespace {

using Clock = std::chrono::steady_clock;

constexpr SDL_Color kWhite{255, 255, 255, 255};

bool Inside(const engine::ScreenRect& rect, glm::vec2 at) {
  return rect.contains(at.x, at.y);
}

}  // namespace

// The meeting point of the two threads. An engaged open means setup screens are waiting for an
// answer; the request and its callback are stored and removed together, so neither outlives the
// other here.
struct SdkScreens::Slot {
  struct Open {
    javaside::CallerIdSdkSimulation::SetupRequest request;
    std::function<void(std::int32_t)> answer;
  };
  mutable std::mutex mutex;
  std::optional<Open> open;
};

// The length is checked first, so front() and the digit range are valid even for an empty text.
// The digits are read as one number with red, green and blue in the low 24 bits: "#FF8000" gives
// 255, 128, 0 with alpha 255, and "#80FF0000" gives alpha 128 and red 255.
SDL_Color SdkScreens::parseColor(std::string_view text, SDL_Color fallback) {
  if (text.size() != 7 && text.size() != 9) return fallback;
  if (text.front() != '#') return fallback;
  unsigned value = 0;
  const char* begin = text.data() + 1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value, 16);
  // A bad digit part way, as in "#12G456", stops the parse early without an error code, so the end
  // position has to be checked too.
  if (ec != std::errc() || ptr != end) return fallback;
  const auto byte = [value](int shift) { return static_cast<Uint8>((value >> shift) & 0xFF); };
  if (text.size() == 7) return {byte(16), byte(8), byte(0), 255};
  return {byte(16), byte(8), byte(0), byte(24)};
}

// The slot is created here and stays set, which is why the other methods use it without a null
// check.
SdkScreens::SdkScreens(SpritePainter& painter, TextCache& text)
    : painter_(painter), text_(text), slot_(std::make_shared<Slot>()) {}

SdkScreens::~SdkScreens() {
  // Screens nobody answered: the setup failed as far as the game can tell.
  answerSetup(javaside::CallerIdSdkSimulation::kSetupError);
}

javaside::CallerIdSdkSimulation::SetupScreens SdkScreens::setupScreens() const {
  // Captures the shared slot and not this, so the function can still be called after this object
  // is gone.
  return [slot = slot_](const javaside::CallerIdSdkSimulation::SetupRequest& request,
                        std::function<void(std::int32_t)> answer) {
    // The replaced callback is carried out of the locked block and called afterwards. Called
    // inside, it would lock the same non-recursive mutex again if it launched setup or asked
    // setupOpen.
    std::function<void(std::int32_t)> replaced;
    {
      const std::lock_guard lock(slot->mutex);
      // A second launch while one is open: the older screens were left.
      if (slot->open) replaced = std::move(slot->open->answer);
      slot->open = Slot::Open{request, std::move(answer)};
    }
    if (replaced) replaced(javaside::CallerIdSdkSimulation::kSetupCanceled);
  };
}

bool SdkScreens::setupOpen() const {
  const std::lock_guard lock(slot_->mutex);
  return slot_->open.has_value();
}

// Takes the callback out and empties the slot in one locked step, so an answer is delivered once
// and a second call returns false. By the time the callback runs, setupOpen no longer reports this
// request, and the callback may launch setup again.
bool SdkScreens::answerSetup(std::int32_t code) {
  std::function<void(std::int32_t)> answer;
  {
    const std::lock_guard lock(slot_->mutex);
    if (!slot_->open) return false;
    answer = std::move(slot_->open->answer);
    slot_->open.reset();
  }
  if (answer) answer(code);
  return true;
}

bool SdkScreens::covering(game::GameRunner& game) const {
  return setupOpen() || game.adsSdk().showing().has_value() ||
         game.adsSdk().consent().formOnScreen() != adsdk::SimulatedConsentService::Form::None;
}

// Label size is 40 reference pixels scaled to the output. A face with alpha 0 leaves only the
// label, since fillRect skips transparent colours; Back and Skip rely on that.
void SdkScreens::button(const engine::ScreenRect& where, SDL_Color face, SDL_Color label,
                        const std::string& text, const ReferenceViewport& viewport) {
  const SDL_FRect rect = viewport.toOutput(where);
  painter_.fillRect(rect, face);
  text_.draw(text, static_cast<int>(std::lround(40 * viewport.scale())), label, rect,
             engine::Text::Alignment::Center);
}

// Later calls paint over earlier ones: ad, form, setup, then toasts. The tap method checks setup,
// form and ad in the reverse order so that the topmost screen gets the tap; keep the two in step.
void SdkScreens::draw(game::GameRunner& game, const ReferenceViewport& viewport) {
  if (const auto showing = game.adsSdk().showing()) {
    drawAd(showing->secondsLeft, showing->adUnitId, viewport);
  }
  const adsdk::SimulatedConsentService::Form form = game.adsSdk().consent().formOnScreen();
  if (form != adsdk::SimulatedConsentService::Form::None) {
    drawForm(form == adsdk::SimulatedConsentService::Form::PrivacyOptions, viewport);
  }
  // Copies the request so that the lock is not held while text is laid out and drawn, which would
  // keep a launching SDK thread waiting.
  std::optional<javaside::CallerIdSdkSimulation::SetupRequest> request;
  {
    const std::lock_guard lock(slot_->mutex);
    if (slot_->open) request = slot_->open->request;
  }
  if (request) drawSetup(*request, viewport);
  drawToasts(game, viewport);
}

void SdkScreens::drawAd(double secondsLeft, const std::string& unit,
                        const ReferenceViewport& viewport) {
  const float s = viewport.scale();
  // Font sizes are given in reference pixels like the rectangles and must be scaled by hand: at
  // scale 0.5, size 44 becomes 22 output pixels.
  const auto size = [s](int pixels) { return static_cast<int>(std::lround(pixels * s)); };
  painter_.fillRect(viewport.canvas(), {18, 16, 30, 255});
  // A made-up advertiser's poster: bands of colour and a big play mark.
  const SDL_FRect poster = viewport.toOutput(engine::ScreenRect{360, 190, 1200, 560});
  painter_.fillRect(poster, {70, 40, 120, 255});
  painter_.fillRect({poster.x, poster.y + poster.h * 0.7f, poster.w, poster.h * 0.3f},
                    {230, 120, 40, 255});
  painter_.paint(
      "AdIcon",
      {poster.x + poster.w * 0.4f, poster.y + poster.h * 0.15f, poster.w * 0.2f, poster.h * 0.45f},
      kWhite);
  text_.draw("Advertisement", size(44), kWhite,
             viewport.toOutput(engine::ScreenRect{360, 90, 1200, 80}),
             engine::Text::Alignment::Center);
  // Rounds up so that the last fraction of a second still counts: 4.2 shows 5 and 0.3 shows 1. The
  // earned text appears only once nothing is left.
  const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0)));
  const std::string countdown =
      whole > 0 ? "Reward in " + std::to_string(whole) + " s" : "Reward earned";
  text_.draw(countdown, size(56), {255, 220, 90, 255},
             viewport.toOutput(engine::ScreenRect{360, 800, 1200, 90}),
             engine::Text::Alignment::Center);
  text_.draw("Ad unit " + unit + "  -  close now and the reward is lost", size(26),
             {170, 170, 190, 255}, viewport.toOutput(engine::ScreenRect{160, 930, 1600, 60}),
             engine::Text::Alignment::Center);
  const SDL_FRect close = viewport.toOutput(kAdClose);
  painter_.fillCircle({close.x + close.w * 0.5f, close.y + close.h * 0.5f}, close.w * 0.4f,
                      {60, 60, 75, 255});
  text_.draw("X", size(54), kWhite, close, engine::Text::Alignment::Center);
}

// The veil has alpha 150, so what lies below stays visible but dimmed, unlike the opaque ad page.
// The blue bar looks like a button but only reports progress; tap has no hit area for it.
void SdkScreens::drawForm(bool privacyOptions, const ReferenceViewport& viewport) {
  const float s = viewport.scale();
  const auto size = [s](int pixels) { return static_cast<int>(std::lround(pixels * s)); };
  painter_.fillRect(viewport.canvas(), {0, 0, 0, 150});
  const SDL_FRect sheet = viewport.toOutput(engine::ScreenRect{460, 140, 1000, 800});
  painter_.fillRect(sheet, {245, 246, 248, 255});
  const SDL_Color ink{30, 32, 38, 255};
  text_.draw(privacyOptions ? "Privacy options" : "Your privacy choices", size(54), ink,
             viewport.toOutput(engine::ScreenRect{460, 180, 1000, 90}),
             engine::Text::Alignment::Center);
  text_.draw(privacyOptions
                 ? "Choose again whether our ads partner may use your data to show you ads "
                   "that fit your interests."
                 : "Stage Strike and our ads partner ask for your consent to use your data "
                   "for personalised ads and to measure them. You can change this at any "
                   "time under Privacy settings.",
             size(32), ink, viewport.toOutput(engine::ScreenRect{520, 320, 880, 360}),
             engine::Text::Alignment::Center);
  painter_.fillRect(viewport.toOutput(engine::ScreenRect{560, 740, 800, 100}), {30, 110, 220, 255});
  text_.draw("Recording your choice...", size(36), kWhite,
             viewport.toOutput(engine::ScreenRect{560, 740, 800, 100}),
             engine::Text::Alignment::Center);
}

void SdkScreens::drawSetup(const javaside::CallerIdSdkSimulation::SetupRequest& request,
                           const ReferenceViewport& viewport) {
  // Without a configuration the defaults apply. The tapSetup method falls back to the same
  // defaults, so the buttons drawn are the ones that respond.
  const javaside::GameSetupConfig config = request.config.value_or(javaside::GameSetupConfig{});
  const float s = viewport.scale();
  const auto size = [s](int pixels) { return static_cast<int>(std::lround(pixels * s)); };
  // Each colour is parsed with its own fallback, so one malformed entry does not disturb the
  // others.
  const SDL_Color text = parseColor(config.textColor, kWhite);
  painter_.fillRect(viewport.canvas(), parseColor(config.backgroundColor, {18, 18, 18, 255}));
  text_.draw("Caller ID", size(84), text, viewport.toOutput(engine::ScreenRect{0, 190, 1920, 120}),
             engine::Text::Alignment::Center);
  text_.draw(config.subtitle, size(44), text,
             viewport.toOutput(engine::ScreenRect{260, 340, 1400, 160}),
             engine::Text::Alignment::Center);
  std::string small;
  if (config.includePrivacyPolicyText) small += "By turning on you accept the privacy policy. ";
  if (config.includeTermsOfServiceText) small += "The terms of service apply.";
  text_.draw(small, size(28), SpritePainter::shade(text, 0.75f),
             viewport.toOutput(engine::ScreenRect{260, 560, 1400, 90}),
             engine::Text::Alignment::Center);
  button(kSetupTurnOn, parseColor(config.turnOnButtonColor, {30, 136, 229, 255}),
         parseColor(config.textButtonColor, kWhite), "Turn on", viewport);
  const SDL_Color backColor = parseColor(config.backButtonColor, kWhite);
  if (config.includeBackButton) button(kSetupBack, {0, 0, 0, 0}, backColor, "< Back", viewport);
  if (config.includeSkipButton) button(kSetupSkip, {0, 0, 0, 0}, backColor, "Skip", viewport);
}

// Walks the list from its end: the last entry sits at y 930, the one before it at 840, and so on
// upward. An expired toast is skipped before y moves, so it leaves no gap. Without an Android host
// there is nothing to draw.
void SdkScreens::drawToasts(game::GameRunner& game, const ReferenceViewport& viewport) {
  game::AndroidHost* android = game.android();
  if (!android) return;
  const Clock::time_point now = Clock::now();
  float y = 930.0f;
  const std::vector<javaside::AndroidJavaSide::ShownToast> toasts = android->javaSide().toasts();
  for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
    const double length = it->duration == javaside::AndroidJavaSide::kLengthLong ? 3.5 : 2.0;
    if (std::chrono::duration<double>(now - it->shownAt).count() > length) continue;
    const int pixels = static_cast<int>(std::lround(32 * viewport.scale()));
    // Text is measured in output pixels, so the width is divided by the scale to get back to
    // reference units. A width of 400 gives a pill of 480, its left edge at 960 - 240 = 720; very
    // long texts stop at 1600.
    const float width = static_cast<float>(text_.measure(it->text, pixels).x) / viewport.scale();
    const float w = std::min(width + 80.0f, 1600.0f);
    const SDL_FRect pill = viewport.toOutput(engine::ScreenRect{960 - w / 2, y, w, 70});
    painter_.fillRect(pill, {40, 40, 45, 230});
    text_.draw(it->text, pixels, kWhite, pill, engine::Text::Alignment::Center);
    y -= 90.0f;
  }
}

// A tap that misses the buttons still returns true, so nothing below reacts. Back and Skip count
// only when the configuration shows them.
bool SdkScreens::tapSetup(glm::vec2 reference) {
  // The configuration is copied and the lock dropped before answerSetup, which locks the same
  // mutex.
  javaside::GameSetupConfig config;
  {
    const std::lock_guard lock(slot_->mutex);
    if (!slot_->open) return false;
    if (slot_->open->request.config) config = *slot_->open->request.config;
  }
  if (Inside(kSetupTurnOn, reference)) {
    answerSetup(javaside::CallerIdSdkSimulation::kSetupOk);
  } else if ((config.includeBackButton && Inside(kSetupBack, reference)) ||
             (config.includeSkipButton && Inside(kSetupSkip, reference))) {
    answerSetup(javaside::CallerIdSdkSimulation::kSetupCanceled);
  }
  return true;
}

bool SdkScreens::tap(game::GameRunner& game, glm::vec2 reference) {
  if (tapSetup(reference)) return true;
  // A form on screen answers by itself; the game under it takes no taps.
  if (game.adsSdk().consent().formOnScreen() != adsdk::SimulatedConsentService::Form::None) {
    return true;
  }
  if (game.adsSdk().showing()) {
    // Only the close control acts; a tap elsewhere on the ad is swallowed.
    if (Inside(kAdClose, reference)) game.adsSdk().closeShowing(false);
    return true;
  }
  return false;
}

// Cancels open setup screens first. With an ad showing, the key is consumed but the ad is left as
// it is.
bool SdkScreens::back(game::GameRunner& game) {
  if (answerSetup(javaside::CallerIdSdkSimulation::kSetupCanceled)) return true;
  // An ad on screen keeps the back key to itself, as a phone's would.
  return game.adsSdk().showing().has_value();
}

}  // namespace client
