/*
 * Maintains a tree of named components in which each owner deletes what it owns. The owner's list
 * and the component's owner_ pointer describe the same link, so inserting and removing update
 * both. Owned components must be allocated with new, since teardown deletes them.
 */
#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  DestroyComponents();
  // An owner that is deleting this component has already cleared owner_, so this runs only when
  // the component goes first.
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return components_[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (AnsiSameText(c->Name(), AName)) return c;
  }
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  if (!NewName.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(NewName);
    // The search ignores case, so changing "ok" to "OK" finds the component itself, which must be
    // allowed. Empty names skip the check, so several siblings may be unnamed.
    if (other != nullptr && other != this) {
      throw EInvalidOperation("A component named " + NewName + " already exists");
    }
  }
  name_ = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Leaving the old owner first keeps two owners from deleting the same component.
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  const auto it = std::find(components_.begin(), components_.end(), AComponent);
  if (it != components_.end()) components_.erase(it);
  AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  // Each destructor removes its component from components_; free from the end.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // Unlinked before the delete, so the destructor does not call back into this list.
    last->owner_ = nullptr;
    delete last;
  }
}
