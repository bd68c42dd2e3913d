/*
 * Forwards each reading to the driver as aim, untouched ones included.
 */
#include "platform/kit/AimStick.h"

#include "platform/kit/TouchInputDriver.h"

namespace kit {

void AimStick::feed(TouchInputDriver& driver, glm::vec2 value, bool touched) {
  driver.setStickAim(value, touched);
}

}  // namespace kit
