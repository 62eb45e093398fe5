#include "lexicon/entries/sense.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/enginetexts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partstext.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/rest.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

// Records of a transfer text: one more than its record separators, but for one that closes
// the text.
std::size_t RecordCount(std::string_view text) {
  if (text.empty()) return 0;
  const auto separators = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\x02'));
  return text.back() == '\x02' ? separators : separators + 1;
}

// Buffers of the sizes the engine and the parts reader write into, one set per thread.
// Left unset: the engine and the reader fill what they give back, so a short-lived program
// touches only the pages its few loads use instead of clearing 670 KB at its first load.
struct LoadScratch {
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(kTransferPartsTextSize);
  std::unique_ptr<transpart[]> records =
      std::make_unique_for_overwrite<transpart[]>(kMaxTransferParts);
};

// A translation writes no source part: the proper-noun storage that the generic noun class
// always gets (a language without word classes of its own) would only make each of its
// common nouns read and show as a proper noun. Made as a noun it is a common noun; a copy
// keeps what its original was.
void TakeTargetStorage(CWord* word, int code, const CWord* original) {
  auto* noun = dynamic_cast<CNoun*>(word);
  if (noun == nullptr || typeid(*noun) != typeid(CNoun)) return;
  if (const auto* from = dynamic_cast<const CNoun*>(original))
    noun->m_ProperStorage = from->m_ProperStorage;
  else if (code == 1 || code == 20)
    noun->m_ProperStorage = 0;
}

LoadScratch& TheLoadScratch() {
  thread_local LoadScratch scratch;
  return scratch;
}

// The translations of a load whose descriptions are read together: each word takes the
// text of the number at its index.
struct Described {
  std::array<CWord*, kMaxTransferParts> words{};
  std::array<int, kMaxTransferParts> numbers{};
  int count = 0;

  bool damaged = false;  // a description the engine found damaged

  static void Take(void* context, int index, int result, const char* text) {
    auto* self = static_cast<Described*>(context);
    if (result == LEX_E_FORMAT) self->damaged = true;
    if (result == LEX_OK && text != nullptr && index >= 0 && index < self->count)
      self->words[static_cast<std::size_t>(index)]->m_Description = text;
  }
};

constexpr int kGerman = 0;
constexpr int kEnglish = 1;
constexpr int kFrench = 4;

// A new word of class T, or a copy of other when it is one.
template <class T>
CWord* MakeGeneric(CWord* other) {
  if (auto* source = dynamic_cast<T*>(other)) return new (std::nothrow) T(source);
  return new (std::nothrow) T();
}

CWord* MakeRest(int code, CWord* other) {
  if (auto* source = dynamic_cast<CRest*>(other)) return new (std::nothrow) CRest(source);
  return new (std::nothrow) CRest(code);
}

// A find in a view of the features read once: the guess below asks a dozen times for each
// translation, and strstr's setup cost more than the search in such short texts.
bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
using lextext::StartsWith;

// The part of speech of a translation's target, guessed from its record; -1 when the
// record says nothing and the sense's own decides.
int GuessTargetCode(transpart& t, int targetLanguage) {
  const char* f = t.features;
  const std::string_view features(f);
  if (std::strcmp(t.posTag, "adv") == 0) return 5;
  if (Contains(features, "adjtoverb")) return 3;
  if (Contains(features, "verbtoadv")) return 5;
  if (Contains(features, "verbtoadj") || Contains(features, "pptoadj") ||
      (Contains(features, "verb_to_adj") && !Contains(features, "verb_to_adj(")))
    return 4;
  if (Contains(features, "verb_to_adv") || Contains(features, "prep_to_adv") ||
      Contains(features, "rp_to_adv"))
    return 5;
  if (Contains(features, "rp_to_pred") || Contains(features, "prp_to_pred") ||
      StartsWith(f, "xf(adj(") || StartsWith(f, "xf(adj)"))
    return 4;
  if (StartsWith(f, "xf(adv(") || StartsWith(f, "xf(adv)")) return 5;
  if (StartsWith(f, "xf(noun(") || StartsWith(f, "xf(noun)") || StartsWith(f, "xf(np(")) return 1;
  if (Contains(features, "makeadv")) return 5;
  if (StartsWith(f, "xf(prep") && !StartsWith(f, "xf(prepose")) return 8;
  const bool verbalTarget = std::strcmp(t.targetText, "sei") == 0;
  if (StartsWith(f, "xf(t(") || verbalTarget) {
    if (t.targetLemma[0] == '\0' && targetLanguage == kGerman) CopyField(t.targetLemma, "sein");
    return verbalTarget ? 3 : 0;
  }
  if (std::strcmp(t.targetText, "0") == 0) return 0;
  return -1;
}

}  // namespace

CSense::~CSense() {
  FreeSourceParts(m_SourceParts);
  m_Transfers.FreeAll();
  delete m_pWord;
}

CWord* CSense::CreateWord(int code, int language, CWord* copyFrom) {
  const bool storedAsProperNoun = code == 111;
  if (storedAsProperNoun) code = 1;
  int kind = 0;
  switch (code) {
    case 1:
    case 20:
      kind = 1;
      break;
    case 2:
      kind = 2;
      break;
    case 3:
    case 19:
      kind = 3;
      break;
    case 4:
    case 21:
      kind = 4;
      break;
    case 5:
      kind = 5;
      break;
    default:
      break;
  }
  if (kind == 0) return MakeRest(code, copyFrom);

  CWord* word = nullptr;
  if (const LanguageWordMaker maker = GetLanguageWordMaker())
    word = maker(kind, language, copyFrom);
  const bool ownClass = word != nullptr;
  if (!ownClass) {
    switch (kind) {
      case 1:
        word = MakeGeneric<CNoun>(copyFrom);
        break;
      case 2:
        word = MakeGeneric<CProperNoun>(copyFrom);
        break;
      case 3:
        word = MakeGeneric<CVerb>(copyFrom);
        break;
      case 4:
        word = MakeGeneric<CAdjective>(copyFrom);
        break;
      default:
        word = MakeGeneric<CAdverb>(copyFrom);
        break;
    }
  }
  // Only a noun's kind makes a noun: the other kinds need no class check.
  if (auto* noun = kind == 1 ? dynamic_cast<CNoun*>(word) : nullptr) {
    // German and French nouns are stored as proper-noun parts only when asked, or when
    // the noun they copy was; the generic class always is; the English class keeps what
    // it was made with.
    if (ownClass && (language == kGerman || language == kFrench)) {
      const auto* original = dynamic_cast<const CNoun*>(copyFrom);
      noun->m_ProperStorage =
          storedAsProperNoun ? 1 : (original != nullptr ? original->m_ProperStorage : 0);
    } else if (!ownClass) {
      noun->m_ProperStorage = 1;
    }
  }
  return word;
}

CTStruct* CSense::AddTransfer(int language, int code, CString text) {
  auto* t = new (std::nothrow) CTStruct();
  if (t == nullptr) return nullptr;
  t->m_pWord = CreateWord(code, language, nullptr);
  if (t->m_pWord == nullptr) {
    delete t;
    return nullptr;
  }
  TakeTargetStorage(t->m_pWord, code, nullptr);
  CWord& w = *t->m_pWord;
  w.m_Lemma = text;
  w.m_Language = language;
  w.m_pOwner = m_pWord;
  w.m_TargetFlags = 0;
  for (int& match : w.m_SlotMatch) match = -1;
  m_Transfers.Add(t);
  return t;
}

CTStruct* CSense::AddTransfer(CTStruct* other) {
  if (other == nullptr || other->m_pWord == nullptr) return nullptr;
  auto* t = new (std::nothrow) CTStruct();
  if (t == nullptr) return nullptr;
  CWord* source = other->m_pWord;
  t->m_pWord = CreateWord(source->get_pos(), source->m_Language, source);
  if (t->m_pWord == nullptr) {
    delete t;
    return nullptr;
  }
  TakeTargetStorage(t->m_pWord, source->get_pos(), source);
  // A closed-class word writes no record of its own: its copy takes the record along,
  // without the numbers of the other entry, which the store gives anew.
  if (dynamic_cast<const CRest*>(source) != nullptr) {
    t->m_TransferPart = other->m_TransferPart;
    t->m_TransferPart.number = 0;
    t->m_TransferPart.sourcePartNumber = 0;
  }
  t->m_pWord->CopyWord(source);
  t->m_pWord->m_pOwner = m_pWord;
  t->m_pWord->m_Conditions = source->m_Conditions;
  m_Transfers.Add(t);
  return t;
}

int CSense::FillSourceParts() {
  if (m_pWord == nullptr) return -1;
  return m_pWord->FillSourceParts(m_SourceParts, m_Dictionary);
}

void CSense::FillSource(CString headword) {
  if (m_pWord == nullptr) return;
  int source = 0;
  int target = 0;
  GetLanguages(source, target);
  m_pWord->m_Language = source;
  m_pWord->m_Region = 0;
  m_pWord->m_Lemma = headword;
  m_pWord->FillSource(m_SourceParts, m_Dictionary);
}

int CSense::FillTransferParts() {
  const sourcepart* first = SourcePart(0);
  if (first == nullptr || m_pWord == nullptr) return 0;
  int result = 0;
  // Each translation draws a fresh number: they are looked up together.
  const TransferNumberBlock numbers(m_Dictionary, m_Transfers.GetSize());
  for (int i = 0; i < m_Transfers.GetSize(); ++i) {
    if (Transfer(i)->FillRecord(first->number, first->frame, m_Dictionary, m_pWord->m_Language) !=
        0)
      result = -1;
  }
  return result;
}

void CSense::FillTransfers() {
  int source = 0;
  int target = 0;
  GetLanguages(source, target);
  for (int i = 0; i < m_Transfers.GetSize(); ++i) Transfer(i)->FillWord(target, m_Dictionary);
}

namespace {

// Reads the translations of a source part into the scratch: 0 and their count, LEX_E_FORMAT
// for a text the reader stops in (what it left out would be lost on saving), or the engine's
// result. The reader answers 21 at its 256th record even when none follows.
int ReadTransferRecords(long handle, int dictionary, int sourcePartNumber, int onlyTransfer,
                        LoadScratch& scratch, std::array<bool, kMaxTransferParts>& standIns,
                        int& count) {
  count = 0;
  scratch.text[0] = '\0';
  const int r = DictGetTransferPartsChar(handle, dictionary, sourcePartNumber, scratch.text.get());
  if (r != 0) return r;
  scratch.text[kTransferPartsTextSize - 1] = '\0';
  const std::string_view text(scratch.text.get());
  const int read = ReadTransferParts(scratch.records.get(), count, text.data(), 0, standIns.data(),
                                     onlyTransfer);
  if (read != 0 && (read != kPartsTooManyRecords || RecordCount(text) > kMaxTransferParts))
    return LEX_E_FORMAT;
  // A number another record carries too is no translation's own: its description is the
  // other's, and a store of this sense would take or delete it.
  const int shared = enginetexts::SharesTransferNumber(handle, dictionary, sourcePartNumber, text);
  if (shared == kPartsDamagedRecord) return LEX_E_FORMAT;
  return shared;
}

// The hidden targets are kept in the dictionary (a store writes them back unread) but never
// shown.
bool IsHiddenTarget(std::string_view targetText, int targetLanguage) {
  return targetText == "'do1'" ||
         (targetLanguage == kGerman && (targetText == "prog" || targetText == "d"));
}

// Whether a description the engine reads for these numbers is damaged.
struct DescriptionDamage {
  bool damaged = false;
  static void Take(void* context, int, int result, const char*) {
    if (result == LEX_E_FORMAT) static_cast<DescriptionDamage*>(context)->damaged = true;
  }
};

}  // namespace

int CSense::JudgeTP(int dictionary, int sourcePartNumber, int targetLanguage) {
  const long handle = GetTransHandle();
  LoadScratch& scratch = TheLoadScratch();
  std::array<bool, kMaxTransferParts> standIns{};
  int count = 0;
  const int r =
      ReadTransferRecords(handle, dictionary, sourcePartNumber, 0, scratch, standIns, count);
  if (r != 0) return r;
  // The numbers whose descriptions a load reads: those of the shown translations that are
  // not stand-ins.
  std::array<int, kMaxTransferParts> numbers{};
  int described = 0;
  for (int i = 0; i < count; ++i) {
    const transpart& record = scratch.records[static_cast<std::size_t>(i)];
    if (IsHiddenTarget(record.targetText, targetLanguage) || standIns[static_cast<std::size_t>(i)])
      continue;
    numbers[static_cast<std::size_t>(described++)] = record.number;
  }
  DescriptionDamage damage;
  DictGetTransferDescriptions(handle, dictionary, numbers.data(), described,
                              &DescriptionDamage::Take, &damage);
  return damage.damaged ? LEX_E_FORMAT : 0;
}

int CSense::LoadTP(int sourcePartNumber, int onlyTransfer) {
  const long handle = GetTransHandle();
  // The engine and the reader write into buffers of their full size (32 KB of text, 256
  // records of 2.6 KB); clearing that much for every sense of every entry was most of an
  // entry's loading, so each thread keeps one pair and this sense takes a copy of what
  // was read: nothing a later load does can touch it.
  LoadScratch& scratch = TheLoadScratch();
  std::array<bool, kMaxTransferParts> standIns{};
  int count = 0;
  const int r = ReadTransferRecords(handle, m_Dictionary, sourcePartNumber, onlyTransfer, scratch,
                                    standIns, count);
  if (r != 0) return r;
  // Read in place: nothing below reads another text into the scratch.
  const std::string_view text(scratch.text.get());
  // Nothing below reads another entry: the records are taken from the scratch, each copied
  // once into its translation.
  const std::span<transpart> records(scratch.records.get(), static_cast<std::size_t>(count));

  int source = 0;
  int target = 0;
  GetLanguages(source, target);
  const bool englishPair = source == kEnglish || target == kEnglish;
  const bool blankInText = text.find(' ') != std::string_view::npos;
  Described described;
  for (int i = 0; i < count; ++i) {
    transpart& record = records[static_cast<std::size_t>(i)];
    record.sourcePartNumber = sourcePartNumber;
    int code = GuessTargetCode(record, target);
    if (code < 0) code = m_PartOfSpeech == 2 && blankInText && !englishPair ? 111 : m_PartOfSpeech;
    // The hidden targets are kept in the dictionary (a store writes them back unread) but
    // never shown.
    if (IsHiddenTarget(record.targetText, target)) continue;
    if (onlyTransfer != 0 && record.number != onlyTransfer) continue;

    auto* t = new (std::nothrow) CTStruct(record);
    if (t == nullptr) continue;
    t->m_StandInNumber = standIns[static_cast<std::size_t>(i)];
    t->m_pWord = CreateWord(code, target, nullptr);
    if (t->m_pWord == nullptr) {
      delete t;
      continue;
    }
    TakeTargetStorage(t->m_pWord, code, nullptr);
    t->m_pWord->m_pOwner = m_pWord;
    // Under a stand-in number stands another record's description, if any.
    if (!t->m_StandInNumber) {
      described.words[static_cast<std::size_t>(described.count)] = t->m_pWord;
      described.numbers[static_cast<std::size_t>(described.count++)] = record.number;
    }
    m_Transfers.Add(t);
  }
  // The descriptions are read together: most translations have none, and one statement
  // for each would cost more than the rest of the load.
  // A damaged description makes the sense damaged, as a damaged record does: shown without
  // it, the sense would be saved without it. One translation read back to compare its words
  // goes without: a description holds none.
  if (onlyTransfer == 0)
    DictGetTransferDescriptions(handle, m_Dictionary, described.numbers.data(), described.count,
                                &Described::Take, &described);
  return described.damaged ? LEX_E_FORMAT : 0;
}

void CSense::GetLanguages(int& source, int& target) const {
  GetLanguageCodes(m_LanguagePair, &source, &target);
}

sourcepart* CSense::SourcePart(int index) const {
  if (index < 0 || index >= m_SourceParts.GetSize()) return nullptr;
  return static_cast<sourcepart*>(m_SourceParts.GetAt(index));
}
