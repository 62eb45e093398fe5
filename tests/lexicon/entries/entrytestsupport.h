#pragma once
// Dictionaries for the entry-model tests: an engine session over a fresh folder, records
// written straight into the engine (so that tests can plant what the model itself never
// writes, such as "avoid" parts and "mt" transfers), and a small noun class that carries
// its gender, class and compound form in the inflection field and its target text as is.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/temp_folder.h"

namespace entrytest {

inline const std::string F(1, '\x01');
inline const std::string R(1, '\x02');

// German source, French target.
inline constexpr int kGermanFrench = 5;

// A noun whose inflection field reads "gender|class|compound" and whose target text is
// its lemma.
class Noun : public CNoun {
 public:
  Noun() = default;
  explicit Noun(const CNoun* other) : CNoun(other) {}
  void FillInflection(sourcepart* record) override {
    CopyField(record->inflection,
              (std::to_string(m_Gender) + "|" + m_InflectionClass.str() + "|" + m_PluralText.str())
                  .c_str());
  }
  void ParseInflection(const char* inflection, const char*) override {
    const std::string text = inflection != nullptr ? inflection : "";
    const std::size_t a = text.find('|');
    const std::size_t b = a == std::string::npos ? a : text.find('|', a + 1);
    if (b == std::string::npos) return;
    m_Gender = std::atoi(text.substr(0, a).c_str());
    m_InflectionClass = text.substr(a + 1, b - a - 1).c_str();
    m_PluralText = text.substr(b + 1).c_str();
  }
  int FillTargetText(transpart* record) override {
    CopyField(record->targetText, m_Lemma);
    return 0;
  }
};

// The maker the tests register: German and French nouns of the class above.
inline CWord* MakeWord(int partOfSpeech, int language, CWord* copyFrom) {
  if (partOfSpeech != 1 || (language != 0 && language != 4)) return nullptr;
  if (auto* noun = dynamic_cast<CNoun*>(copyFrom)) return new Noun(noun);
  return new Noun();
}

// Registers MakeWord for the lifetime of the object.
class MakerScope {
 public:
  MakerScope() : previous_(SetLanguageWordMaker(&MakeWord)) {}
  ~MakerScope() { SetLanguageWordMaker(previous_); }
  MakerScope(const MakerScope&) = delete;
  MakerScope& operator=(const MakerScope&) = delete;

 private:
  LanguageWordMaker previous_;
};

inline sourcepart Part(int number, const char* key, int type, const char* features = "",
                       const char* inflection = "", const char* reference = "") {
  sourcepart p;
  ClearSourcePart(p);
  p.number = number;
  CopyField(p.key, key);
  CopyField(p.wordText, (std::string("'") + key + "'").c_str());
  CopyField(p.displayForm, key);
  p.type = static_cast<std::int16_t>(type);
  CopyField(p.features, features);
  CopyField(p.inflection, inflection);
  CopyField(p.reference, reference);
  p.segmentCount = 1;
  return p;
}

// A transfer record of 10 fields as a write takes it.
inline std::string Transfer(int number, const std::string& target,
                            const std::string& features = "") {
  return target + F + "" + F + "" + F + "" + F + "" + F + features + F + "" + F + "" + F + "" + F +
         std::to_string(number);
}

// The entry of `headword` as the dictionaries hold it now; `loaded` gets Load's result.
inline std::unique_ptr<CLemma> Loaded(const char* headword, int* loaded = nullptr) {
  auto lemma = std::make_unique<CLemma>(kGermanFrench, const_cast<char*>(headword));
  const int result = lemma->Load(0);
  if (loaded != nullptr) *loaded = result;
  return lemma;
}

// The target lemmas of a sense's translations, in order.
inline std::vector<std::string> Targets(const CSense& sense) {
  std::vector<std::string> out;
  for (int i = 0; i < sense.m_Transfers.GetSize(); ++i)
    out.push_back(sense.Transfer(i)->m_pWord->m_Lemma.str());
  return out;
}

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    long handle = 0;
    ASSERT_EQ(LexCreateSession(&handle), 0);
    handle_ = handle;
    Attach(0, "user.lxd");
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  void TearDown() override {
    LexCloseSession(handle_);
    SetTransHandle(0);
  }

  void Attach(int slot, const std::string& name) {
    const std::string path = temp_.Native(name);
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, slot, path.c_str(), LEX_OPEN_WRITE), 0);
    // New parts are numbered from 10000, clear of the numbers the tests plant.
    SystemStruct system;
    ASSERT_EQ(DictGetSystemStructEx(handle_, slot, system.ints), 0);
    system.ints[kSystemNextSourcePart] = 10000;
    system.ints[kSystemNextTransferPart] = 10000;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, slot, system.ints), 0);
  }

  // Writes parts under their key (all of one key) and adds them to the headword's index.
  void PutParts(int dict, const char* headword, const std::vector<sourcepart>& parts,
                bool indexed = true) {
    std::string text(kSourcePartsTextSize, '\0');
    int length = 0;
    ASSERT_EQ(
        WriteSourceParts(parts.data(), static_cast<int>(parts.size()), text.data(), length, 0), 0);
    ASSERT_EQ(DictUpdateSourcePartsChar(handle_, dict, text.c_str()), 0);
    if (!indexed) return;
    std::string index = Index(dict, headword);
    for (const sourcepart& p : parts) AppendIndexEntry(index, LemmaIndexEntry(p.key, p.number));
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, dict, headword, index.c_str()), 0);
  }
  void PutTransfers(int dict, int sourcePart, const std::vector<std::string>& records) {
    std::string text = std::to_string(sourcePart) + "\t";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? R : "") + records[i];
    ASSERT_EQ(DictUpdateTransferPartsChar(handle_, dict, text.c_str()), 0);
  }

  // What the engine holds, as texts ("" when nothing).
  std::string Index(int dict, const char* headword) {
    std::string text(LEX_MAX_INDEX, '\0');
    if (DictGetLemmaIndexes(handle_, dict, headword, LEX_MODE_EXACT, text.data(), nullptr) != 0)
      return "";
    return text.c_str();
  }
  std::string SourceText(int dict, const char* key) {
    std::string text(LEX_MAX_SOURCE_PARTS, '\0');
    if (DictGetSourcePartsChar(handle_, dict, LEX_MODE_EXACT, key, text.data(), 0) != 0) return "";
    return text.c_str();
  }
  std::string TransferText(int dict, int sourcePart) {
    std::string text(LEX_MAX_TRANSFER_PARTS, '\0');
    if (DictGetTransferPartsChar(handle_, dict, sourcePart, text.data()) != 0) return "";
    return text.c_str();
  }

  testsupport::TempFolder temp_{"entries"};
  long handle_ = 0;
};

}  // namespace entrytest
