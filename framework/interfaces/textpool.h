#pragma once
// TTextpoolInterface: the application's user-interface texts by numeric identifier in the
// current language, read from the text table "_TXT.ADB" and the application table
// "_APP.ADB" of the archive set, cached per language and identifier. A missing text never
// raises: it is written to the debug output and shown as a visible placeholder
// ("«AppButtonOK|German»", "«187800|German»" for an identifier without a name, "«null»"
// for identifier 0 and for a language the language table does not know).
//
// The same unit shows message boxes whose buttons carry texts of the pool: a helper
// thread (TMessageBoxThread) waits for the box of the calling thread and relabels it.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "framework/base/constants.h"
#include "framework/base/lists.h"
#include "framework/interfaces/vyr_classes.h"
#include "framework/tables/table.h"
#include "platform/rtl/threads.h"
#include "platform/win/messagebox.h"

struct TCacheEntry {
  int32_t ID;
  WideString Text;
};

// Texts found, by language and identifier; adding a key that is present raises EListError
// "Duplicate Entry".
class TSortedCacheList {
 public:
  const WideString* Find(TLanguage Language, int32_t ID) const;
  void Add(TLanguage Language, int32_t ID, WideString Text);
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::map<std::pair<TLanguage, int32_t>, TCacheEntry> entries_;
};

// Relabels the buttons of the next box its owner thread shows, then ends.
class TMessageBoxThread : public TThread {
 public:
  // Labels: control id -> text, worked out by the owner before the box is shown.
  TMessageBoxThread(std::thread::id Owner, std::map<int, WideString> Labels);
  ~TMessageBoxThread() override;
  void Stop();  // terminates it and waits for it

 protected:
  void Execute() override;

 private:
  win::MessageBoxWatch watch_;
  std::map<int, WideString> labels_;
};

class TTextpoolInterface : public TObject {
 public:
  TTextpoolInterface();
  ~TTextpoolInterface() override;

  void Open(bool OnlyIfPresent);
  // EInvalidOperation "TTextpoolInterface has %d attached component(s)" while components
  // are attached (the tables stay open); otherwise closes both tables.
  void Close();
  TLanguage GetLanguage() const;  // the project interface's current language; 0 without one
  WideString GetText(int32_t ID);
  void LoadAll(TLanguage CourseLanguage, TLanguage CurrentLanguage);
  void LoadAllForProject();
  static AnsiString GetTextIdName(int32_t ID);
  static WideString MakePlaceholder(TLanguage Language, int32_t ID);
  virtual void DebugOutput(const WideString& Text);

  // The box with the buttons relabelled for its type (see textpool.cpp); the box's answer.
  int TextPoolMessageBox(const WideString& Text, const WideString& Caption, unsigned Type);
  int TypedMessageBox(const WideString& Text, unsigned Type, const WideString& Caption);
  // The labels TextPoolMessageBox gives the buttons of a box of this type.
  std::map<int, WideString> ButtonLabels(unsigned Type);

  // Components that use the pool register here; Close refuses while any are attached.
  void Attach(const void* Component) { attached_.Add(const_cast<void*>(Component)); }
  void Detach(const void* Component) { attached_.Remove(const_cast<void*>(Component)); }
  int AttachedCount() const { return attached_.Count(); }

  TATable& TextTable() { return textTable_; }
  TATable& AppTable() { return appTable_; }
  const TSortedCacheList& Cache() const { return cache_; }
  TPlainTextCacheList& PlainTextCache() { return plainTextCache_; }

 private:
  // The text of the identifier in the language from the table, when it has one.
  bool FindText(TATable& Table, int32_t ID, TLanguage Language, WideString& Text);

  TSortedIDList missing_;
  TSortedCacheList cache_;
  TList attached_;
  TATable textTable_;
  TATable appTable_;
  TPlainTextCacheList plainTextCache_;
};

// The program's text pool, between TextpoolStartup and TextpoolShutdown; nullptr otherwise.
TTextpoolInterface* Textpool();
void TextpoolStartup();
void TextpoolShutdown();
