/*
 * Forwards the stick's value and touch state to the driver as movement.
 */
#include "platform/kit/MoveStick.h"

#include "platform/kit/TouchInputDriver.h"

namespace kit {

void MoveStick::feed(TouchInputDriver& driver, glm::vec2 value, bool touched) {
  driver.setStickMove(value, touched);
}

}  // namespace kit
