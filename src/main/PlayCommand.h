// `stagestrike play`: the game in a window, or a scenario script played
// with pictures taken where it says `screenshot NAME`. Called from the
// executable's main; main thread only.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace client {

class PlayCommand {
 public:
  struct Options {
    std::filesystem::path settingsFile;
    std::filesystem::path saveFile;       // empty: the settings' save file
    std::filesystem::path levelsDir;      // empty: the settings' level folder
    std::filesystem::path scriptFile;     // set: a scenario run instead of a window
    std::filesystem::path screenshotDir;  // where `screenshot NAME` writes NAME.png
    int width = 1280;                     // the window's first size, and the pictures' size
    int height = 720;
    std::string view;  // the world layer's name (WorldLayers); empty: the default
    bool quiet = false;
  };

  PlayCommand() = delete;

  // The window (or, with a script, the scenario run). Returns the exit
  // code: 0 when the game ran and ended (every check held), 1 when a check
  // failed or errors were logged, 2 when it could not start.
  static int Run(const Options& options, std::ostream& out);
  // The scenario run without any display: OpenGL ES on SDL's offscreen
  // driver (a hidden window, no display needed), no sound.
  static int RunScript(const Options& options, std::ostream& out);
};

}  // namespace client
