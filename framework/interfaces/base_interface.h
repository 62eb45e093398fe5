#pragma once
// TBaseInterface: the base of the framework's data interfaces. An interface owns one table,
// keeps a list of change callbacks and announces changes to them; opening it through the
// base operation registers it in the program's list of live interfaces (InterfaceList).
//
// Change codes: 66 the records of a closing interface were dropped; 88 the project changed
// (value: the project identifier, text: the user display name).
//
// An interface leaves the global list when it is closed and also when it is destroyed, so
// the list never holds a freed interface.
//
// Records are freed through DisposeRecord, which only the subclass knows: a subclass that
// keeps records calls ReleaseRecords in its destructor (C++ no longer reaches the subclass
// from the base's). Records still held when the base goes are let go without a call.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/base/lists.h"
#include "framework/interfaces/variant.h"
#include "framework/tables/table.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

constexpr uint8_t kNotifyRecordsDropped = 66;
constexpr uint8_t kNotifyProjectChanged = 88;

using TChangeCallback =
    std::function<void(uint8_t Code, const Variant& Value, bool Flag, const WideString& Text)>;

// The registered callbacks, each kept with the object it belongs to (so an object can take
// its callbacks back), called in registration order.
//
// A callback may add or remove callbacks, its own included, while it is being called: a
// call goes over the entries registered when it began, skips those removed meanwhile, and
// keeps the running callback alive until it returns.
class TNotificationMethodList {
 public:
  struct Entry {
    const void* Owner;
    TChangeCallback Method;
    bool Removed = false;
  };
  void Add(const void* Owner, TChangeCallback Method);
  int RemoveOwner(const void* Owner);  // how many entries went
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& Get(int Index) const { return *entries_.at(Index); }
  void CallAll(uint8_t Code, const Variant& Value, bool Flag, const WideString& Text) const;

 private:
  std::vector<std::shared_ptr<Entry>> entries_;
};

class TBaseInterface;

// The live interfaces; does not own them.
class TInterfaceList {
 public:
  void Add(TBaseInterface* Interface) { items_.push_back(Interface); }
  void Remove(TBaseInterface* Interface);  // the first equal entry; nothing when absent
  int Count() const { return static_cast<int>(items_.size()); }
  TBaseInterface* Get(int Index) const { return items_.at(Index); }

 private:
  std::vector<TBaseInterface*> items_;
};

// The program's interface list: exists between InterfaceListStartup and
// InterfaceListShutdown (the start-up sequence runs them); nullptr otherwise, and
// interfaces then register nowhere.
TInterfaceList* InterfaceList();
void InterfaceListStartup();
void InterfaceListShutdown();

class TBaseInterface : public TObject {
 public:
  TBaseInterface();
  ~TBaseInterface() override;
  TBaseInterface(const TBaseInterface&) = delete;
  TBaseInterface& operator=(const TBaseInterface&) = delete;

  virtual void Open(bool OnlyIfPresent);
  virtual void Close();
  virtual void Refresh() {}
  virtual void Load(int32_t ProjectID, bool Notify);
  virtual void Unload(bool /*Notify*/) {}
  virtual void Reload(bool /*Notify*/) {}
  virtual bool Save() { return true; }
  virtual void Notify(uint8_t Code, const Variant& Value, bool Flag, const WideString& Text);
  // Record operations of interfaces that keep a records list; abstract here
  // (EAbstractError).
  virtual void* FindRecord(int32_t Key);
  virtual void DisposeRecord(void* Record);
  virtual int CompareRecords(const void* A, const void* B) const;

  void AddCallback(const void* Owner, TChangeCallback Method);
  void RemoveCallbacks(const void* Owner) { callbacks_.RemoveOwner(Owner); }
  int CallbackCount() const { return callbacks_.Count(); }

  TATable& Table() { return *table_; }
  bool Changed = false;
  // The optional records list; a subclass that keeps records creates it.
  TSortedObjectList* Records() const { return records_.get(); }

 protected:
  // The class name the table carries for its messages; subclasses pass theirs.
  explicit TBaseInterface(const char* ClassName);
  void CreateRecords();
  // Disposes of every record and drops the list; for the destructor of a subclass that
  // keeps records.
  void ReleaseRecords();

 private:
  class TRecordList;
  TNotificationMethodList callbacks_;
  std::unique_ptr<TATable> table_;
  std::unique_ptr<TSortedObjectList> records_;
};
