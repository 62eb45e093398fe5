#pragma once
// TComponent: an object with an owner and a name. An owner frees the components it owns
// when it is destroyed; a component destroyed first leaves its owner's list by itself.

#include <string>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;                    // EListError when out of bounds
  TComponent* FindComponent(const std::string& AName) const;  // case-insensitive; nullptr

  const std::string& Name() const { return name_; }
  // A sibling with the same name (case-insensitive) raises EInvalidOperation.
  virtual void SetName(const std::string& NewName);

  void InsertComponent(TComponent* AComponent);  // takes ownership
  void RemoveComponent(TComponent* AComponent);  // gives ownership back to the caller

  // Set while the destructor chain runs, so that parts can tell they are being torn down.
  bool Destroying() const { return destroying_; }

 protected:
  void DestroyComponents();
  void MarkDestroying() { destroying_ = true; }

 private:
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::string name_;
  bool destroying_ = false;
};
