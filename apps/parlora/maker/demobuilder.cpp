#include "apps/parlora/maker/demobuilder.h"

#include <memory>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/syntaxpart.h"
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
constexpr int kActive = 0;

// Role codes of the complement items.
constexpr int kObject = 2;
constexpr int kDativeObject = 4;
constexpr int kPrepositionalObject = 16;
constexpr int kReflexive = 1024;
constexpr int kDativeReflexive = 2048;  // the code a dative "sich" reports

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

  void Store(const DemoEntry& entry) {
    if (DictBeginTransaction(handle_, kActive) != 0) Fail(entry.line, "cannot begin a transaction");
    try {
      StoreInTransaction(entry);
    } catch (...) {
      DictAbortTransaction(handle_, kActive);
      throw;
    }
    if (const int r = DictEndTransaction(handle_, kActive); r != 0)
      Fail(entry.line, "the engine could not commit the entry (" + std::to_string(r) + ")");
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw DemoSourceError(file_ + ":" + std::to_string(line) + ": " + what);
  }

  void StoreInTransaction(const DemoEntry& entry) {
    std::string headword = entry.headword;
    int result = 0;
    CEditLemma draft(kGermanEnglish, kActive, headword.data(), &result);
    if (result == 0) Fail(entry.line, "headword \"" + entry.headword + "\" is stored already");
    for (const DemoSense& sense : entry.senses) AddSense(draft, sense);
    // The model may spell the headword its own way (a reflexive verb, for one); two blocks
    // must not end up as one entry.
    const std::string stored = draft.m_pLemma->m_Headword.str();
    if (stored != entry.headword && DoesLemmaExist(handle_, kActive, stored.c_str()) != 0)
      Fail(entry.line, "headword \"" + stored + "\" is stored already");
    if (const int r = draft.SaveInDB(0); r != 0)
      Fail(entry.line, "the engine refused the entry (" + std::to_string(r) + ")");
  }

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
    int before[10] = {};
    word->GetSlotCodes(before);
    SetWord(*word, sense);
    // The translations take a changed frame over as they would after an edit of it.
    for (int i = 0; i < view->m_Translations.GetSize(); ++i)
      view->GetTransfer(i)->SyncComplements(before);
    for (std::size_t i = 0; i < sense.translations.size(); ++i) {
      CEditTStruct* translation = view->GetTransfer(static_cast<int>(i));
      CWord* target = translation != nullptr ? translation->m_pTransfer->m_pWord : nullptr;
      if (target == nullptr) Fail(sense.translations[i].line, "the translation has no word");
      target->m_Region = sense.translations[i].region;
      if (sense.reflexive != 0) DropReflexiveItem(*word, *target, sense.translations[i]);
      if (!sense.translations[i].preposition.empty())
        SetTargetPreposition(*word, *target, sense, sense.translations[i]);
    }
  }

  // The model proposes no English item for a dative "sich" (its code differs from the
  // accusative one's) and leaves it out, so the items that follow would stand for the wrong
  // slots. English has no such pronoun: the item is a deleted one, as for an accusative
  // "sich".
  void DropReflexiveItem(CWord& source, CWord& target, const DemoTranslation& translation) {
    int codes[10] = {};
    const int count = source.GetSlotCodes(codes);
    const int parts = target.GetSyntaxPartCount();
    if (count <= 0 || count > 10 || parts == count) return;
    std::string notations[10];
    char* texts[10] = {};
    int next = 0;
    for (int k = 0; k < count; ++k) {
      if (codes[k] == kReflexive || codes[k] == kDativeReflexive) {
        notations[k] = "del";
      } else {
        CString values;
        if (CSyntaxPart* part = target.GetSyntaxPart(next++)) part->GetValuesText(values);
        notations[k] = values.str();
      }
      texts[k] = notations[k].data();
    }
    if (next != parts || target.SetComplementFrame(texts, count) != 0)
      Fail(translation.line, "the translation's items do not fit the reflexive verb");
  }

  // The translation's item for the source's prepositional object (or, without one, for its
  // object) becomes a prepositional object with the English preposition; the other items
  // stay as the model proposed them.
  void SetTargetPreposition(CWord& source, CWord& target, const DemoSense& sense,
                            const DemoTranslation& translation) {
    const int role = !sense.preposition.empty() ? kPrepositionalObject
                     : sense.dativeObject       ? kDativeObject
                                                : kObject;
    int codes[10] = {};
    const int count = source.GetSlotCodes(codes);
    if (count <= 0 || count > 10 || target.GetSyntaxPartCount() != count)
      Fail(translation.line, "the translation has no items to take the preposition");
    std::string notations[10];
    char* texts[10] = {};
    for (int k = 0; k < count; ++k) {
      CString values;
      if (CSyntaxPart* part = target.GetSyntaxPart(k)) part->GetValuesText(values);
      notations[k] = codes[k] == role ? "pc('" + translation.preposition + "')" : values.str();
      texts[k] = notations[k].data();
    }
    if (target.SetComplementFrame(texts, count) != 0)
      Fail(translation.line, "the translation's items do not fit");
  }

  // The German word takes what its sense line says.
  void SetWord(CWord& word, const DemoSense& sense) {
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
    if (sense.intransitive || sense.dativeObject || sense.reflexive == 1) {
      if (CComplementSlot* object = word.FindSlot(kObject, 1)) word.DeleteSlot(object);
    }
    if (sense.reflexive != 0) {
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
  const std::string& file_;
};

}  // namespace

void BuildDemoDictionary(const std::vector<DemoEntry>& entries, const std::string& path,
                         const std::string& fileName) {
  Session session;
  if (const int r = DictCreateDB(session.handle(), path.c_str(), GetWhichDB()); r != 0)
    throw DemoSourceError(path + ": cannot create the dictionary (" + std::to_string(r) + ")");
  if (const int r = LexAttachDictionary(session.handle(), kActive, path.c_str(), LEX_OPEN_WRITE);
      r != 0)
    throw DemoSourceError(path + ": cannot open the dictionary (" + std::to_string(r) + ")");
  Builder builder(session.handle(), fileName);
  for (const DemoEntry& entry : entries) builder.Store(entry);
}

}  // namespace demo
