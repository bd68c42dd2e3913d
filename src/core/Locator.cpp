/*
 * Keeps the service list inside the single surviving locator component and reaches it through the
 * static instance. `onCreated` decides which locator that is, and `List` is the way in for the
 * lookups and changes templated in the header, which build their entries with `MakeEntry`. A
 * locator must therefore have been created before these static calls are used.
 */
#include "core/Locator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"

namespace game {

Locator::Locator() : service(std::make_unique<std::vector<Entry>>()) {}

void Locator::onCreated() {
  // A later locator leaves without calling SetInstance, so the instance and its filled list stay
  // untouched.
  if (Exists()) {
    engine().destroy(gameObject());
    return;
  }
  SetInstance();
  engine().keepAcrossLoads(gameObject());
}

std::vector<Locator::Entry>& Locator::List() {
  return *I()->service;
}

const std::vector<Locator::Entry>& Locator::Service() {
  return List();
}

int Locator::Count() {
  return static_cast<int>(List().size());
}

Locator::Entry Locator::MakeEntry(engine::Component* component) {
  if (component == nullptr) {
    throw engine::MissingReferenceError(engine::MissingReferenceError::Reason::Unassigned,
                                        "Component");
  }
  // typeid of the dereferenced pointer gives the runtime class, not engine::Component; lookups by
  // exact type depend on that, and on the null check above.
  return Entry{engine::Ref<engine::Component>(component), std::type_index(typeid(*component))};
}

void Locator::PrintAllServices(const engine::Object* requestedby) {
  // A null or destroyed requester is logged as empty text.
  const std::string requester =
      requestedby && requestedby->isAlive() ? requestedby->textForm() : std::string();
  const Locator& self = *I();
  if (!self.service) {
    engine::Log::info("<color=cyan>I.PrintAllServices().services: EMPTY</color>\n", requester);
    return;
  }
  engine::Log::info(
      engine::formatText("<color=cyan>I.PrintAllServices().requestedBy: {0}</color>\n", requester),
      requester);
  for (const Entry& entry : *self.service) {
    const std::string text = engine::toText(entry.component);
    engine::Log::info(
        engine::formatText("<color=blue>I.PrintAllServices().services: {0}</color>\n", text), text);
  }
}

}  // namespace game
