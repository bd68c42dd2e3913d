/*
 * Turns the engine's interface into a flat list of items in drawing order and judges that list by
 * geometry. A check sets the canvas for the wanted size, collects the items with their rectangles
 * and measured texts, restores the canvas, and then goes through the list three times: single
 * items, pairs of controls, and modal panels. An item's index is its depth, so a higher index lies
 * on top, and the covering rules depend on that. Rectangles are kept in reference pixels
 * throughout; the output scale matters only while text is measured.
 */
#include "LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "client/InterfaceView.h"
#include "client/ReferenceViewport.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/TouchStick.h"

namespace client_test {

namespace {

// Edges closer than this (reference pixels) count as touching, not crossing:
// the layout's own arithmetic leaves fractions on scaled canvases.
constexpr float kSlack = 0.5f;

float Right(const engine::ScreenRect& r) {
  return r.x + r.width;
}
float Bottom(const engine::ScreenRect& r) {
  return r.y + r.height;
}

// The common area must exceed the slack both across and down, so rectangles that merely share an
// edge do not overlap. Buttons at 800 to 1120 by 400 to 500 and at 1000 to 1320 by 480 to 580
// share 120 x 20 and do.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return std::min(Right(a), Right(b)) - std::max(a.x, b.x) > kSlack &&
         std::min(Bottom(a), Bottom(b)) - std::max(a.y, b.y) > kSlack;
}

// Each side may stick out by up to the slack: an inner right edge at 100.4 still counts as inside
// an outer one at 100.
bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         Right(inner) <= Right(outer) + kSlack && Bottom(inner) <= Bottom(outer) + kSlack;
}

std::string Describe(const engine::ScreenRect& r) {
  return fmt::format("({:g}, {:g}, {:g} x {:g})", r.x, r.y, r.width, r.height);
}

// Strict: an object is not its own ancestor. Callers that compare a panel with the whole list must
// deal with the panel itself separately.
bool IsAncestor(const engine::GameObject& ancestor, const engine::GameObject& object) {
  for (const engine::GameObject* at = object.parentInWalk(); at; at = at->parentInWalk()) {
    if (at == &ancestor) return true;
  }
  return false;
}

// A switched-off component does not make its object a control, so such an object is left out of
// the overlap checks.
bool IsControl(const engine::GameObject& object) {
  if (auto button = object.getComponent<engine::Button>(); button && button->enabled()) return true;
  if (auto toggle = object.getComponent<engine::Toggle>(); toggle && toggle->enabled()) return true;
  auto stick = object.getComponentOfKind<kit::TouchStick>();
  return stick && stick->enabled();
}

// One shown interface object as the client draws it.
struct Item {
  // Borrowed from the engine's tree. Items must not outlive the check that collected them, nor a
  // change to that tree.
  const engine::GameObject* object = nullptr;
  engine::ScreenRect rect;
  bool control = false;
  std::optional<LayoutCheck::TextBox> text;  // set when it writes something
  bool cover = false;                        // an opaque plain picture
  bool plainPicture = false;                 // a picture that fills its rectangle
  float alpha = 0.0f;                        // its picture's opacity
  bool hidden = false;                       // wholly under a cover drawn later

  // What a player sees of it: the written box of a text, else the rectangle.
  const engine::ScreenRect& shape() const { return text && !control ? text->box : rect; }
};

// Works in two passes, because whether an item is hidden depends on items drawn after it. The
// interface canvas must already be set to the size under test, since the rectangles are read from
// the engine here.
std::vector<Item> Collect(const engine::Engine& engine, LayoutCheck& check, float scale) {
  std::vector<Item> items;
  for (const engine::GameObject* object : client::InterfaceView::drawOrder(engine)) {
    Item item;
    item.object = object;
    // The rectangle is used without a null check: drawOrder leaves out objects that have none.
    item.rect = object->getComponent<engine::UiRect>()->worldRect();
    item.control = IsControl(*object);
    if (auto text = object->getComponent<engine::Text>(); text && text->enabled()) {
      LayoutCheck::TextBox box = check.measure(*text, item.rect, scale);
      // A text that draws nothing stays unset, so the object is not treated as something a player
      // could read.
      if (box.lines > 0) item.text = box;
    }
    if (auto image = object->getComponent<engine::Image>(); image && image->enabled()) {
      item.plainPicture = !image->sprite && image->type == engine::Image::Type::Simple;
      item.alpha = image->color.a;
      // The threshold just below 1 lets an opacity that was computed, not typed, still count as
      // opaque.
      item.cover = item.plainPicture && item.alpha >= 0.999f;
    }
    items.push_back(item);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size() && !items[i].hidden; ++j) {
      // A picture inside the item itself, such as the face of a button, does not hide it; that is
      // what the ancestor test is for. Each cover is tried alone, and the loop stops at the first
      // that hides the item.
      items[i].hidden = items[j].cover && !IsAncestor(*items[i].object, *items[j].object) &&
                        Inside(items[i].shape(), items[j].rect);
    }
  }
  return items;
}

// Pictures without a control or text are not counted, so decoration may overlap and leave the
// screen freely.
bool Seen(const Item& item) {
  return !item.hidden && (item.control || item.text);
}

// A plain picture holding shown controls that meets a control or text of
// something else: drawn over it, or under it unless the picture is the
// backdrop of the whole screen (whose overlays lie on it by design).
bool IsModal(const std::vector<Item>& items, std::size_t p, const engine::ScreenRect& screen) {
  const Item& panel = items[p];
  if (panel.hidden || panel.control) return false;
  // Any picture passes, not just a plain one, so that check can report a shaped picture used as a
  // panel instead of overlooking it.
  if (!panel.object->getComponent<engine::Image>()) return false;
  // A picture within a control is part of that control's face and not a panel of its own.
  for (const engine::GameObject* up = panel.object->parentInWalk(); up; up = up->parentInWalk()) {
    if (IsControl(*up)) return false;
  }
  bool holdsControl = false;
  bool overSomething = false;
  bool underSomething = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const bool part = IsAncestor(*panel.object, *item.object);
    if (item.control && part) holdsControl = true;
    // What is skipped says nothing about being modal: the panel's own parts, things nobody sees,
    // the objects the panel sits in, and things it does not touch.
    if (part || !Seen(item) || IsAncestor(*item.object, *panel.object) ||
        !Overlap(item.shape(), panel.rect)) {
      continue;
    }
    (i < p ? overSomething : underSomething) = true;
  }
  // A backdrop of 1920 x 1080 contains the whole screen, so a gear button drawn later on it does
  // not make it modal. A pop-up of 750 x 600 does not contain the screen, so a stick drawn over
  // its corner does.
  return holdsControl && (overSomething || (underSomething && !Inside(screen, panel.rect)));
}

}  // namespace

LayoutCheck::LayoutCheck(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  // Opened now, though no text needs it yet, so that a bad font path fails at construction and not
  // in the middle of a check.
  font(24);
}

LayoutCheck::~LayoutCheck() {
  // The fonts must be closed before the library is shut down.
  for (auto& [size, opened] : fonts_) TTF_CloseFont(opened);
  TTF_Quit();
}

TTF_Font* LayoutCheck::font(int pixelSize) {
  // The clamped size is also the key, so requests for 400 and 500 share one font. The pointer
  // returned stays owned by the map; callers must not close it.
  pixelSize = std::clamp(pixelSize, 4, 400);
  if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
  TTF_Font* opened = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!opened) {
    throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
  }
  fonts_.emplace(pixelSize, opened);
  return opened;
}

std::string LayoutCheck::pathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parentInWalk(); up; up = up->parentInWalk()) {
    path = up->name() + "/" + path;
  }
  return path;
}

LayoutCheck::TextBox LayoutCheck::measure(const engine::Text& text, const engine::ScreenRect& area,
                                          float scale) {
  // As the client draws it: the font at the scaled size, wrapped at the
  // area's scaled width on spaces, "\n" breaking lines, the block centred
  // vertically and aligned across.
  TextBox out;
  // Rounded to whole pixels, as fonts are opened by whole size: 33 at scale 0.5 is 16.5 and
  // becomes 17.
  const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
  if (text.text.empty() || text.color.a <= 0.0f || pixelSize < 4) return out;
  TTF_Font* f = font(pixelSize);
  // Rounding down keeps a line from using a fraction of a pixel that is not there, and the minimum
  // of 1 covers rectangles without width.
  const int wrap = std::max(1, static_cast<int>(std::floor(area.width * scale)));
  const auto width = [f](const std::string& line) {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return w;
  };
  int widest = 0;
  std::istringstream paragraphs(text.text);
  for (std::string paragraph; std::getline(paragraphs, paragraph, '\n');) {
    std::istringstream words(paragraph);
    std::string line;
    for (std::string word; words >> word;) {
      out.wordTooWide = out.wordTooWide || width(word) > wrap;
      const std::string longer = line.empty() ? word : line + " " + word;
      // The first word of a line is taken even if it is too wide. Without the empty test, such a
      // word would first add a blank line to the count.
      if (!line.empty() && width(longer) > wrap) {
        widest = std::max(widest, width(line));
        ++out.lines;
        line = word;
      } else {
        line = longer;
      }
    }
    // The last line of a paragraph is still pending here. For an empty paragraph it is the blank
    // line itself, which takes up height but no width.
    widest = std::max(widest, width(line));
    ++out.lines;
  }
  const float w = static_cast<float>(widest) / scale;
  // The first line counts with the full font height, each further one with the line skip. The
  // division turns output pixels back into reference pixels.
  const float h =
      static_cast<float>(TTF_FontHeight(f) + (out.lines - 1) * TTF_FontLineSkip(f)) / scale;
  float x = area.x + (area.width - w) * 0.5f;
  if (text.alignment == engine::Text::Alignment::Left) x = area.x;
  if (text.alignment == engine::Text::Alignment::Right) x = area.x + area.width - w;
  // A block taller than its area sticks out equally above and below: 100 high in an area 60 high
  // at y 100, it starts at 80. The containment test in check then catches it.
  out.box = {x, area.y + (area.height - h) * 0.5f, w, h};
  return out;
}

std::vector<std::string> LayoutCheck::check(engine::Engine& engine, int width, int height) {
  const client::ReferenceViewport view(width, height);
  const glm::vec2 before = engine.interfaceCanvas();
  // Must come before collecting, as anchored objects move with the canvas. The old canvas can
  // return right afterwards because the items hold copies of their rectangles.
  engine.setInterfaceCanvas(view.size());
  const std::vector<Item> items = Collect(engine, *this, view.scale());
  engine.setInterfaceCanvas(before);

  const engine::ScreenRect screen{0.0f, 0.0f, view.size().x, view.size().y};
  const std::string at = fmt::format(" at {} x {}", width, height);
  std::vector<std::string> faults;
  const auto path = [](const Item& item) { return pathOf(*item.object); };

  for (const Item& item : items) {
    if (!Seen(item)) continue;
    if (item.text && (item.text->wordTooWide || !Inside(item.text->box, item.rect))) {
      faults.push_back(fmt::format("text of {} runs outside its rectangle {}: drawn {}{}",
                                   path(item), Describe(item.rect), Describe(item.text->box), at));
    }
    if (!Inside(item.shape(), screen) || (item.control && !Inside(item.rect, screen))) {
      faults.push_back(
          fmt::format("{} runs off the screen: {}{}", path(item), Describe(item.shape()), at));
    }
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].control || items[i].hidden) continue;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const Item& a = items[i];
      const Item& b = items[j];
      if (!b.control || b.hidden) continue;
      // Nested controls share area by design, so for them the rule is containment; only unrelated
      // ones are tested for overlap.
      if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) {
        const Item& outer = IsAncestor(*a.object, *b.object) ? a : b;
        const Item& inner = &outer == &a ? b : a;
        if (!Inside(inner.rect, outer.rect)) {
          faults.push_back(fmt::format("control {} sticks out of the control {} it is part of{}",
                                       path(inner), path(outer), at));
        }
      } else if (Overlap(a.rect, b.rect)) {
        faults.push_back(fmt::format("controls {} {} and {} {} overlap{}", path(a),
                                     Describe(a.rect), path(b), Describe(b.rect), at));
      }
    }
  }

  for (std::size_t p = 0; p < items.size(); ++p) {
    if (!IsModal(items, p, screen)) continue;
    const Item& panel = items[p];
    // Not being a cover has two possible causes, too little opacity or a shape that leaves gaps,
    // and the message names the second when it applies.
    if (!panel.cover) {
      faults.push_back(fmt::format("modal panel {} is see-through (opacity {:g}{}){}", path(panel),
                                   panel.alpha, panel.plainPicture ? "" : ", a shaped picture",
                                   at));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      if (i == p || !Seen(item) || !Overlap(item.shape(), panel.rect)) continue;
      // Something wholly under an opaque panel is hidden and was skipped above. What remains here
      // reaches past the panel's edge.
      if (i < p && !IsAncestor(*item.object, *panel.object) && !Inside(item.shape(), panel.rect)) {
        faults.push_back(fmt::format("{} {} is half under the modal panel {} {}{}", path(item),
                                     Describe(item.shape()), path(panel), Describe(panel.rect),
                                     at));
      }
      // Later in the list means drawn on top. The panel's own controls are there too, and belong
      // there.
      if (i > p && !IsAncestor(*panel.object, *item.object)) {
        faults.push_back(fmt::format("{} {} lies over the modal panel {} {}{}", path(item),
                                     Describe(item.shape()), path(panel), Describe(panel.rect),
                                     at));
      }
    }
  }
  return faults;
}

}  // namespace client_test
