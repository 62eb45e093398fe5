/*
 * Turns parsed entries into a new dictionary file, using one engine session for the whole build
 * and one transaction for each entry. Within an entry, the open-class senses are collected in an
 * edit draft and saved first; the closed-class senses are then written under the headword that the
 * draft ended up with. The first failure ends the build: the entry in hand is aborted if its
 * storing failed, while entries committed earlier stay in the file.
 */
#include "apps/parlora/maker/demobuilder.h"

#include <memory>
#include <vector>

#include "apps/parlora/maker/closedclass.h"
#include "apps/parlora/maker/translationitems.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace demo {
namespace {

constexpr int kGermanEnglish = 0;
constexpr int kGerman = 0;
constexpr int kEnglish = 1;
// The slot the new file is attached in; transactions, look-ups and writes must all name the same
// one.
constexpr int kActive = 0;

// Role codes of the complement items.
constexpr int kObject = 2;
constexpr int kDativeObject = 4;
constexpr int kPrepositionalObject = 16;
constexpr int kReflexive = 1024;

// Makes its engine session the global transaction handle for as long as it lives, then puts the
// earlier handle back. If the session cannot be created, the constructor throws before the global
// handle is touched.
class Session {
 public:
  Session() {
    long handle = 0;
    if (LexCreateSession(&handle) != 0) throw DemoSourceError("cannot open an engine session");
    handle_ = handle;
    previous_ = GetTransHandle();
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  ~Session() {
    LexCloseSession(handle_);
    SetTransHandle(previous_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  long handle() const { return handle_; }

 private:
  long handle_ = 0;
  TransHandleType previous_ = 0;
};

class Builder {
 public:
  Builder(long handle, const std::string& fileName) : handle_(handle), file_(fileName) {}

  // Beginning the transaction stands outside the try block, because when that fails there is
  // nothing to abort.
  void Store(const DemoEntry& entry) {
    if (DictBeginTransaction(handle_, kActive) != 0) Fail(entry.line, "cannot begin a transaction");
    try {
      StoreInTransaction(entry);
    } catch (...) {
      // The abort comes before the exception travels on, so that the transaction is not left open
      // and the caller still sees the original error with its line.
      DictAbortTransaction(handle_, kActive);
      throw;
    }
    if (const int r = DictEndTransaction(handle_, kActive); r != 0)
      Fail(entry.line, "the engine could not commit the entry (" + std::to_string(r) + ")");
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const { FailAt(file_, line, what); }

  void StoreInTransaction(const DemoEntry& entry) {
    // A copy, because the draft is given a writable buffer and the entry is const.
    std::string headword = entry.headword;
    int result = 0;
    CEditLemma draft(kGermanEnglish, kActive, headword.data(), &result);
    if (result == 0) Fail(entry.line, "headword \"" + entry.headword + "\" is stored already");
    for (const DemoSense& sense : entry.senses)
      if (IsOpenClass(sense)) AddSense(draft, sense);
    // The model may spell the headword its own way (a reflexive verb, for one); two blocks
    // must not end up as one entry.
    const std::string stored = draft.m_pLemma->m_Headword.str();
    if (stored != entry.headword && DoesLemmaExist(handle_, kActive, stored.c_str()) != 0)
      Fail(entry.line, "headword \"" + stored + "\" is stored already");
    if (const int r = draft.SaveInDB(0); r != 0)
      Fail(entry.line, "the engine refused the entry (" + std::to_string(r) + ")");
    // This has to follow SaveInDB: StoreClosedClassSense adds its part to those it finds under the
    // headword. It gets the stored spelling, not the source's, so that both kinds of sense end up
    // under one key.
    for (const DemoSense& sense : entry.senses)
      if (!IsOpenClass(sense)) StoreClosedClassSense(handle_, kActive, stored, sense, file_);
  }

  // Parts of speech 1 to 5 go through the edit model; any other value, 6 for example, takes the
  // closed-class path.
  static bool IsOpenClass(const DemoSense& sense) { return sense.pos >= 1 && sense.pos <= 5; }

  // The sense needs at least one translation: the first is handed over together with the sense
  // itself, and the loop below adds the others from index 1.
  void AddSense(CEditLemma& draft, const DemoSense& sense) {
    const DemoTranslation& first = sense.translations.front();
    CEditSense* view = draft.AddSense(kActive, kGerman, kEnglish, sense.pos, first.text.c_str(),
                                      sense.description.c_str(), first.description.c_str(), 0,
                                      first.areas.c_str(), "");
    if (view == nullptr) Fail(sense.line, "the entry model refused the sense");
    for (std::size_t i = 1; i < sense.translations.size(); ++i) {
      const DemoTranslation& t = sense.translations[i];
      if (view->AddTransfer(kEnglish, sense.pos, t.text.c_str(), t.description.c_str(), 0,
                            t.areas.c_str()) == nullptr)
        Fail(t.line, "the entry model refused the translation");
    }
    CWord* word = view->m_pSense->m_pWord;
    if (word == nullptr) Fail(sense.line, "the sense has no word");
    // The slot codes must be read before SetWord changes the frame, since SyncComplements is given
    // the old codes to bring each translation in line with the change.
    int before[10] = {};
    word->GetSlotCodes(before);
    SetWord(*word, sense);
    // The translations take a changed frame over as they would after an edit of it.
    for (int i = 0; i < view->m_Translations.GetSize(); ++i)
      view->GetTransfer(i)->SyncComplements(before);
    // Runs after the synchronising, because a preposition needs an item in the translation to sit
    // on. Index i is used for both lists, so the view must hold the translations in the order of
    // the source.
    for (std::size_t i = 0; i < sense.translations.size(); ++i) {
      CEditTStruct* translation = view->GetTransfer(static_cast<int>(i));
      CWord* target = translation != nullptr ? translation->m_pTransfer->m_pWord : nullptr;
      if (target == nullptr) Fail(sense.translations[i].line, "the translation has no word");
      target->m_Region = sense.translations[i].region;
      const DemoTranslation& t = sense.translations[i];
      if (!t.preposition.empty() && !SetTargetPreposition(*word, *target, sense, t.preposition))
        Fail(t.line, "the translation has no item to take the preposition");
    }
  }

  // The German word takes what its sense line says.
  void SetWord(CWord& word, const DemoSense& sense) {
    // Words that are neither noun, proper noun nor verb keep what the model gave them.
    if (auto* noun = dynamic_cast<CNoun*>(&word)) {
      noun->m_Gender = sense.gender;
      noun->m_InflectionClass = sense.nounClass.c_str();
    } else if (auto* name = dynamic_cast<CProperNoun*>(&word)) {
      name->m_Gender = sense.gender;
    } else if (auto* verb = dynamic_cast<CVerb*>(&word)) {
      verb->m_BeAuxiliary = sense.perfectWithSein ? 1 : 0;
      SetFrame(word, sense);
    }
  }

  void SetFrame(CWord& word, const DemoSense& sense) {
    // The object goes before other slots are added. With reflexive == 1 the pronoun takes its
    // place and is added with "a"; with another nonzero value, such as 2, the pronoun is added
    // with "d" and the object stays, unless the sense is also intransitive or has a dative object.
    if (sense.intransitive || sense.dativeObject || sense.reflexive == 1) {
      if (CComplementSlot* object = word.FindSlot(kObject, 1)) word.DeleteSlot(object);
    }
    if (sense.reflexive != 0) {
      // The reference cast would throw for any other class; SetWord calls this method for a CVerb
      // only.
      dynamic_cast<CVerb&>(word).m_Reflexive = sense.reflexive;
      if (word.AddSlot(kReflexive, 1, "", sense.reflexive == 1 ? "a" : "d", "", "", -1) == nullptr)
        Fail(sense.line, "the verb takes no reflexive pronoun");
    }
    if (sense.dativeObject && word.AddSlot(kDativeObject, 0, "", "n", "", "", -1) == nullptr)
      Fail(sense.line, "the verb takes no dative object");
    if (!sense.preposition.empty() &&
        word.AddSlot(kPrepositionalObject, 0, "", "", sense.preposition.c_str(),
                     sense.caseName.c_str(), -1) == nullptr)
      Fail(sense.line, "the verb takes no prepositional object");
  }

  long handle_;
  // Held by reference, so the string passed to the constructor must outlive the builder.
  const std::string& file_;
};

}  // namespace

void BuildDemoDictionary(const std::vector<DemoEntry>& entries, const std::string& path,
                         const std::string& fileName) {
  // Declared before the builder, so the session is still open whenever the builder uses its
  // handle, and it is closed even when an entry throws.
  Session session;
  if (const int r = DictCreateDB(session.handle(), path.c_str(), GetWhichDB()); r != 0)
    throw DemoSourceError(path + ": cannot create the dictionary (" + std::to_string(r) + ")");
  // Creating the file is a separate step from opening it: the entries can be stored only once it
  // is attached for writing in the slot that Store uses.
  if (const int r = LexAttachDictionary(session.handle(), kActive, path.c_str(), LEX_OPEN_WRITE);
      r != 0)
    throw DemoSourceError(path + ": cannot open the dictionary (" + std::to_string(r) + ")");
  Builder builder(session.handle(), fileName);
  for (const DemoEntry& entry : entries) builder.Store(entry);
}

}  // namespace demo
