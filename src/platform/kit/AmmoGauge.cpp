#include "platform/kit/AmmoGauge.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Text.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"

namespace kit {

void AmmoGauge::onFrame() {
  if (const Firearm* gun = target.tryGet()) {
    fill_ = gun->clipSize > 0
                ? std::clamp(static_cast<float>(gun->clip) / static_cast<float>(gun->clipSize),
                             0.0f, 1.0f)
                : 0.0f;
    ammo_ = gun->ammoCount;
    inHand_ = driver && driver->gunInHand() == target;
  } else {
    // No gun to show (a special bar without a weapon, a destroyed gun).
    fill_ = 0.0f;
    ammo_ = 0;
    inHand_ = false;
  }
  if (engine::Ref<engine::Image> image = getComponent<engine::Image>()) {
    image->setFillAmount(fill_);
  }
  if (engine::Ref<engine::Text> text = getComponent<engine::Text>()) {
    // A count's digits fit the string's own buffer: no allocation.
    char digits[16];
    const char* end = digits;
    if (target) end = std::to_chars(digits, digits + sizeof digits, ammo_).ptr;
    const std::string_view wanted(digits, static_cast<std::size_t>(end - digits));
    if (text->text != wanted) text->text.assign(wanted);
  }
}

}  // namespace kit
