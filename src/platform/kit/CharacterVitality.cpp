/*
 * Turns hits into lost health and, at zero or below, into a death split between the kit's own
 * components and the game's hook. A hit enters through the static delivery, which climbs from the
 * struck object to the nearest vitality. Two private death flags last between hits, so a further
 * lethal hit reports again without repeating the death event.
 */
#include "platform/kit/CharacterVitality.h"

#include "platform/engine/TimedRoutine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"

namespace kit {

bool CharacterVitality::isPlayer() const {
  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  return driver && driver->isPlayer;
}

void CharacterVitality::takeHit(const HitRecord& hit) {
  if (isDead || !takesDamage) return;
  if (deathRaised_ && (deadSeen_ || characterAlive())) {
    // Dead before, and the dead flag cleared (or the driver alive) since:
    // revived, so the next death is a death of its own.
    deadSeen_ = false;
    deathRaised_ = false;
  }
  health -= hit.damage;
  // Exactly zero counts as death: 20 health less 20 damage goes on to the report below.
  if (health > 0.0f) {
    raise(MotionEvent::Hit);
    return;
  }
  // The kit's own side of a death comes first, so that a failing game hook
  // cannot leave a dead character walking and shooting.
  const bool firstReport = !deathRaised_;
  if (firstReport) {
    deathRaised_ = true;
    if (engine::Ref<CombatActor> actor = getComponent<CombatActor>()) actor->markDead();
    if (engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>()) {
      driver->isAlive = false;
      driver->setTriggerHeld(false);
    }
  }
  CombatHooks::current().died(*this);
  // Remembers that the flag was set: a later hit getting past the first check then means it was
  // cleared, a revival.
  if (isDead) deadSeen_ = true;
  if (firstReport) raise(MotionEvent::Death);
}

void CharacterVitality::makeInvincible(float seconds) {
  // The old routine would otherwise switch intake on early: 5 seconds renewed after 3 would end 2
  // seconds later.
  if (invincibility_ != 0) stopRoutine(invincibility_);
  invincibility_ = startRoutine(Invincibility(seconds));
}

void CharacterVitality::deliver(engine::GameObject& struck, const HitRecord& hit) {
  for (engine::GameObject* object = &struck; object != nullptr;
       object = object->parent().tryGet()) {
    if (engine::Ref<CharacterVitality> vitality = object->getComponent<CharacterVitality>()) {
      vitality->takeHit(hit);
      // Stops at the first vitality found, so nested characters do not both take the hit.
      return;
    }
  }
}

void CharacterVitality::onFirstFrame() {
  CombatHooks::current().vitalityFirstFrame(*this);
}

void CharacterVitality::onDisabled() {
  if (!gameObject().activeInHierarchy()) invincibility_ = 0;
}

void CharacterVitality::holdDamageIntake(bool held) {
  damageHeld_ = held;
  takesDamage = !held && !invincible();
}

engine::TimedRoutine CharacterVitality::Invincibility(float seconds) {
  co_await engine::WaitSeconds{seconds};
  // A hold still in force keeps intake off; letting go later switches it on, as the id is 0 by
  // then.
  takesDamage = !damageHeld_;
  invincibility_ = 0;
}

bool CharacterVitality::characterAlive() const {
  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  return driver && driver->isAlive;
}

void CharacterVitality::raise(MotionEvent event) {
  if (engine::Ref<MotionEffects> effects = getComponent<MotionEffects>()) effects->raise(event);
  if (engine::Ref<MotionSounds> sounds = getComponent<MotionSounds>()) sounds->raise(event);
}

}  // namespace kit
