// Records the Refs copied while a hierarchy is copied (`Engine::instantiate`),
// and re-points those whose target lies inside the copied hierarchy at the
// target's copy. While it lives it is the active clone context; `finish`
// hands the context back and re-points.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "platform/engine/ObjectId.h"
#include "platform/engine/Ref.h"

namespace engine {

class Object;

class InstantiateContext final : public CloneContext {
 public:
  InstantiateContext();
  ~InstantiateContext() override;
  InstantiateContext(const InstantiateContext&) = delete;
  InstantiateContext& operator=(const InstantiateContext&) = delete;

  void refCopied(RefBase* ref) override { refs_.insert(ref); }
  void refDestroyed(RefBase* ref) override { refs_.erase(ref); }

  // `copy` is the copy of `original`.
  void map(const Object& original, Object& copy);
  // Hands the context back and re-points the copied Refs.
  void finish();

 private:
  CloneContext* previous_;
  bool finished_ = false;
  std::unordered_set<RefBase*> refs_;
  // By identity: a Ref to an object destroyed before the copy must not be
  // re-pointed just because a template part now lives at its old address.
  std::unordered_map<ObjectId, Object*> copies_;
};

}  // namespace engine
