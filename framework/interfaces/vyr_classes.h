#pragma once
// Small lists the framework globals and the text pool keep: help tips by class name,
// comments, the plain-text cache, the application's message hook dispatch and the font
// list.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/base/constants.h"
#include "framework/base/lists.h"
#include "platform/rtl/object.h"

// Help tips by class name (compared ignoring case); owns copies of the records.
class THelpTipList : public TSortedObjectList {
 public:
  THelpTipList() = default;
  ~THelpTipList() override { Clear(); }
  void AddCopy(const THelpTipData& Tip) { Add(new THelpTipData(Tip)); }
  const THelpTipData* FindTip(const AnsiString& ClassName) const;  // nullptr when absent
  const THelpTipData* Items(int Index) const {
    return static_cast<const THelpTipData*>(Get(Index));
  }
  int Compare(const void* Key, const void* Item) const override;
  const void* KeyOf(const void* Item) const override;
  void FreeObject(void* Item) override { delete static_cast<THelpTipData*>(Item); }
};

// Comments: sorted strings owning their objects, duplicates refused.
class TCommentList : public TStringObjectList {
 public:
  TCommentList();
};

struct TPlainTextCacheEntry {
  int32_t Key1;
  int32_t Key2;
  WideString Text;
};

// Plain texts by two keys (the first, then the second); duplicates refused.
class TPlainTextCacheList : public TSortedObjectList {
 public:
  TPlainTextCacheList() = default;
  ~TPlainTextCacheList() override { Clear(); }
  int Compare(const void* Key, const void* Item) const override;
  void FreeObject(void* Item) override { delete static_cast<TPlainTextCacheEntry*>(Item); }
};

// A window message as the application's message loop hands it to its hook.
struct TMsg {
  void* Window = nullptr;
  uint32_t Message = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
};
using TMessageHandler = std::function<void(TMsg& Msg, bool& Handled)>;

// Calls its handlers in order until one sets Handled; installed as the application's hook.
// A handler may add handlers while it runs; they take part from the next message on.
class TMessageHookDispatch : public TObject {
 public:
  ~TMessageHookDispatch() override;  // frees the entries from the last to the first
  void Add(TMessageHandler Handler);
  void Dispatch(TMsg& Msg, bool& Handled);
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::shared_ptr<TMessageHandler>> entries_;
};

// The application's message hook: the message loop calls it for every message. One hook;
// installing replaces the one before.
void SetApplicationMessageHook(TMessageHandler Hook);
// What the message loop does: true when the hook handled the message.
bool CallApplicationMessageHook(TMsg& Msg);

// Objects kept for the program's lifetime, freed with the list.
class TFontList {
 public:
  void Add(std::unique_ptr<TObject> Object) { items_.push_back(std::move(Object)); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TObject>> items_;
};
