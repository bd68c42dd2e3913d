// The service locator: one registry per game of the components that offer
// a service, looked up by their exact runtime type.
//
// The locator is a component on a root object of the first scene; it keeps
// itself across every later scene load. A second locator (the first scene
// loaded again) destroys its own object at the end of the frame, leaving the
// first one and its list in place.
//
// Entries are kept in registration order. A destroyed component stays in the
// list until the next `Add` sweeps it out; every lookup but `ContainsTypeOf`
// treats a destroyed entry as absent. A component of a class derived from T
// is never found as a T. Every operation is static and fails with a
// missing-reference error while no locator exists. Main thread only.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace game {

class Locator final : public SingletonBehaviour<Locator> {
 public:
  struct Entry {
    engine::Ref<engine::Component> component;
    std::type_index type;  // the component's exact type, taken when it was added
  };

  Locator();
  Locator(const Locator&) = delete;

  // Sweeps out destroyed entries, then appends `value`; `overwrite` is not
  // consulted and duplicates are not checked.
  template <typename T>
  static void Add(T* value, bool overwrite);

  // With `overwrite`, replaces the entry of type T (see Overwrite); otherwise
  // appends `service` unless that object or any entry of exact type T is there.
  template <typename T>
  static void Provide(T* service, bool overwrite);

  // True if any entry, destroyed or not, has exact type T.
  template <typename T>
  static bool ContainsTypeOf();
  // True if a living entry of exact type T exists.
  template <typename T>
  static bool Contains();
  // The list index of the first living entry of exact type T, or −1.
  template <typename T>
  static int IndexOf();
  // The first living entry of exact type T, or an empty Ref.
  template <typename T>
  static engine::Ref<T> Get();

  // Writes the registry to the log at info level.
  static void PrintAllServices(const engine::Object* requestedby);

  static int Count();
  static const std::vector<Entry>& Service();

 protected:
  void onCreated() override;

 private:
  template <typename T>
  static void Overwrite(T* service);

  static std::vector<Entry>& List();
  template <typename T>
  static const Entry* FirstLiving(int* index);
  static Entry MakeEntry(engine::Component* component);

  std::unique_ptr<std::vector<Entry>> service;
};

template <typename T>
void Locator::Add(T* value, bool overwrite) {
  (void)overwrite;
  std::vector<Entry>& list = List();
  for (std::size_t i = 0; i < list.size();) {
    if (!list[i].component.exists()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  list.push_back(MakeEntry(value));
}

template <typename T>
void Locator::Provide(T* service, bool overwrite) {
  if (overwrite) {
    Overwrite(service);
    return;
  }
  std::vector<Entry>& list = List();
  for (const Entry& entry : list) {
    if (service != nullptr ? entry.component.refersTo(*service) : !entry.component.isSet()) return;
  }
  if (ContainsTypeOf<T>()) return;
  list.push_back(MakeEntry(service));
}

template <typename T>
void Locator::Overwrite(T* service) {
  std::vector<Entry>& list = List();
  if (ContainsTypeOf<T>()) {
    const int index = IndexOf<T>();
    if (index != -1) list[static_cast<std::size_t>(index)] = MakeEntry(service);
    return;
  }
  list.push_back(MakeEntry(service));
}

template <typename T>
bool Locator::ContainsTypeOf() {
  for (const Entry& entry : List()) {
    if (entry.type == typeid(T)) return true;
  }
  return false;
}

template <typename T>
const Locator::Entry* Locator::FirstLiving(int* index) {
  const std::vector<Entry>& list = List();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entry& entry = list[i];
    if (!entry.component.exists() || entry.type != typeid(T)) continue;
    if (index) *index = static_cast<int>(i);
    return &entry;
  }
  if (index) *index = -1;
  return nullptr;
}

template <typename T>
bool Locator::Contains() {
  return FirstLiving<T>(nullptr) != nullptr;
}

template <typename T>
int Locator::IndexOf() {
  int index = -1;
  FirstLiving<T>(&index);
  return index;
}

template <typename T>
engine::Ref<T> Locator::Get() {
  const Entry* entry = FirstLiving<T>(nullptr);
  return entry ? entry->component.template as<T>() : engine::Ref<T>();
}

}  // namespace game
