/*
 * Copies the driver's grenade count into this object's text each frame, leaving the text blank
 * when there is no driver.
 */
#include "platform/kit/GrenadeGauge.h"

#include <charconv>
#include <string_view>

#include "platform/engine/Text.h"
#include "platform/kit/CharacterDriver.h"

namespace kit {

void GrenadeGauge::onFrame() {
  grenades_ = driver ? driver->grenades : 0;
  if (engine::Ref<engine::Text> text = getComponent<engine::Text>()) {
    // A count's digits fit the string's own buffer: no allocation.
    char digits[16];
    // Without a driver this stays at the buffer's start, so the view below is empty.
    const char* end = digits;
    if (driver) end = std::to_chars(digits, digits + sizeof digits, grenades_).ptr;
    const std::string_view wanted(digits, static_cast<std::size_t>(end - digits));
    if (text->text != wanted) text->text.assign(wanted);
  }
}

}  // namespace kit
