// Builds edit words and a whole entry from fuzzed texts (headword, translations,
// descriptions, subject areas, broader terms, ids, and the texts the language classes give)
// and writes them as entry XML: the edit words' ToXml, the entry's ToXml and its plain
// export. Whatever the texts, flags and masks, every piece must be XML that libxml2 reads.
//
// Input: eight control bytes (part of speech, language pair, flags, source and target
// masks, region, variant and state bits), then texts separated by 0x1E in the order of
// TextField. Control characters other than tab, line feed and carriage return are no XML
// characters and never escaped: they become blanks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/collections.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/xmlwriter/hookedwords.h"
#include "tests/editing/xmlwriter/xmlreading.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace {

// The values are positions in the texts cut from the input, so a field put in the middle shifts
// each later text of a stored input. kFieldCount stays last, as the list of texts is sized by it.
enum TextField {
  kHeadword,
  kTranslation,
  kSecondTranslation,
  kSourceDescription,
  kTranslationDescription,
  kSubjectAreas,  // names separated by ';'
  kBroaderTerms,  // separated by ';'
  kPartReference,
  kTidText,
  kInflection,
  kSyntax,
  kTransfer,
  kExtra,
  kVariant,
  kFieldCount
};

// The control bytes are reduced modulo the length of the first two tables: a pair byte of 10 gives
// 10 % 8 = 2 and so pair 4. kRoles is indexed by two bits and has to keep at least four entries.
constexpr int kPairs[] = {0, 1, 4, 5, 7, 8, 9, 10};
constexpr int kPartsOfSpeech[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 18, 23, 24};
constexpr int kRoles[] = {1, 2, 4, 1024};

// The byte is compared as unsigned, because with a signed char everything from 0x80 up would be
// negative and turn blank. A NUL becomes a blank too, so the c_str() calls further on hand over
// the whole text.
std::string XmlChars(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return text;
}

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// An abort is what the fuzzer records as a finding, so a piece that does not parse stops the run
// with its input.
void MustParse(const CString& xml) {
  if (!xmlwriter::Read(xml.str()).wellFormed) std::abort();
}

// The bits field is shared out: 0 and 1 give the usage option, 2 and 3 the role, 4 adds a slot, 5
// a describer, 6 sets the brackets and 7 the edition. Bit 0 also picks the last argument of the
// entry's ToXml.
struct Controls {
  int pos;
  int pair;
  int flags;
  int sourceMask;
  int targetMask;
  int region;
  int bits;
};

void AddAttributes(CWord& word, const std::vector<std::string>& texts, const Controls& c) {
  // An empty field still adds one subject area with an empty name, since Split returns one part
  // for it.
  for (const std::string& name : Split(texts[kSubjectAreas], ';'))
    word.m_SubjectAreas.Add(new CWordSubjectArea(name.substr(0, 63).c_str(), "XX"));
  for (const std::string& term : Split(texts[kBroaderTerms], ';'))
    word.m_SemTypes.Add(new CStringElement(term.c_str()));
  word.m_Region = c.region;
  word.m_UsageOption = c.bits & 3;
  // With bits 0x0C the index is 3 and the role 1024.
  const int role = kRoles[(c.bits >> 2) & 3];
  if (c.bits & 0x10) word.AddSlot(role, 0, "", "n", "", "", -1);
  if (c.bits & 0x20) {
    if (CConditionDescriber* d = word.NewConditionDescriber(nullptr, "pl"))
      word.m_Describers.Add(d);
  }
}

// One source word and one target word of the part of speech, fed by the hooks.
void WordPieces(const std::vector<std::string>& texts, const Controls& c, int source, int target) {
  xmlwriter::Hooks hooks;
  hooks.inflection = texts[kInflection];
  hooks.syntax = texts[kSyntax];
  hooks.transfer = texts[kTransfer];
  hooks.extra = texts[kExtra];
  hooks.verbMain = texts[kInflection];
  hooks.verbLead = texts[kExtra];
  hooks.variant = texts[kVariant];
  // The target word is declared after the source word and so destroyed before it, which keeps its
  // m_pOwner valid for its whole life. The edit words come later still and go first.
  std::unique_ptr<CWord> sourceWord(CSense::CreateWord(c.pos, source, nullptr));
  std::unique_ptr<CWord> targetWord(CSense::CreateWord(c.pos, target, nullptr));
  if (sourceWord == nullptr || targetWord == nullptr) return;
  sourceWord->m_Language = source;
  targetWord->m_Language = target;
  sourceWord->m_Lemma = texts[kHeadword].c_str();
  targetWord->m_Lemma = texts[kTranslation].c_str();
  sourceWord->m_Description = texts[kSourceDescription].c_str();
  targetWord->m_Description = texts[kTranslationDescription].c_str();
  targetWord->m_pOwner = sourceWord.get();
  AddAttributes(*sourceWord, texts, c);
  AddAttributes(*targetWord, texts, c);
  // The source edit word has to exist first, because the target's is made with a pointer to it.
  const auto sourceEdit = xmlwriter::MakeEditWord(hooks, sourceWord.get());
  const auto targetEdit = xmlwriter::MakeEditWord(hooks, targetWord.get(), sourceEdit.get());
  targetEdit->m_ConditionsInBrackets = (c.bits >> 6) & 1;
  // kRenderTarget is not left to the fuzzed byte here: it is cleared for the source word and set
  // for the target word. EntryPieces passes the flags on as they came.
  const int flags = c.flags & ~kRenderTarget;
  MustParse(sourceEdit->ToXml(0, flags, c.sourceMask, c.targetMask, 0));
  MustParse(targetEdit->ToXml(c.pos, flags | kRenderTarget, c.sourceMask, c.targetMask, 10000));
}

// An entry of one sense with two translations, written whole and exported.
void EntryPieces(const std::vector<std::string>& texts, const Controls& c, int source, int target) {
  CEditLemma entry(c.pair, 0, const_cast<char*>(texts[kHeadword].c_str()), nullptr);
  CEditSense* sense = entry.AddSense(
      0, source, target, c.pos, texts[kTranslation].c_str(), texts[kSourceDescription].c_str(),
      texts[kTranslationDescription].c_str(), 0, "", texts[kBroaderTerms].c_str());
  // Without a sense the bare entry is still written and must parse.
  if (sense != nullptr) {
    sense->AddTransfer(target, c.pos, texts[kSecondTranslation].c_str(),
                       texts[kTranslationDescription].c_str(), 0, "");
    if (CWord* word = sense->m_pSense->m_pWord) {
      AddAttributes(*word, texts, c);
      std::strncpy(word->m_PartReference, texts[kPartReference].c_str(),
                   sizeof word->m_PartReference - 1);
    }
    sense->m_Edition = (c.bits & 0x80) ? 11 : 0;
    sense->m_pSense->m_FileName = texts[kPartReference].c_str();
    for (int i = 0; i < sense->m_Translations.GetSize(); ++i) {
      auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(i));
      // Only the first translation gets this text, so an entry with two covers both the filled and
      // the untouched case.
      if (i == 0) translation->m_TidText = texts[kTidText].c_str();
      if (CWord* word = translation->m_pTransfer->m_pWord) AddAttributes(*word, texts, c);
    }
  }
  MustParse(entry.ToXml(c.flags, c.sourceMask, c.targetMask, c.bits & 1 ? 10000 : 0));
  const CString exported =
      entry.ExportXML(nullptr, nullptr, "", 0, static_cast<unsigned>(c.sourceMask),
                      static_cast<unsigned>(c.targetMask), 0);
  // Parsing is not enough for the export: the names read from it must be exactly one, "entry".
  const xmlwriter::Reading reading = xmlwriter::Read(exported.str());
  if (!reading.wellFormed || reading.names != std::vector<std::string>{"entry"}) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The initialiser of a static local runs once, on the first input, so the resources and language
  // classes are in place before any word is created and are not installed again.
  static const bool installed = [] {
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    InstallLanguageWords();
    InstallEnglishEditWords();
    InstallFrenchEditWords();
    InstallGenericSlotFactory();
    return true;
  }();
  (void)installed;
  // The control bytes are read up to data[7], so a shorter input is dropped here.
  if (size < 8) return 0;
  Controls c{};
  c.pos = kPartsOfSpeech[data[0] % std::size(kPartsOfSpeech)];
  c.pair = kPairs[data[1] % std::size(kPairs)];
  c.flags = data[2];
  // data[4] supplies bits 8 to 10 of both masks, its low three bits for the source and bits 4 to 6
  // for the target. With data[3] = 0x01, data[4] = 0x35 and data[5] = 0 the masks are 0x501 and
  // 0x300. Its top bit replaces the source mask by -1, which has every bit set.
  c.sourceMask = data[3] | (data[4] & 0x07) << 8;
  c.targetMask = data[5] | (data[4] & 0x70) << 4;
  if (data[4] & 0x80) c.sourceMask = -1;
  c.region = data[6] & 0x1F;
  c.bits = data[7];

  std::vector<std::string> texts =
      Split(std::string(reinterpret_cast<const char*>(data) + 8, size - 8), '\x1e');
  // Absent texts become empty and surplus ones are dropped, so every TextField value is a valid
  // index.
  texts.resize(kFieldCount);
  // This has to follow the split, as 0x1E is itself a control character and would be blanked
  // before it could separate anything.
  for (std::string& text : texts) text = XmlChars(text);
  int source = 0;
  int target = 0;
  GetLanguageCodes(c.pair, &source, &target);

  WordPieces(texts, c, source, target);
  EntryPieces(texts, c, source, target);
  return 0;
}
