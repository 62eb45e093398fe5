/*
 * Implements change notification, the list of live interfaces and the life of an interface's
 * optional records. Notify reaches the callbacks through a snapshot of their entries, so handlers
 * can register and unregister during a call. The base Open and Close enter and leave the global
 * list when there is one. The records list calls back into its owning interface to compare and
 * free records, so they must be released while the subclass still exists.
 */
#include "framework/interfaces/base_interface.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

void TNotificationMethodList::Add(const void* Owner, TChangeCallback Method) {
  // Entries are shared, so the list and a snapshot in CallAll see the same Removed mark.
  entries_.push_back(std::make_shared<Entry>(Entry{Owner, std::move(Method)}));
}

int TNotificationMethodList::RemoveOwner(const void* Owner) {
  const auto before = entries_.size();
  std::erase_if(entries_, [Owner](const auto& e) {
    if (e->Owner != Owner) return false;
    e->Removed = true;  // a call under way skips it
    return true;
  });
  return static_cast<int>(before - entries_.size());
}

void TNotificationMethodList::CallAll(uint8_t Code, const Variant& Value, bool Flag,
                                      const WideString& Text) const {
  // Copies the pointers, not the entries: RemoveOwner can shrink entries_ during the loop, its
  // mark is still seen here, and a callback that removes itself is not destroyed while it runs.
  const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const std::shared_ptr<Entry>& entry : snapshot) {
    if (!entry->Removed) entry->Method(Code, Value, Flag, Text);
  }
}

void TInterfaceList::Remove(TBaseInterface* Interface) {
  const auto it = std::find(items_.begin(), items_.end(), Interface);
  if (it != items_.end()) items_.erase(it);
}

namespace {
std::unique_ptr<TInterfaceList>& GlobalInterfaceList() {
  static std::unique_ptr<TInterfaceList> list;
  return list;
}
}  // namespace

TInterfaceList* InterfaceList() { return GlobalInterfaceList().get(); }
void InterfaceListStartup() { GlobalInterfaceList() = std::make_unique<TInterfaceList>(); }
void InterfaceListShutdown() { GlobalInterfaceList().reset(); }

// The records list orders and frees its records through the interface's record operations.
class TBaseInterface::TRecordList : public TSortedObjectList {
 public:
  explicit TRecordList(TBaseInterface& Owner) : owner_(Owner) {}
  // Clearing must happen in this destructor: once the base destructor runs, a virtual call no
  // longer reaches the FreeObject override below.
  ~TRecordList() override { Clear(); }
  int Compare(const void* Key, const void* Item) const override {
    return owner_.CompareRecords(Key, Item);
  }
  void FreeObject(void* Item) override { owner_.DisposeRecord(Item); }

 private:
  TBaseInterface& owner_;
};

TBaseInterface::TBaseInterface() : TBaseInterface("TBaseInterface") {}

TBaseInterface::TBaseInterface(const char* ClassName) : table_(std::make_unique<TATable>()) {
  table_->SetName(ClassName);
}

TBaseInterface::~TBaseInterface() {
  // A destroyed interface must not stay reachable through the global list.
  if (TInterfaceList* list = InterfaceList()) list->Remove(this);
  // The subclass is gone, and with it the only DisposeRecord that can free a record.
  if (records_) records_->OwnsObjects = 0;
}

void TBaseInterface::ReleaseRecords() {
  if (records_) records_->Clear();
  records_.reset();
}

void TBaseInterface::CreateRecords() {
  if (!records_) records_ = std::make_unique<TRecordList>(*this);
}

void TBaseInterface::Open(bool /*OnlyIfPresent*/) {
  if (TInterfaceList* list = InterfaceList()) list->Add(this);
}

void TBaseInterface::Close() {
  if (records_) {
    records_->Clear();
    // Sent between Clear and reset, so a callback that asks Records() now gets the emptied list
    // and not nullptr or records already disposed of.
    Notify(kNotifyRecordsDropped, Variant{}, true, WideString());
    records_.reset();
  }
  if (TInterfaceList* list = InterfaceList()) list->Remove(this);
  table_->Close();
}

void TBaseInterface::Load(int32_t /*ProjectID*/, bool /*Notify*/) {
  // The base reads no data here; it only calls Save when Changed is set, and the base Save just
  // returns true.
  if (Changed) Save();
}

void TBaseInterface::Notify(uint8_t Code, const Variant& Value, bool Flag, const WideString& Text) {
  // A callback may change the variable Value refers to; the local copy gives the later callbacks
  // the same value.
  const Variant copy = Value;
  callbacks_.CallAll(Code, copy, Flag, Text);
}

void* TBaseInterface::FindRecord(int32_t /*Key*/) { throw EAbstractError("Abstract Error"); }
void TBaseInterface::DisposeRecord(void* /*Record*/) { throw EAbstractError("Abstract Error"); }
int TBaseInterface::CompareRecords(const void*, const void*) const {
  throw EAbstractError("Abstract Error");
}

void TBaseInterface::AddCallback(const void* Owner, TChangeCallback Method) {
  callbacks_.Add(Owner, std::move(Method));
}
