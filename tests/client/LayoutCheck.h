// Looks at the interface as a player sees it on a screen of a given size and
// says what is wrong with its layout. It lays the engine's interface out on
// that screen's canvas (as the desktop client does), takes the shown objects
// in the client's drawing order, measures every text with the client's font,
// wrapped as the client wraps it, and reports:
//   - two shown controls (buttons, switches, sticks) that overlap, or a
//     control nested in another that sticks out of it;
//   - a text that runs outside its rectangle (a word wider than the
//     rectangle counts: the client would break it), and a text or control
//     that runs off the screen;
//   - a modal panel (a plain picture holding controls, drawn over shown
//     controls or texts) that is see-through, that leaves a control or text
//     under it half covered, or that has a control or text of something
//     else drawn over it.
// Something wholly under an opaque plain picture is not seen and not checked.
// Owns its opened fonts and keeps SDL_ttf started while it lives. Main
// thread only.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/ScreenRect.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace client_test {

class LayoutCheck {
 public:
  // Where a text is drawn, in reference pixels.
  struct TextBox {
    engine::ScreenRect box;
    int lines = 0;
    bool wordTooWide = false;  // a word alone is wider than the rectangle
  };

  // Throws std::runtime_error naming the file when the font cannot be opened.
  explicit LayoutCheck(std::filesystem::path fontFile);
  ~LayoutCheck();
  LayoutCheck(const LayoutCheck&) = delete;
  LayoutCheck& operator=(const LayoutCheck&) = delete;

  // Checks the interface on an output of width × height pixels and puts the
  // engine's interface canvas back as it was. One line per fault, each
  // naming the objects by path and the screen size; empty when all is well.
  std::vector<std::string> check(engine::Engine& engine, int width, int height);

  // Where `text` is drawn inside `area` (reference pixels) on an output
  // whose scale to the reference canvas is `scale`. Lines 0 when nothing is
  // drawn (an empty or invisible text).
  TextBox measure(const engine::Text& text, const engine::ScreenRect& area, float scale);

  // "Root/Child/Grandchild".
  static std::string pathOf(const engine::GameObject& object);

 private:
  TTF_Font* font(int pixelSize);

  std::filesystem::path fontFile_;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace client_test
