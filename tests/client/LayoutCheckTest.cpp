// The layout check on small interfaces built to show one fault each: it
// finds what is wrong, names the objects, and stays quiet about what is
// right (nested controls, a covered screen under an opaque panel).
#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "client/TextCache.h"
#include "game/content/ContentKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiRect.h"
#include "support/EngineTest.h"

namespace client_test {
namespace {

using engine::GameObject;
using engine::Ref;
using K = game::ContentKit;

// Each test gets an engine and one checker; the fonts the checker opens are reused by all cases
// within that test.
class LayoutCheckTest : public testing_support::EngineTest {
 protected:
  LayoutCheckTest() : check(client::TextCache::findFont()) {}

  // The name is the first part of the paths expected in the messages. Being opaque and as large as
  // the reference screen, it also serves as the backdrop that must not be taken for a modal panel.
  Ref<GameObject> screen() {
    return K::Backdrop(*host, "Screen", nullptr, 0, 0, 1920, 1080, K::kBackdrop);
  }

  // The faults found at 1920 × 1080, joined for messages.
  std::vector<std::string> faults(int width = 1920, int height = 1080) {
    return check.check(*host, width, height);
  }

  LayoutCheck check;
};

// A bare control: a button face without a label.
Ref<engine::Button> Control(engine::Engine& e, const char* name, GameObject* parent, float x,
                            float y, float w, float h) {
  // Without a label the object adds a single item to the check. A label would be judged as an item
  // of its own and could bring a second fault where a case expects one.
  return K::Backdrop(e, name, parent, x, y, w, h, K::kButton)->addComponent<engine::Button>();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

struct FaultCase {
  const char* name;
  // Builds the interface under the full-screen "Screen" backdrop, and on
  // "Overlay", a full-screen layer without a picture drawn after it.
  std::function<void(engine::Engine&, GameObject*, GameObject*)> build;
  // What the one fault found says; empty: none is found.
  std::vector<const char*> says;
};

// Positions are relative to the parent. Each layout is placed so that it breaks one rule at most,
// since the test accepts exactly one message; moving an object may bring in a second fault.
const std::vector<FaultCase> kFaultCases = {
    {"a tidy screen",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       K::ButtonWithLabel(e, "Quit", s, 800, 550, 320, 100, "Quit");
       K::Label(e, "Title", s, 460, 100, 1000, 120, "A title that fits", 64);
     },
     {}},
    {"a button nested wholly inside another",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       Ref<engine::Button> card = K::ButtonWithLabel(e, "Card", s, 200, 200, 400, 300, "");
       // Within the card at (200, 200) this lies at 300 to 500 by 400 to 480, inside the card's
       // 200 to 600 by 200 to 500.
       K::ButtonWithLabel(e, "Start", &card->gameObject(), 100, 200, 200, 80, "Start");
     },
     {}},
    {"two buttons that overlap",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       // Shares 120 x 20 with Play: 1000 to 1120 across, 480 to 500 down.
       K::ButtonWithLabel(e, "Quit", s, 1000, 480, 320, 100, "Quit");
     },
     {"controls Screen/Play", "and Screen/Quit", "overlap at 1920 x 1080"}},
    {"a nested button sticking out of its card",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       Ref<engine::Button> card = K::ButtonWithLabel(e, "Card", s, 200, 200, 400, 300, "");
       // Starts at 200 + 300 = 500 and ends at 700, which is 100 past the card's right edge at
       // 600.
       K::ButtonWithLabel(e, "Start", &card->gameObject(), 300, 200, 200, 80, "Start");
     },
     {"control Screen/Card/Start sticks out of the control Screen/Card"}},
    {"a text taller than its rectangle once wrapped",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::Label(e, "Note", s, 100, 100, 300, 60, "far too many words for so small a box", 40);
     },
     {"text of Screen/Note runs outside its rectangle"}},
    {"a word wider than its rectangle",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       // The height of 200 is ample for one line, so the width alone is at fault.
       K::Label(e, "Note", s, 400, 100, 120, 200, "Incomprehensible", 40);
     },
     {"text of Screen/Note runs outside its rectangle"}},
    {"a text off the edge of the screen",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       // The rectangle runs from 1880 to 1980, past the screen's edge at 1920. The text fits its
       // own rectangle, so just the screen rule is broken.
       K::Label(e, "Corner", s, 1880, 1000, 100, 60, "99", 36);
     },
     {"Screen/Corner runs off the screen"}},
    {"a see-through panel over the screen's buttons",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       // Spans 560 to 1360 by 190 to 890 and so contains Play completely. At opacity 0.9 it is no
       // cover: Play still counts as seen, which is what makes the panel modal.
       Ref<GameObject> panel = K::Backdrop(e, "Panel", s, 560, 190, 800, 700, {0, 0, 0, 0.9f});
       // Lands at y 740, well below Play's lower edge at 500; on top of it, the two buttons would
       // be reported as overlapping as well.
       K::ButtonWithLabel(e, "Close", panel.tryGet(), 250, 550, 300, 100, "Close");
     },
     {"modal panel Screen/Panel is see-through (opacity 0.9)"}},
    {"an opaque panel over the screen's buttons",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       Ref<GameObject> panel = K::Backdrop(e, "Panel", s, 560, 190, 800, 700, {0, 0, 0, 1});
       // Right over the covered Play button: only the panel's own is seen.
       K::ButtonWithLabel(e, "Close", panel.tryGet(), 240, 210, 320, 100, "Close");
     },
     {}},
    {"a button half under an opaque panel",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       // Runs from 1300 to 1420 while the panel ends at 1360, so half of its width is covered and
       // half shows.
       Control(e, "Next", s, 1300, 490, 120, 160);
       Ref<GameObject> panel = K::Backdrop(e, "Panel", s, 560, 190, 800, 700, {0, 0, 0, 1});
       K::ButtonWithLabel(e, "Close", panel.tryGet(), 250, 550, 300, 100, "Close");
     },
     {"Screen/Next (1300, 490, 120 x 160) is half under the modal panel Screen/Panel"}},
    {"a label drawn over an opaque panel it is no part of",
     [](engine::Engine& e, GameObject* s, GameObject*) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       Ref<GameObject> panel = K::Backdrop(e, "Panel", s, 560, 190, 800, 700, {0, 0, 0, 1});
       K::ButtonWithLabel(e, "Close", panel.tryGet(), 250, 550, 300, 100, "Close");
       // A child of the screen made after the panel: it is drawn on top at 600 to 800 by 200 to
       // 260, yet the panel is not its ancestor. It keeps clear of Close, which starts at y 740.
       K::Label(e, "Badge", s, 600, 200, 200, 60, "NEW", 32);
     },
     {"Screen/Badge", "lies over the modal panel Screen/Panel"}},
    {"a corner control of a later layer on the screen's backdrop",
     [](engine::Engine& e, GameObject* s, GameObject* overlay) {
       K::ButtonWithLabel(e, "Play", s, 800, 400, 320, 100, "Play");
       // Meets the backdrop without being part of it, like the stick in the last case. The
       // difference is that the backdrop fills the screen and therefore is not modal.
       Control(e, "Gear", overlay, 1770, 30, 120, 120);
     },
     {}},
    {"a control of a later layer over a pop-up with nothing under it",
     [](engine::Engine& e, GameObject* s, GameObject* overlay) {
       Ref<GameObject> popUp = K::Backdrop(e, "PopUp", s, 585, 240, 750, 600, {0, 0, 0, 1});
       K::ButtonWithLabel(e, "Restart", popUp.tryGet(), 195, 345, 360, 105, "Restart");
       // The pop-up ends at (1335, 840), so the two share 105 x 150. Restart ends at x 1140, left
       // of the stick, which leaves the panel rule as the one that fires.
       Control(e, "Stick", overlay, 1230, 690, 330, 330);
     },
     {"Overlay/Stick (1230, 690, 330 x 330) lies over the modal panel Screen/PopUp"}},
};

TEST_F(LayoutCheckTest, FindsEachKindOfFaultAndNothingElse) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    host->setInterfaceCanvas({1920.0f, 1080.0f});
    Ref<GameObject> root = screen();
    // Made after the screen, so its contents are drawn on top. It has no picture and cannot cover
    // or be a panel itself.
    Ref<GameObject> overlay = K::Panel(*host, "Overlay", nullptr, 0, 0, 1920, 1080);
    c.build(*host, root.tryGet(), overlay.tryGet());
    const std::vector<std::string> found = faults();
    if (c.says.empty()) {
      EXPECT_TRUE(found.empty()) << Joined(found);
    } else {
      // Stops the test on any other count, because the next line reads the first message. More
      // than one message means the layout of the case, or a rule, reports too much.
      ASSERT_EQ(found.size(), 1u) << Joined(found);
      for (const char* part : c.says) EXPECT_NE(found[0].find(part), std::string::npos) << found[0];
    }
    // Both roots go, children included, or the next case would be judged together with the
    // leftovers of this one.
    host->destroyImmediate(*root);
    host->destroyImmediate(*overlay);
  }
}

TEST_F(LayoutCheckTest, LaysTheInterfaceOutOnTheScreenItChecksAndPutsTheCanvasBack) {
  Ref<GameObject> root = screen();
  K::AnchorByPlace(*host, *root);  // the screen's backdrop stretches with the canvas
  // Kept to the right edge: on 2400 × 1080 it lies 480 further right, where
  // it meets a control that lies off a 1920-wide screen.
  Control(*host, "Corner", root.tryGet(), 1770, 30, 120, 120)
      ->getComponent<engine::UiRect>()
      ->anchor = {1.0f, 0.0f};
  // Spans 2150 to 2350: outside a screen 1920 wide, inside one 2400 wide. There Corner has moved
  // to 1770 + 480 = 2250 and covers its last 100 pixels.
  Control(*host, "Middle", root.tryGet(), 2150, 30, 200, 120);

  // Corner is at 1770 to 1890 here, so Middle is the only fault. The wider check below must swap
  // this fault for another, which shows that the layout was really redone.
  const std::vector<std::string> narrow = faults();
  ASSERT_EQ(narrow.size(), 1u) << Joined(narrow);
  EXPECT_NE(narrow[0].find("Screen/Middle runs off the screen"), std::string::npos) << narrow[0];
  const std::vector<std::string> wider = faults(2400, 1080);
  ASSERT_EQ(wider.size(), 1u) << Joined(wider);
  EXPECT_NE(wider[0].find("controls Screen/Corner"), std::string::npos) << wider[0];
  EXPECT_NE(wider[0].find("at 2400 x 1080"), std::string::npos) << wider[0];
  // Still the size from before, although the last check worked on a canvas 2400 wide.
  EXPECT_EQ(host->interfaceCanvas(), glm::vec2(1920.0f, 1080.0f));
}

// The wrapping agrees with SDL_ttf's own wrapped drawing, which the client
// uses: as many lines, as tall a block.
TEST_F(LayoutCheckTest, MeasuresTextAsTheClientWrapsIt) {
  struct Case {
    const char* text;
    float width;
    int fontSize;
    float scale;
    int lines;
  };
  // The cases cover a single line, the same words in a wide and a narrow rectangle, a forced line
  // break, and a scaled output. In the last, 33 x 0.5 gives a font of 17 pixels and 400 x 0.5 a
  // wrap width of 200.
  const Case cases[] = {
      {"Play", 300, 32, 1.0f, 1},
      {"Watch an ad to unlock", 300, 24, 1.0f, 1},
      {"Watch an ad to unlock", 150, 24, 1.0f, 2},
      {"Extra damage", 190, 34, 1.0f, 2},
      {"first line\nsecond line", 900, 30, 1.0f, 2},
      {"Rewarded ads are served by our ads partner, who may use an identifier", 400, 33, 0.5f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Text text;
    text.text = c.text;
    text.fontSize = c.fontSize;
    const LayoutCheck::TextBox box = check.measure(text, {0, 0, c.width, 400}, c.scale);
    EXPECT_EQ(box.lines, c.lines);
    EXPECT_FALSE(box.wordTooWide);
    // Must round exactly as measure does; a font one pixel larger or smaller would make the
    // heights differ.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(c.fontSize) * c.scale));
    TTF_Font* font = TTF_OpenFont(client::TextCache::findFont().c_str(), pixelSize);
    ASSERT_NE(font, nullptr);
    // The wrap width is rounded down as in measure, so both break lines at the same limit.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
        font, c.text, {255, 255, 255, 255}, static_cast<Uint32>(std::floor(c.width * c.scale)));
    ASSERT_NE(drawn, nullptr);
    // Multiplying by the scale undoes the division in measure, which leaves only float error to
    // allow for.
    EXPECT_NEAR(box.box.height * c.scale, static_cast<float>(drawn->h), 0.01f);
    // The width is only bounded from above, as the drawn surface may be wider than the longest
    // line.
    EXPECT_LE(box.box.width * c.scale, static_cast<float>(drawn->w) + 0.01f);
    SDL_FreeSurface(drawn);
    TTF_CloseFont(font);
  }
  engine::Text hidden;
  hidden.text = "invisible";
  // Full transparency alone must be enough: the text is not empty and its size is left at the
  // default.
  hidden.color.a = 0.0f;
  EXPECT_EQ(check.measure(hidden, {0, 0, 100, 100}, 1.0f).lines, 0) << "nothing is drawn";
}

}  // namespace
}  // namespace client_test
