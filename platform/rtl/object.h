#pragma once
// The root classes of the run time: TObject (virtual destruction, class name) and
// TPersistent (assignment between objects of compatible classes).

#include <functional>
#include <string>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class's own name, e.g. "TComponent": the C++ type name without namespaces;
  // classes built from templates override it with their own name.
  virtual std::string ClassName() const;
};

// Sender-style notification used by lists, timers and threads.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The default hands over to Source->AssignTo, whose
  // default raises EConvertError "Cannot assign a <source> to a <this>".
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
};

// Frees an object and clears the pointer (owners that keep raw pointers by design).
template <class T>
void FreeAndNil(T*& object) {
  T* doomed = object;
  object = nullptr;
  delete doomed;
}
