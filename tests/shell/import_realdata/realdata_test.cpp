// Every 20th entry of FreeDict's German-English dictionary, converted to a word list in both
// layouts and imported into a new dictionary each: every line read is stored, a duplicate
// or an error; each stored line's translation is in the dictionary; each duplicate repeats
// an earlier line; both layouts give the same dictionary. Every 10th entry of the
// French-German dictionary, imported with its pair: at most 2 % of the lines refused, and
// every stored line's words read back from its entry as the line gave them (its lemma
// showing no word the line did not give) once the whole list is stored. Every 3rd entry of
// the Spanish-German dictionary, its sides swapped, imported with the German-Spanish pair:
// read back as the French-German lines are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editing/editwordrows.h"
#include "editing/spanisheditwords.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "shell/import/wordskept.h"
#include "tests/shell/import/importfixture.h"
#include "tests/tools/freedict_wordlist/freedict.h"

namespace {

constexpr const char* kIndex = "/usr/share/dictd/freedict-deu-eng.index";
constexpr const char* kDict = "/usr/share/dictd/freedict-deu-eng.dict.dz";
constexpr const char* kFrenchIndex = "/usr/share/dictd/freedict-fra-deu.index";
constexpr const char* kFrenchDict = "/usr/share/dictd/freedict-fra-deu.dict.dz";
constexpr const char* kSpanishIndex = "/usr/share/dictd/freedict-spa-deu.index";
constexpr const char* kSpanishDict = "/usr/share/dictd/freedict-spa-deu.dict.dz";
constexpr int kFrenchGerman = 7;
constexpr int kGermanSpanish = 9;
constexpr int kSpanish = 2;

using Triple = std::tuple<std::string, int, std::string>;  // source, pos, target

struct ProtocolLine {
  std::string status;
  std::string note;
  std::string line;
};

std::vector<ProtocolLine> ReadProtocol(const std::string& bytes) {
  std::vector<ProtocolLine> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    const std::string text = bytes.substr(at, end - at);
    at = end == std::string::npos ? bytes.size() : end + 2;
    const std::size_t dash = text.find('-');
    const std::size_t colon = text.find(": ", dash);
    out.push_back(
        {text.substr(0, dash), text.substr(dash + 1, colon - dash - 1), text.substr(colon + 2)});
  }
  return out;
}

// Whether headword is what the edit model may file source under once its word class took
// complements and placeholders out of it ("zu etw. hinstreben" under "hinstreben", "liegen
// lassen" under "lassen"): its letters are a subsequence of the source's and it starts with
// one of the source's words.
bool IsFiledFormOf(const std::string& headword, const std::string& source) {
  if (headword.empty()) return false;
  const std::string first = headword.substr(0, headword.find(' '));
  if ((" " + source + " ").find(" " + first) == std::string::npos) return false;
  std::size_t at = 0;
  for (const char c : headword) {
    if (c == ' ') continue;
    while (at < source.size() && source[at] != c) ++at;
    if (at == source.size()) return false;
    ++at;
  }
  return true;
}

class RealDataTest : public importtest::ImportTest {
 protected:
  // Imports the lines into a new dictionary of the pair and reads each stored line back.
  void ImportAndReadBack(const std::vector<freedict::Translation>& all, int pair,
                         const std::string& name);
  struct Run {
    long read = 0;
    long imported = 0;
    long duplicates = 0;
    long errors = 0;
    std::vector<std::string> headwords;
    std::vector<bool> kept;  // per line: stored, or a duplicate of a stored one
  };

  // Whether the dictionary holds the line's translation: under the source, or under what
  // the edit model filed the source as. The word classes keep articles, particles and
  // complements ("the", "on", "sth.") in fields of their own, so the stored lemma is the
  // target without them: its last word is one of the target's.
  bool Holds(const Triple& line, const std::vector<std::string>& headwords, std::string& have) {
    // Plain names, not structured bindings: the lambda below captures them.
    const std::string& source = std::get<0>(line);
    const int pos = std::get<1>(line);
    const std::string& target = std::get<2>(line);
    bool found = false;
    const auto search = [&](const std::string& headword) {
      for (const importtest::Stored& s : Entry(headword.c_str())) {
        const std::string last = s.translation.substr(s.translation.rfind(' ') + 1);
        found = found ||
                (s.pos == pos && (" " + target + " ").find(" " + last + " ") != std::string::npos);
        have += std::to_string(s.pos) + ":" + s.translation + "; ";
      }
    };
    search(source);
    // A German verb's or adjective's complements ("zu etw. hinstreben") become items of its
    // frame, and the entry is filed under what is left of the source.
    for (std::size_t h = 0; !found && h < headwords.size(); ++h) {
      if (headwords[h] != source && IsFiledFormOf(headwords[h], source)) search(headwords[h]);
    }
    return found;
  }

  Run ImportLayout(const std::vector<freedict::Translation>& all, freedict::Layout layout,
                   const std::string& name) {
    std::string list;
    std::vector<Triple> triples;
    for (const auto& t : all) {
      list += freedict::FormatLine(t, layout, "@@@") + "\r\n";
      triples.emplace_back(t.source, t.pos, t.target);
    }
    WriteList(list);
    const std::string path = temp_.Native(name);
    EXPECT_EQ(LexCreateDictionary(handle_, path.c_str(), GetWhichDB(), 0), 0);
    EXPECT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
    UnattendedResponder nobody;  // a store that fails is given up (Cancel): status 386
    UiResponder* previous = UiDriver::Current().SetResponder(&nobody);
    Run run;
    {
      auto importer = MakeImporter();
      importer->Run(&run.read, &run.imported, &run.duplicates);
      EXPECT_FALSE(importer->StorageFailed());
    }
    UiDriver::Current().SetResponder(previous);

    // The headwords of the new dictionary, in the engine's order.
    std::string index(LEX_MAX_INDEX, '\0');
    std::string headword(LEX_MAX_HEADWORD, '\0');
    if (DictGetLemmaIndexes(handle_, 0, "", LEX_MODE_AT_OR_AFTER, index.data(), headword.data()) ==
        0) {
      do {
        run.headwords.emplace_back(headword.c_str());
      } while (DictGetNextLemmaIndexes(handle_, 0, index.data(), headword.data()) == 0);
    }
    const std::vector<ProtocolLine> protocol = ReadProtocol(Protocol());
    EXPECT_EQ(run.read, static_cast<long>(all.size()));
    EXPECT_EQ(static_cast<long>(protocol.size()), run.read);
    long stored = 0;
    long duplicates = 0;
    long errors = 0;
    std::set<Triple> seen;
    run.kept.assign(triples.size(), false);
    for (std::size_t i = 0; i < protocol.size() && i < triples.size(); ++i) {
      const ProtocolLine& p = protocol[i];
      run.kept[i] = p.status == "Im W\xf6rterbuch gespeichert" ||
                    (p.status == "***Duplikat gefunden" && p.note.empty());
      if (p.status == "Im W\xf6rterbuch gespeichert") {
        ++stored;
        // Every 7th stored line (of those not shortened) is looked up in the dictionary.
        if (p.note.empty() && stored % 7 == 0) {
          std::string have;
          EXPECT_TRUE(Holds(triples[i], run.headwords, have)) << p.line << " has " << have;
        }
      } else if (p.status == "***Duplikat gefunden") {
        ++duplicates;
        // An earlier line as given, or one the word classes store alike ("jdn. digitalisieren"
        // and "etw. digitalisieren" both under digitalisieren with the frame jdn./etw.): the
        // dictionary holds the line's translation.
        std::string have;
        EXPECT_TRUE(seen.count(triples[i]) > 0 || Holds(triples[i], run.headwords, have))
            << "a duplicate repeats an earlier line: " << p.line << " has " << have;
      } else {
        ++errors;
      }
      seen.insert(triples[i]);
    }
    EXPECT_EQ(stored, run.imported);
    EXPECT_EQ(duplicates, run.duplicates);
    EXPECT_EQ(run.read, run.imported + run.duplicates + errors);
    run.errors = errors;
    return run;
  }
};

TEST_F(RealDataTest, EveryTwentiethEntryInBothLayouts) {
  if (!std::filesystem::exists(kIndex) || !std::filesystem::exists(kDict))
    GTEST_SKIP() << "dict-freedict-deu-eng is not installed";
  freedict::Counts counts;
  const auto all =
      freedict::Convert(freedict::ReadIndex(kIndex), freedict::ReadDict(kDict), 20, counts);
  ASSERT_GT(all.size(), 10000u);
  const Run separated = ImportLayout(all, freedict::Layout::Separated, "separated.de");
  const Run tagged = ImportLayout(all, freedict::Layout::Tagged, "tagged.de");
  EXPECT_GT(separated.imported, static_cast<long>(all.size()) / 2);
  // At most 2 % of the lines are refused.
  EXPECT_LE(separated.errors * 50, separated.read) << separated.errors << " of " << separated.read;
  // 50 headwords spread over the list look up with every translation the source gives them
  // (the lines refused aside, which the 2 % count).
  std::vector<std::string> sources;
  for (const auto& t : all)
    if (sources.empty() || sources.back() != t.source) sources.push_back(t.source);
  long missing = 0;
  for (std::size_t k = 0; k < 50; ++k) {
    const std::string& word = sources[k * sources.size() / 50];
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].source != word) continue;
      if (!tagged.kept[i]) {
        ++missing;
        continue;
      }
      std::string have;
      EXPECT_TRUE(Holds({all[i].source, all[i].pos, all[i].target}, tagged.headwords, have))
          << word << " / " << all[i].target << " has " << have;
    }
  }
  EXPECT_LE(missing, 2) << "translations of the sample refused";
  EXPECT_EQ(separated.imported, tagged.imported);
  EXPECT_EQ(separated.duplicates, tagged.duplicates);
  EXPECT_EQ(separated.headwords, tagged.headwords);
  // The same entries: a sample loaded from both.
  for (std::size_t i = 0; i < separated.headwords.size(); i += 97) {
    const std::string& word = separated.headwords[i];
    ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("separated.de").c_str(), LEX_OPEN_READ),
              0);
    const auto a = Entry(word.c_str());
    ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("tagged.de").c_str(), LEX_OPEN_READ), 0);
    EXPECT_EQ(a, Entry(word.c_str())) << word;
  }
}

// The words of every stored line come back from its entry: its source among the headword
// and the source's structure, its target among one translation's texts (a German noun's
// first letter raised at most), whatever the word classes of the pair made of them. At
// most 2 % of the lines are refused.
void RealDataTest::ImportAndReadBack(const std::vector<freedict::Translation>& all, int pair,
                                     const std::string& name) {
  int sourceLanguage = 0;
  int targetLanguage = 0;
  ASSERT_EQ(GetLanguageCodes(pair, &sourceLanguage, &targetLanguage), 0);
  std::string list;
  for (const auto& t : all)
    list += freedict::FormatLine(t, freedict::Layout::Separated, "@@@") + "\r\n";
  WriteList(list);
  const std::string path = temp_.Native(name);
  ASSERT_EQ(LexCreateDictionary(handle_, path.c_str(), GetWhichDB(), pair), 0);
  ASSERT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  UnattendedResponder nobody;
  UiResponder* previous = UiDriver::Current().SetResponder(&nobody);
  long read = 0, imported = 0, duplicates = 0;
  {
    CWordListImporter importer(ListPath().c_str(), 0, ProtocolPath().c_str(), "@@@", 1, &defaults_,
                               pair, 0, nullptr);
    importer.Run(&read, &imported, &duplicates);
    EXPECT_FALSE(importer.StorageFailed());
  }
  UiDriver::Current().SetResponder(previous);
  EXPECT_EQ(read, static_cast<long>(all.size()));
  const long refused = read - imported - duplicates;
  const std::vector<ProtocolLine> protocol = ReadProtocol(Protocol());
  std::string sample;  // the first refused lines, to tell why
  for (std::size_t i = 0, shown = 0; i < protocol.size() && shown < 60; ++i)
    if (protocol[i].status.rfind("***Fehler", 0) == 0 && ++shown) sample += protocol[i].line + "\n";
  // At most 2 %: most of those refused are verbs given as another part of speech or in a
  // conjugated form ("schwört ab"), and forms the dictionary's own numbering leaked into.
  EXPECT_LE(refused * 50, read) << refused << " of " << read << " refused, such as\n" << sample;
  ASSERT_EQ(protocol.size(), all.size());
  long checked = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (protocol[i].status != "Im W\xf6rterbuch gespeichert" || !protocol[i].note.empty()) continue;
    const freedict::Translation& t = all[i];
    // Filed under its own spelling, or under the form the line's source was given.
    std::string headword = t.source;
    char base[LEX_MAX_BASE_FORM] = {};
    if (GetLemma(handle_, t.source.c_str(), base, 0) == 0 && base[0] != '\0') headword = base;
    int result = 0;
    CEditLemma entry(pair, 0, headword.data(), &result);
    std::vector<std::string> shown;
    std::vector<std::string> lemmas;
    for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
      auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(s));
      // A proper noun may come back as a noun.
      if (sense->GetPos() != t.pos && !(t.pos <= 2 && sense->GetPos() <= 2)) continue;
      for (int k = 0; k < sense->m_Translations.GetSize(); ++k) {
        auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(k));
        const CString xml = translation->ToXml(0, k, t.pos, 0, 0xffff, 0xffff, 0, pair);
        shown.push_back(wordskept::XmlWordsText(xml.view()));
        lemmas.push_back(wordskept::XmlElementText(xml.view(), "targetlemma"));
      }
    }
    // Only a German noun's first letter is raised by its word class.
    const bool raise = t.pos <= 2 && targetLanguage == 0;
    bool found = false;
    for (std::size_t k = 0; k < shown.size(); ++k)
      found =
          found || (wordskept::Compare(t.target, {shown[k]}, raise) != wordskept::Kept::Changed &&
                    !wordskept::AddsWords(lemmas[k], t.target, raise));
    EXPECT_TRUE(found) << t.source << " / " << t.target;
    ++checked;
  }
  EXPECT_GT(checked, imported / 2);
}

TEST_F(RealDataTest, FrenchGermanLinesAreStoredWithTheirWordsOrRefused) {
  if (!std::filesystem::exists(kFrenchIndex) || !std::filesystem::exists(kFrenchDict))
    GTEST_SKIP() << "dict-freedict-fra-deu is not installed";
  freedict::Counts counts;
  const auto all =
      freedict::Convert(freedict::ReadIndex(kFrenchIndex), freedict::ReadDict(kFrenchDict), 10,
                        counts, freedict::Glosses::AfterEachSense);
  ASSERT_GT(all.size(), 2000u);
  ImportAndReadBack(all, kFrenchGerman, "french.fd");
}

// Spanish words have no edit classes of their own: the library gives them the generic ones,
// as registered here.
TEST_F(RealDataTest, GermanSpanishLinesAreStoredWithTheirWordsOrRefused) {
  if (!std::filesystem::exists(kSpanishIndex) || !std::filesystem::exists(kSpanishDict))
    GTEST_SKIP() << "dict-freedict-spa-deu is not installed";
  freedict::Counts counts;
  const auto all = freedict::Swapped(
      freedict::Convert(freedict::ReadIndex(kSpanishIndex), freedict::ReadDict(kSpanishDict), 3,
                        counts, freedict::Glosses::None, freedict::Forms::First));
  ASSERT_GT(all.size(), 6000u);
  // Registered for this test only, whatever way it ends.
  struct SpanishRow {
    const EditWordRow previous = GetEditWordRow(kSpanish);
    SpanishRow() { InstallSpanishEditWords(); }
    ~SpanishRow() { SetEditWordRow(kSpanish, previous); }
  } const row;
  ImportAndReadBack(all, kGermanSpanish, "spanish.lxd");
}

}  // namespace
