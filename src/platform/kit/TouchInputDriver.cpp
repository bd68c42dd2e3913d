/*
 * Turns stick touches or host input into move, aim and fire values and passes them to the
 * CharacterDriver. The setters only store stick state; onFrame reads it, so a change takes effect
 * when that next runs. Move and aim pick their source separately, so a touched move stick can go
 * with an aim from the axes.
 */
#include "platform/kit/TouchInputDriver.h"

#include <array>
#include <string_view>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"

namespace kit {

namespace {

constexpr std::array<std::string_view, 3> kWeaponButtons{"Weapon1", "Weapon2", "Weapon3"};
// An aim shorter than this is no aim: the character keeps its last direction.
constexpr float kAimDeadZone = 1e-3f;

glm::vec2 limited(glm::vec2 value) {
  const float length = glm::length(value);
  // (3, 4) has length 5 and becomes (0.6, 0.8); values up to length 1, zero included, pass
  // unchanged, so zero is never a divisor.
  return length > 1.0f ? value / length : value;
}

}  // namespace

void TouchInputDriver::setStickMove(glm::vec2 move, bool touched) {
  stickMove_ = touched ? limited(move) : glm::vec2(0.0f);
  stickMoveTouched_ = touched;
}

void TouchInputDriver::setStickAim(glm::vec2 aim, bool touched) {
  // Must run before stickAimTouched_ is updated: only the first touched call captures the frame.
  if (touched && !stickAimTouched_) aimFrame_ = frame_;
  if (!touched) aimFrame_.reset();
  stickAim_ = touched ? limited(aim) : glm::vec2(0.0f);
  stickAimTouched_ = touched;
}

void TouchInputDriver::setStickFrame(glm::vec2 right, glm::vec2 up) {
  frame_ = Frame{right, up};
  // Covers an aim touch that began before any frame was set.
  if (stickAimTouched_ && !aimFrame_) aimFrame_ = frame_;
}

glm::vec2 TouchInputDriver::through(const std::optional<Frame>& frame, glm::vec2 stick) {
  // No frame: the stick's own axes, untouched (a headless run stays exact).
  if (!frame) return stick;
  return limited(frame->right * stick.x + frame->up * stick.y);
}

void TouchInputDriver::onFrame() {
  engine::Input& input = engine().input();
  move_ = stickMoveTouched_ ? through(frame_, stickMove_)
                            : limited(glm::vec2(input.axis("MoveX"), input.axis("MoveY")));
  aim_ = stickAimTouched_ ? through(aimFrame_, stickAim_)
                          : limited(glm::vec2(input.axis("AimX"), input.axis("AimY")));
  // Touching the aim stick holds fire even when it is centred.
  fire_ = input.buttonHeld("Fire") || stickAimTouched_;

  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  if (!driver) return;
  driver->setMoveInput(move_);
  if (glm::length(aim_) > kAimDeadZone) driver->setAimDirection({aim_.x, 0.0f, aim_.y});
  driver->setTriggerHeld(fire_);
  for (std::size_t i = 0; i < kWeaponButtons.size(); ++i) {
    if (input.buttonDown(kWeaponButtons[i])) driver->selectWeapon(static_cast<int>(i) + 1);
  }
  if (input.buttonDown("Reload")) {
    if (engine::Ref<Firearm> gun = driver->gunInHand()) gun->requestReload();
  }
}

}  // namespace kit
