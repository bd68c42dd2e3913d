/*
 * Looks the gun up afresh each frame, formats its count on the stack and touches the text only
 * when it differs.
 */
#include "platform/kit/AmmoCounter.h"

#include <charconv>
#include <string_view>

#include "platform/engine/Text.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"

namespace kit {

void AmmoCounter::onFrame() {
  engine::Ref<Firearm> gun;
  if (driver && slotIndex >= 0 && slotIndex < static_cast<int>(driver->weapons.size())) {
    gun = driver->weapons[static_cast<std::size_t>(slotIndex)].gun();
  }
  // A count's digits fit the string's own buffer: no allocation.
  char digits[16];
  // With no gun, or a slot index out of range, `end` stays at the start, so the view is empty and
  // clears the text.
  const char* end = digits;
  if (gun) end = std::to_chars(digits, digits + sizeof digits, gun->ammoCount).ptr;
  const std::string_view wanted(digits, static_cast<std::size_t>(end - digits));
  if (shown_ != wanted) shown_.assign(wanted);
  if (engine::Ref<engine::Text> text = getComponent<engine::Text>()) {
    if (text->text != shown_) text->text = shown_;
  }
}

}  // namespace kit
