/*
 * Keeps an owner's list in step with its components' lifetimes: construction appends to it,
 * destruction removes from it, and the owner's own destruction deletes whatever is left.
 */
#include "vcl/Component.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_ != nullptr) {
    owner_->components_.push_back(this);
  }
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ != nullptr) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* component : components_) {
    if (component->Name() == name) {
      return component;
    }
  }
  return nullptr;
}

void TComponent::DestroyComponents() {
  // Looks at the list afresh on each pass, since a destructor may delete siblings and shorten it.
  while (!components_.empty()) {
    TComponent* newest = components_.back();
    components_.pop_back();
    newest->owner_ = nullptr;  // already off the list
    delete newest;
  }
}

}  // namespace vcl
