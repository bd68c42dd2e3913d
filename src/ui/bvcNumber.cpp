/*
 * Copies the application's version name into the label once, at the first frame.
 */
#include "ui/bvcNumber.h"

#include "platform/engine/Engine.h"

namespace game {

void bvcNumber::onFirstFrame() {
  bvcHolder = engine().application().versionName();
  textBvc->text = bvcHolder;
}

}  // namespace game
