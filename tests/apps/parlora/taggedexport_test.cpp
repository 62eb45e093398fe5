// parlora export --wordlist as a person runs it: a list imported into D1, D1 written as a
// word list, that list imported into an empty D2 and D2 written again; what the lines cannot
// carry listed on standard error; and the spelling dictionaries of both.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/syllablewords.h"
#include "parlorarun.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/codepage.h"

namespace {

using parloratest::ExecOnDictionaryFile;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

void WriteList(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Imports the list (Windows-1252) into a new dictionary.
// Files the entry stored under `from` under the headword `to`, as an older editor left a
// display form typed into the headword dialog ("Haus <num1>"); the entry dialog now stores
// such a text as the headword it stands for.
void RefileHeadword(const std::string& dictionary, const char* from, const char* to) {
  long handle = 0;
  ASSERT_EQ(LexCreateSession(&handle), 0);
  ASSERT_EQ(LexAttachDictionary(handle, LEX_DICT_ACTIVE, dictionary.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(handle, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  ASSERT_EQ(DictGetLemmaIndexes(handle, LEX_DICT_ACTIVE, from, LEX_MODE_EXACT, index, nullptr), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle, LEX_DICT_ACTIVE, to, index), 0);
  ASSERT_EQ(DictDeleteLemmaIndexes(handle, LEX_DICT_ACTIVE, from), 0);
  ASSERT_EQ(DictEndTransaction(handle, LEX_DICT_ACTIVE), 0);
  LexCloseSession(handle);
}

void ImportList(const ParloraRunner& parlora, const std::string& list,
                const std::string& dictionary) {
  const RunResult run =
      parlora.Run({"import", list, "--dict", parlora.Path(dictionary), "--run"}, "no\n");
  ASSERT_EQ(run.status, 0) << run.err;
}

RunResult ExportDictionary(const ParloraRunner& parlora, const std::string& dictionary,
                           const std::vector<std::string>& how) {
  std::vector<std::string> args = {"--user-dict", parlora.Path(dictionary), "export"};
  args.insert(args.end(), how.begin(), how.end());
  return parlora.Run(args);
}

std::set<std::string> PartFiles(const ParloraRunner& parlora) {
  return parloratest::PartFiles(parlora.Path());
}

using Blocks = std::vector<std::pair<std::string, std::set<std::string>>>;

// The distinct translations of each headword of a word list, in its order.
Blocks ByHeadword(const std::string& lines) {
  Blocks out;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const std::size_t target = line.find("<TargetTerm>");
    const std::size_t pos = line.find("<PartOfSpeech>");
    const std::string headword = line.substr(12, target - 12);
    if (out.empty() || out.back().first != headword) out.push_back({headword, {}});
    out.back().second.insert(line.substr(target + 12, pos - target - 12));
  }
  return out;
}

// The spelling dictionary cut into the blocks of the word list's headwords, block by block
// as many lines as the headword has distinct translations.
Blocks SpellingBlocks(const std::string& dic, const std::string& lines) {
  Blocks out;
  std::istringstream in(dic);
  for (const auto& [headword, translations] : ByHeadword(lines)) {
    out.push_back({headword, {}});
    std::string line;
    for (std::size_t i = 0; i < translations.size() && std::getline(in, line); ++i)
      EXPECT_TRUE(out.back().second.insert(line).second) << headword << ": " << line << " twice";
  }
  std::string rest;
  EXPECT_FALSE(std::getline(in, rest)) << "more lines than translations: " << rest;
  return out;
}

const char* const kList =
    "Haus@@@house@@@n@@@Bauwesen, Recht@@@Gebäude@@@building\n"
    "Haus@@@home@@@n\n"
    "Haus@@@house@@@v@@@@@@unterbringen\n"
    "fahren@@@drive@@@v@@@@@@@@@with a car\n"
    "Bank@@@bench@@@n@@@@@@Sitz\n"
    "Bank@@@bank@@@n@@@Finanzen@@@Geldinstitut@@@fin.\n"
    "O'Brien@@@A<&>B@@@propn@@@@@@@@@\"quoted\" & <marked>\n"
    "Öl@@@oil@@@n\n";

TEST(ParloraWordListExport, ImportedBackItGivesTheSameListAndSpellingDictionary) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"), win::Utf8ToCp1252(kList));
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");

  const RunResult first =
      ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Exported 8 translations"), std::string::npos) << first.out;
  const std::string lines = ReadFile(parlora.Path("w1.txt"));
  EXPECT_NE(lines.find(win::Utf8ToCp1252("<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n"
                                         "<SubjectAreas>Bauwesen, Recht<SourceDescr>Gebäude"
                                         "<TargetDescr>building\n")),
            std::string::npos)
      << lines;
  // Only the word list is left beside it.
  EXPECT_EQ(PartFiles(parlora), std::set<std::string>{});

  ImportList(parlora, parlora.Path("w1.txt"), "d2.lxd");
  const RunResult second =
      ExportDictionary(parlora, "d2.lxd", {"--wordlist", parlora.Path("w2.txt")});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(ReadFile(parlora.Path("w2.txt")), lines);

  // Per headword in the engine's order (the word list's), its distinct translations; within
  // a headword they follow its senses as each dictionary stored them.
  for (const char* name : {"d1", "d2"}) {
    const std::string dic = parlora.Path(std::string(name) + ".dic");
    ASSERT_EQ(ExportDictionary(parlora, std::string(name) + ".lxd", {"--dic", dic}).status, 0);
    EXPECT_EQ(SpellingBlocks(ReadFile(dic), lines), ByHeadword(lines)) << name;
  }
}

// A byte Windows-1252 leaves undefined (in a dictionary written before the import refused
// them) goes into the XML export as a reference, so the document stays well-formed.
TEST(ParloraWordListExport, TheXmlExportWritesNoByteItsCodePageLacks) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"), "Haus@@@house@@@n@@@@@@Gebxaude@@@bxilding\n");
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  for (const char* table : {"sdesc", "tdesc"})
    ASSERT_EQ(ExecOnDictionaryFile(parlora.Path("d1.lxd"),
                                   std::string("UPDATE ") + table +
                                       " SET text = CAST(replace(CAST(text AS TEXT), 'x', "
                                       "CAST(X'81' AS TEXT)) AS BLOB)"),
              "");
  ASSERT_EQ(ExportDictionary(parlora, "d1.lxd", {"--xml", parlora.Path("d1.xml")}).status, 0);
  const std::string xml = ReadFile(parlora.Path("d1.xml"));
  EXPECT_NE(xml.find("Geb&#129;aude"), std::string::npos) << xml;
  EXPECT_NE(xml.find("b&#129;ilding"), std::string::npos) << xml;
  EXPECT_EQ(xml.find('\x81'), std::string::npos) << xml;
}

TEST(ParloraWordListExport, WhatTheLinesCannotCarryIsListedAndTheRestWritten) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"),
            "Bank@@@bench@@@n@@@@@@Sitz*bank\nBank@@@bank@@@n@@@@@@Geldinstitut\n"
            "Haus@@@house@@@n@@@@@@Gebxaude\n");
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  // Written with SQLite itself: the import takes no control byte in a description.
  ASSERT_EQ(ExecOnDictionaryFile(parlora.Path("d1.lxd"),
                                 "UPDATE sdesc SET text = CAST(replace(CAST(text AS TEXT), "
                                 "'Gebxaude', 'Geb' || char(1) || 'aude') AS BLOB)"),
            "");
  const RunResult run = ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Bank / bench: a '*' in a description"), std::string::npos) << run.err;
  // A control character no writer stores: the entry is damaged, and the export leaves it out
  // and says so as every reader does.
  EXPECT_NE(run.err.find("  the entry of \"Haus\" is damaged: part of it could not be read"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Exported 1 translations"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 not"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(parlora.Path("w.txt")),
            "<SourceTerm>Bank<TargetTerm>bank<PartOfSpeech>n<SubjectAreas>,<SourceDescr>"
            "Geldinstitut\n");
}

// What the XML export left out is what its dialog names, not a guess from the headwords
// the lines were made of: a headword written as "Haus <num1>" shows as the one stored as
// "Haus num1", and its entry is in the export all the same. Its line would carry the
// headword as stored, which the import rejects (a blank with "<"): it is listed as such,
// not written as "Haus num1", which is another headword.
TEST(ParloraWordListExport, AnEntryTheXmlExportWroteIsNotNamedAsLeftOut) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"--ui", "de", "edit", "Haus"}, "yes\nclick 1\n").status, 0);
  RefileHeadword(parlora.Path("user.lxd"), "Haus", "Haus <num1>");
  const RunResult run = parlora.Run({"export", "--wordlist", parlora.Path("w.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("could not be built"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Haus <num1> / household: a text the import rejects"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(parlora.Path("w.txt")).find("household"), std::string::npos);
}

// Headwords that show alike: "Haus num1" as stored by the import and "Haus <num1>" as an
// older editor stored it both show as "Haus <num1>". Each line carries its entry's
// stored headword, so the list imported into an empty dictionary gives the same entries
// (and the same list again); "Haus <num1>", which the import rejects, is listed instead of
// being written as the other one.
TEST(ParloraWordListExport, HeadwordsThatShowAlikeComeBackAsTheyWereStored) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"),
            "Haus num1@@@house@@@n\nHaus num1 num2@@@houses@@@n\nTor num@@@gate@@@n\n"
            "Bank@@@bench@@@n\n");
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  const std::string d1 = parlora.Path("d1.lxd");
  ASSERT_EQ(parlora.Run({"--user-dict", d1, "--ui", "de", "edit", "Haus"}, "yes\nclick 1\n").status,
            0);
  RefileHeadword(d1, "Haus", "Haus <num1>");

  const RunResult first =
      ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
  EXPECT_EQ(first.status, 1);
  EXPECT_NE(first.err.find("Haus <num1> / household: a text the import rejects"), std::string::npos)
      << first.err;
  const std::string lines = ReadFile(parlora.Path("w1.txt"));
  EXPECT_EQ(lines,
            "<SourceTerm>Bank<TargetTerm>bench<PartOfSpeech>n<SubjectAreas>,\n"
            "<SourceTerm>Haus num1<TargetTerm>house<PartOfSpeech>n<SubjectAreas>,\n"
            "<SourceTerm>Haus num1 num2<TargetTerm>houses<PartOfSpeech>n<SubjectAreas>,\n"
            "<SourceTerm>Tor num<TargetTerm>gate<PartOfSpeech>n<SubjectAreas>,\n");

  ImportList(parlora, parlora.Path("w1.txt"), "d2.lxd");
  const RunResult second =
      ExportDictionary(parlora, "d2.lxd", {"--wordlist", parlora.Path("w2.txt")});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(ReadFile(parlora.Path("w2.txt")), lines);
  for (const char* headword : {"Haus num1", "Haus num1 num2", "Tor num", "Bank"}) {
    const RunResult own = parlora.Run({"--user-dict", d1, "words", headword});
    const RunResult back = parlora.Run({"--user-dict", parlora.Path("d2.lxd"), "words", headword});
    EXPECT_EQ(own.status, 0) << headword << ": " << own.err;
    EXPECT_EQ(back.out, own.out) << headword;
  }
}

bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// Calls fn(doc, headword, sense) for every sense of an XML export, in the file's order;
// headword is the entry's source lemma element (null before one).
template <typename Fn>
void ForEachSense(const std::string& path, Fn fn) {
  const std::string text = ReadFile(path);
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return;
  for (const xmlNode* entry = xmlDocGetRootElement(doc)->children; entry != nullptr;
       entry = entry->next) {
    if (!IsElement(entry, "entry")) continue;
    const xmlNode* headword = nullptr;
    for (const xmlNode* sense = entry->children; sense != nullptr; sense = sense->next) {
      if (IsElement(sense, "sourcelemma")) headword = sense;
      if (IsElement(sense, "sense")) fn(doc, headword, sense);
    }
  }
  xmlFreeDoc(doc);
}

// Every translation of an entry as the XML export shows it, ids and numbers aside, with
// its sense (the sense's own fields without its translations): "headword|sense|translation".
std::multiset<std::string> Translations(const std::string& path) {
  std::multiset<std::string> out;
  const auto dump = [](xmlDoc* doc, const xmlNode* node) {
    if (node == nullptr) return std::string();
    xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(node), 1);
    xmlUnsetProp(copy, BAD_CAST "sid");
    xmlUnsetProp(copy, BAD_CAST "tid");
    for (xmlNode* child = copy->children; child != nullptr;) {
      xmlNode* next = child->next;
      if (IsElement(child, "entryid") || IsElement(child, "trans")) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
      child = next;
    }
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc, copy, 0, 0);
    std::string result(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    xmlFreeNode(copy);
    return result;
  };
  ForEachSense(path, [&](xmlDoc* doc, const xmlNode* headword, const xmlNode* sense) {
    const std::string own = dump(doc, headword) + "|" + dump(doc, sense) + "|";
    for (const xmlNode* trans = sense->children; trans != nullptr; trans = trans->next)
      if (IsElement(trans, "trans")) out.insert(own + dump(doc, trans));
  });
  return out;
}

// The round trip changes nothing silently: a dictionary with particle verbs, reflexive
// verbs, verbs with prepositional objects, regions and nouns with complements (the demo
// dictionary and two nouns merged into it), written as a word list and imported into an
// empty dictionary, gives back every translation the list holds exactly as the XML export
// showed it; what would come back otherwise is named as not round-trippable instead.
TEST(ParloraWordListExport, EveryTranslationWrittenComesBackTheSame) {
  const ParloraRunner parlora;
  std::filesystem::copy_file(PARLORA_DEMO_DICTIONARY, parlora.Path("d1.lxd"));
  WriteList(parlora.Path("nouns.txt"),
            "Angst vor etw.@@@fear of sth.@@@n\nInteresse an etw.@@@interest in sth.@@@n\n");
  ImportList(parlora, parlora.Path("nouns.txt"), "nouns.lxd");
  const RunResult merged =
      parlora.Run({"--user-dict", parlora.Path("d1.lxd"), "merge", parlora.Path("nouns.lxd"),
                   "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;

  const RunResult first =
      ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
  EXPECT_EQ(first.status, 1);
  // A particle verb whose frame the import derives otherwise, and a region, are named.
  for (const char* named :
       {"aufstehen / get up: not round-trippable", "Aufzug / elevator: not round-trippable"})
    EXPECT_NE(first.err.find(named), std::string::npos) << named << "\n" << first.err;
  const std::string lines = ReadFile(parlora.Path("w1.txt"));
  // A reflexive verb is written with its frame, which the import reads back into the same.
  EXPECT_NE(lines.find("<SourceTerm>sich anziehen<TargetTerm>get dressed"), std::string::npos);
  EXPECT_EQ(PartFiles(parlora), std::set<std::string>{});

  ImportList(parlora, parlora.Path("w1.txt"), "d2.lxd");
  for (const char* name : {"d1", "d2"})
    ASSERT_EQ(ExportDictionary(parlora, std::string(name) + ".lxd",
                               {"--xml", parlora.Path(std::string(name) + ".xml")})
                  .status,
              0);
  const std::multiset<std::string> own = Translations(parlora.Path("d1.xml"));
  const std::multiset<std::string> back = Translations(parlora.Path("d2.xml"));
  EXPECT_EQ(back.size(), static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')));
  for (const std::string& translation : back)
    EXPECT_TRUE(own.count(translation) > 0) << "changed on the way: " << translation;
  for (const char* kept :
       {"<sourcelemma>anziehen</sourcelemma>|", "<sourcelemma>Angst</sourcelemma>|"}) {
    const bool found = std::any_of(back.begin(), back.end(),
                                   [&](const std::string& t) { return t.rfind(kept, 0) == 0; });
    EXPECT_TRUE(found) << kept;
  }
}

// The senses of every entry of an XML export in their order, each by what tells it apart
// from the others of its entry: part of speech, source as its word writes it, description.
std::map<std::string, std::vector<std::string>> SenseOrder(const std::string& path) {
  std::map<std::string, std::vector<std::string>> out;
  const auto content = [](const xmlNode* node) {
    if (node == nullptr) return std::string();
    xmlChar* text = xmlNodeGetContent(node);
    std::string result(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
    return result;
  };
  ForEachSense(path, [&](xmlDoc*, const xmlNode* headword, const xmlNode* sense) {
    std::string own;
    for (const xmlNode* part = sense->children; part != nullptr; part = part->next)
      for (const char* field : {"pos", "sourcelemmaEx", "descr"})
        if (IsElement(part, field)) own += std::string(field) + "=" + content(part) + " ";
    out[content(headword)].push_back(own);
  });
  return out;
}

// The senses of a headword in the dictionary `name`, in the order look shows them: each by
// its description, a sense without one by what look shows of its source ("anziehen Verb irr
// ... transitiv").
std::vector<std::string> SenseDescriptions(const ParloraRunner& parlora, const std::string& name,
                                           const std::string& headword) {
  const std::string out = parlora.Run({"--user-dict", parlora.Path(name), "look", headword}).out;
  std::vector<std::string> senses;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t named = line.find("rterbuch: " + name);
    if (line.rfind(headword + " ", 0) != 0 || named == std::string::npos) continue;
    const std::size_t dictionary = line.rfind(" W", named);
    const std::size_t at = line.find("Beschreibung: ");
    senses.push_back(at == std::string::npos ? line.substr(0, dictionary)
                                             : line.substr(at, dictionary - at));
  }
  return senses;
}

// A round trip keeps the order of the senses a description tells apart: of nouns and
// adjectives, of a verb's described senses, and of a reflexive verb's described sense
// before the entry's undescribed one.
TEST(ParloraWordListExport, TheRoundTripKeepsTheOrderOfDescribedSenses) {
  const ParloraRunner parlora;
  std::filesystem::copy_file(PARLORA_DEMO_DICTIONARY, parlora.Path("d1.lxd"));
  ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
  ImportList(parlora, parlora.Path("w1.txt"), "d2.lxd");
  for (const char* headword :
       {"Haus", "Glas", "Maus", "Preis", "Tor", "scharf", "tragen", "anziehen", "ausziehen"}) {
    SCOPED_TRACE(headword);
    const std::vector<std::string> own = SenseDescriptions(parlora, "d1.lxd", headword);
    ASSERT_GE(own.size(), 2u);
    EXPECT_EQ(SenseDescriptions(parlora, "d2.lxd", headword), own);
  }
  // So does every entry of the dictionary, as far as its senses came back.
  for (const char* name : {"d1", "d2"})
    ASSERT_EQ(ExportDictionary(parlora, std::string(name) + ".lxd",
                               {"--xml", parlora.Path(std::string(name) + ".xml")})
                  .status,
              0);
  const auto before = SenseOrder(parlora.Path("d1.xml"));
  const auto after = SenseOrder(parlora.Path("d2.xml"));
  ASSERT_GT(after.size(), 100u);
  for (const auto& [headword, senses] : after) {
    std::vector<std::string> own;
    for (const std::string& sense : before.at(headword))
      if (std::find(senses.begin(), senses.end(), sense) != senses.end()) own.push_back(sense);
    EXPECT_EQ(senses, own) << headword;
  }
}

TEST(ParloraWordListExport, RefusesWhatItCannotDoAndLeavesNoFile) {
  const ParloraRunner parlora;
  EXPECT_EQ(parlora.Run({"export", "--wordlist", parlora.Path("w.txt"), "Haus"}).status, 2);
  EXPECT_EQ(parlora.Run({"export", "--wordlist", parlora.Path("w.txt"), "--xml", "x"}).status, 2);
  // Your own dictionary file is not overwritten.
  EXPECT_EQ(parlora.Run({"export", "--wordlist", parlora.Path("user.lxd")}).status, 2);
  // Your dictionary is empty.
  const RunResult empty = parlora.Run({"export", "--wordlist", parlora.Path("w.txt")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("empty"), std::string::npos) << empty.err;
  // A folder that does not exist.
  const RunResult nowhere = parlora.Run({"export", "--wordlist", parlora.Path("no/w.txt")});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("w.txt")));
  EXPECT_EQ(PartFiles(parlora), std::set<std::string>{});
}

// Each run has a scratch file of its own: files of other runs under the names a scratch
// file might have had (beside the target, beside your dictionary for a device) are neither
// written nor removed, and the run's own is gone when it ends.
TEST(ParloraWordListExport, ScratchFilesOfOtherRunsAreLeftAlone) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"), "Haus@@@house@@@n\n");
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  const std::set<std::string> others = {"w.txt.xml.part", "d1.lxd.xml.part"};
  for (const std::string& name : others) WriteList(parlora.Path(name), "another run's\n");
  for (const std::string& target : {parlora.Path("w.txt"), std::string("/dev/null")}) {
    const RunResult run = ExportDictionary(parlora, "d1.lxd", {"--wordlist", target});
    EXPECT_EQ(run.status, 0) << target << ": " << run.err;
    EXPECT_EQ(PartFiles(parlora), others) << target;
    for (const std::string& name : others)
      EXPECT_EQ(ReadFile(parlora.Path(name)), "another run's\n") << target << ": " << name;
  }
  EXPECT_EQ(ReadFile(parlora.Path("w.txt")),
            "<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>,\n");
}

// Runs at once on one dictionary, each writing to a pipe: every one writes the whole list.
TEST(ParloraWordListExport, RunsAtOnceEachWriteTheWholeList) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"), win::Utf8ToCp1252(kList));
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  std::string command = "cd '" + parlora.Path() + "' && export XDG_CONFIG_HOME='" +
                        parlora.Path("config") + "' && for i in 1 2 3; do ('" + PARLORA_PROGRAM +
                        "' --user-dict d1.lxd export --wordlist /dev/stdout 2>err$i.txt | cat "
                        ">out$i.txt) & done; wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The data alone on standard output; parlora's words on standard error.
  const std::string first = ReadFile(parlora.Path("out1.txt"));
  EXPECT_NE(first.find("<SourceTerm>Haus"), std::string::npos) << first;
  EXPECT_EQ(first.find("Exported"), std::string::npos) << first;
  EXPECT_NE(ReadFile(parlora.Path("err1.txt")).find("Exported 8 translations"), std::string::npos);
  for (const char* other : {"out2.txt", "out3.txt"})
    EXPECT_EQ(ReadFile(parlora.Path(other)), first) << other;
  EXPECT_EQ(PartFiles(parlora), std::set<std::string>{});
}

}  // namespace

namespace {

// A phrasal verb whose source frame the import would read as another headword ("look after
// s.o./s.th." under "look") is written with its translation's frame alone, and comes back
// as it was stored.
TEST(ParloraWordListExport, APhrasalVerbsOwnImportLineComesBack) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"), "look after@@@sich k\xFCmmern um@@@v\n");
  const auto run = [&](const char* dictionary, std::vector<std::string> args) {
    args.insert(args.begin(), {"--user-dict", parlora.Path(dictionary), "--pair", "en-de"});
    return parlora.Run(args, "no\n");
  };
  ASSERT_EQ(run("user.lxd",
                {"import", parlora.Path("list.txt"), "--dict", parlora.Path("d1.lxd"), "--run"})
                .status,
            0);
  const RunResult exported = run("d1.lxd", {"export", "--wordlist", parlora.Path("w1.txt")});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(ReadFile(parlora.Path("w1.txt")),
            "<SourceTerm>look after<TargetTerm>sich um jdn./etw. "
            "k\xFCmmern<PartOfSpeech>v<SubjectAreas>,\n");
  ASSERT_EQ(
      run("user.lxd", {"import", parlora.Path("w1.txt"), "--dict", parlora.Path("d2.lxd"), "--run"})
          .status,
      0);
  for (const char* name : {"d1", "d2"})
    ASSERT_EQ(run((std::string(name) + ".lxd").c_str(),
                  {"export", "--xml", parlora.Path(std::string(name) + ".xml")})
                  .status,
              0);
  const std::multiset<std::string> own = Translations(parlora.Path("d1.xml"));
  EXPECT_EQ(own.size(), 1u);
  EXPECT_EQ(Translations(parlora.Path("d2.xml")), own);
}

}  // namespace

namespace {

// A noun's gender may come from another entry's verb ("Vorbringen" is neuter while the
// dictionary has the verb "bringen"): when that verb's line is not written, the noun would
// come back as "die". It is named instead of written, and whatever is written comes back.
TEST(ParloraWordListExport, ALineWhoseEntryHangsOnALineLeftOutIsNamed) {
  const ParloraRunner parlora;
  WriteList(parlora.Path("list.txt"),
            "etw. in etw. bringen@@@infuse sth. in/into sth.@@@v\nVorbringen@@@plea@@@n\n");
  ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
  ASSERT_NE(parlora.Run({"--user-dict", parlora.Path("d1.lxd"), "look", "Vorbringen"})
                .out.find("Vorbringen Substantiv das"),
            std::string::npos);
  const RunResult exported =
      ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("Vorbringen / plea: not round-trippable"), std::string::npos)
      << exported.err;
  const std::string lines = ReadFile(parlora.Path("w1.txt"));
  EXPECT_EQ(lines.find("Vorbringen"), std::string::npos) << lines;
}

}  // namespace

namespace {

// The benchmark's generated list (made-up headwords of 1-4 translations, five parts of
// speech, some descriptions and areas) with a third of its targets replaced by verb frames
// and phrases that share one target: "take etc." alone fills that target's index text
// after a few hundred lines, so what the import stores hangs on which of those lines the
// list holds.
std::string FramedBenchList(int count) {
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  static const char* const kAreas[] = {"Recht", "Medizin", "Technik", "Biologie", "Chemie"};
  static const char* const kFrames[] = {"take s.o./s.th.", "look after s.th.", "take etc.",
                                        "take etc. s.o./s.th."};
  std::mt19937 rng(20261215);
  std::mt19937 frames(7);
  std::set<std::string> sources;
  std::string list;
  for (int lines = 0; lines < count;) {
    const int pos = static_cast<int>(rng() % 5);
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), pos < 2);
    if (!sources.insert(source).second) continue;
    const int translations = 1 + static_cast<int>(rng() % 4);
    for (int t = 0; t < translations && lines < count; ++t, ++lines) {
      std::string target = benchsupport::SyllableWord(rng, 1 + static_cast<int>(rng() % 3), false) +
                           std::to_string(t);
      if (frames() % 3 == 0) target = kFrames[frames() % 4];
      list += source + "@@@" + target + "@@@" + kPos[pos];
      const unsigned extras = rng() % 20;
      if (extras == 0) list += std::string("@@@") + kAreas[rng() % 5];
      if (extras == 1) list += "@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      if (extras == 2) list += "@@@@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      list += "\n";
    }
  }
  return list;
}

// The generated list's lines; WF_WORDLIST_FRAMES_LINES asks for more by hand (20000 and up
// take minutes).
int FramedListLines() {
  const char* text = std::getenv("WF_WORDLIST_FRAMES_LINES");
  const int lines = text != nullptr ? std::atoi(text) : 0;
  return lines > 0 ? lines : 6000;
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every line the export writes comes back as written: imported into a new dictionary (a
// fresh process, nothing of the export's), that dictionary's export writes the same lines
// again. A line of verb frames must not be written with its frames where the import of the
// list written gives it back in its first form: the writer's check met it beside lines
// (later refused) that filled a shared target's index text, which the list never holds.
TEST(ParloraWordListExport, ListsOfVerbFramesComeBackAsWritten) {
  const struct {
    const char* name;
    std::string list;
  } cases[] = {
      {"eight lines of two framed verbs",
       "<SourceTerm>zotehau<TargetTerm>linmaker0 s.o./s.th.<PartOfSpeech>v<SubjectAreas>Chemie\n"
       "<SourceTerm>zotehau<TargetTerm>take etc. s.o./s.th.<PartOfSpeech>v<SubjectAreas>,\n"
       "<SourceTerm>zotehau<TargetTerm>mahaudor3 s.o./s.th.<PartOfSpeech>v<SubjectAreas>,\n"
       "<SourceTerm>zotehau<TargetTerm>take<PartOfSpeech>v<SubjectAreas>,<SourceDescr>hauhauhau\n"
       "<SourceTerm>zozote<TargetTerm>ker0 "
       "s.o./s.th.<PartOfSpeech>v<SubjectAreas>,<TargetDescr>morenun\n"
       "<SourceTerm>zozote<TargetTerm>traba1 s.o./s.th.<PartOfSpeech>v<SubjectAreas>,\n"
       "<SourceTerm>zozote<TargetTerm>take etc. s.o./s.th.<PartOfSpeech>v<SubjectAreas>,\n"
       "<SourceTerm>zozote<TargetTerm>gel3 s.o./s.th.<PartOfSpeech>v<SubjectAreas>,\n"},
      {"the benchmark's list, a third of its targets frames", FramedBenchList(FramedListLines())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParloraRunner parlora;
    WriteList(parlora.Path("list.txt"), c.list);
    ImportList(parlora, parlora.Path("list.txt"), "d1.lxd");
    // Lines the import reads otherwise are named (exit 1) and left out: not ours to judge.
    const RunResult first =
        ExportDictionary(parlora, "d1.lxd", {"--wordlist", parlora.Path("w1.txt")});
    ASSERT_LE(first.status, 1) << first.err;
    const std::string written = ReadFile(parlora.Path("w1.txt"));
    ASSERT_FALSE(written.empty());
    ImportList(parlora, parlora.Path("w1.txt"), "d2.lxd");
    const RunResult again =
        ExportDictionary(parlora, "d2.lxd", {"--wordlist", parlora.Path("w2.txt")});
    ASSERT_LE(again.status, 1) << again.err;
    const std::vector<std::string> own = SortedLines(written);
    const std::vector<std::string> back = SortedLines(ReadFile(parlora.Path("w2.txt")));
    std::vector<std::string> lost;
    std::vector<std::string> otherwise;
    std::set_difference(own.begin(), own.end(), back.begin(), back.end(), std::back_inserter(lost));
    std::set_difference(back.begin(), back.end(), own.begin(), own.end(),
                        std::back_inserter(otherwise));
    EXPECT_EQ(otherwise.size(), 0u) << "given back instead: " << otherwise.front() << " ...";
    // A line the second export leaves out, it names: near the limit of a target's index text
    // (a few hundred "take etc."), whether the last of them fits hangs on the numbers the
    // import gives, which hang on the order of the list.
    for (const std::string& line : lost) {
      const std::size_t target = line.find("<TargetTerm>");
      const std::string named = line.substr(12, target - 12) + " / ";
      EXPECT_NE(again.err.find(named), std::string::npos) << "written, not given back: " << line;
    }
  }
}

}  // namespace
