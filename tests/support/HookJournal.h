// A component that writes every lifecycle hook it receives into a shared
// journal as "<label>.<hook>", so tests can assert the exact order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"

namespace testing_support {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal makeJournal() {
  return std::make_shared<std::vector<std::string>>();
}

class HookJournal : public engine::Component {
 public:
  HookJournal(Journal journal, std::string label)
      : journal_(std::move(journal)), label_(std::move(label)) {}
  HookJournal(const HookJournal&) = default;

  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  // Per-frame hooks are only written when asked, to keep journals short.
  bool recordFrames = false;

 protected:
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onDisabled() override { note("disabled"); }
  void onFirstFrame() override { note("firstFrame"); }
  void onFrame() override {
    if (recordFrames) note("frame");
  }
  void onPhysicsStep() override {
    if (recordFrames) note("physics");
  }
  void onLateFrame() override {
    if (recordFrames) note("late");
  }
  void onContact(engine::Collider& other) override { note("contact:" + other.name()); }
  void onDestroyed() override { note("destroyed"); }

 private:
  void note(const std::string& hook) { journal_->push_back(label_ + "." + hook); }

  Journal journal_;
  std::string label_;
};

}  // namespace testing_support
