// How well the gender and plural guesses of a new German noun do on real nouns.
//
// The nouns with their gender (and the plural where it follows them) come from the German-
// English dictd dictionary of the distribution (index and dict.dz, read here directly). A
// hash of the headword puts 80 % of them into a system dictionary built through the engine
// and holds 20 % out. Each held-out noun is guessed with CGermanGrammar::GuessGender with
// that dictionary open as 63; the report gives the share right per step that decided
// (dictionary, compound head, suffix rule, ending table, tails, default) beside a rule that
// only looks at the last two letters, learnt from the same 80 %. The plural is measured where
// the dictionary gives one: GetNounForms with the guessed gender and class.
//
// The system dictionary also holds every verb of the outside dictionary, as a real one does:
// a nominalised infinitive (das Abarbeiten) is then neuter through its verb.
//
// Usage: gender_report [DICTD_BASE] (default /usr/share/dictd/freedict-deu-eng). Run by hand;
// it takes about 20 s and a few hundred MB. WF_REPORT_SAMPLES=N (a step's number, 0 shape ..
// 6 default) also prints the held-out nouns that step guessed wrong.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/cleavo/cleavo.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/codepage.h"
#include "wordclasses/german/entrylookup.h"
#include "wordclasses/german/gendertables.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/nounclasses.h"
#include "wordclasses/languages/languageword.h"
#include "wordclasses/languages/shared/nounterms.h"

namespace {

namespace fs = std::filesystem;

struct Noun {
  std::string word;  // Windows-1252
  int gender = 0;    // 1, 2 or 4
  std::string plural;
  std::string classCode;  // the first class whose plural is the dictionary's
};

// --- The dictd files ---------------------------------------------------------------------

int Base64(const std::string& s) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  long v = 0;
  for (const char c : s) {
    const std::size_t d = digits.find(c);
    if (d == std::string::npos) return -1;
    v = v * 64 + static_cast<long>(d);
  }
  return v > 0x7fffffff ? -1 : static_cast<int>(v);
}

std::string Inflate(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return "";
  std::string out;
  char buffer[1 << 16];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  gzclose(in);
  return out;
}

// The article's first line: "Haus /hˈaʊs/ <neut, n, sg>" gives the headword and the tags.
void HeadLine(const std::string& article, std::string& headword, std::string& tags) {
  const std::string line = article.substr(0, article.find('\n'));
  const std::size_t slash = line.find(" /");
  headword = line.substr(0, slash == std::string::npos ? line.find(" <") : slash);
  const std::size_t open = line.rfind('<');
  const std::size_t close = line.rfind('>');
  tags = open != std::string::npos && close != std::string::npos && close > open
             ? line.substr(open + 1, close - open - 1)
             : "";
}

bool IsPlainNoun(const std::string& w) {
  if (w.size() < 2 || (!(w[0] >= 'A' && w[0] <= 'Z') && !std::strchr("\xC4\xD6\xDC", w[0])))
    return false;
  for (std::size_t i = 1; i < w.size(); ++i) {
    const unsigned char c = w[i];
    if (!((c >= 'a' && c <= 'z') || std::strchr("\xE4\xF6\xFC\xDF", c))) return false;
  }
  return true;
}

// The nouns, and in verbs the infinitives of the dictionary (single words).
std::vector<Noun> ReadNouns(const std::string& base, std::vector<std::string>& verbs) {
  std::ifstream index(base + ".index", std::ios::binary);
  const std::string data = Inflate(base + ".dict.dz");
  if (!index || data.empty()) {
    std::fprintf(stderr,
                 "gender_report: cannot read %s.index and %s.dict.dz (install "
                 "dict-freedict-deu-eng)\n",
                 base.c_str(), base.c_str());
    return {};
  }
  std::vector<std::pair<int, int>> articles;  // offset, length
  std::string line;
  while (std::getline(index, line)) {
    const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const int offset = Base64(line.substr(a + 1, b - a - 1));
    const int length = Base64(line.substr(b + 1));
    if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) + length > data.size())
      continue;
    articles.emplace_back(offset, length);
  }
  std::sort(articles.begin(), articles.end());
  articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
  std::vector<Noun> nouns;
  std::unordered_map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < articles.size(); ++i) {
    std::string head, tags;
    HeadLine(data.substr(articles[i].first, articles[i].second), head, tags);
    if (tags == "v" || tags.rfind("v, ", 0) == 0) {
      const std::string verb = win::Utf8ToCp1252(head);
      if (verb.size() > 2 && verb.back() == 'n' && win::Cp1252ToUtf8(verb) == head &&
          IsPlainNoun("X" + verb))
        verbs.push_back(verb);
      continue;
    }
    const bool sg = tags.find(" n, sg") != std::string::npos;
    const int gender = tags == "masc, n, sg"   ? 1
                       : tags == "fem, n, sg"  ? 2
                       : tags == "neut, n, sg" ? 4
                                               : 0;
    if (!sg || !gender) continue;
    Noun n;
    n.word = win::Utf8ToCp1252(head);
    n.gender = gender;
    if (!IsPlainNoun(n.word) || win::Cp1252ToUtf8(n.word) != head || seen.count(n.word)) continue;
    // The plural stands in the article that follows (Haus, then Häuser <pl>).
    if (i + 1 < articles.size()) {
      std::string pl, plTags;
      HeadLine(data.substr(articles[i + 1].first, articles[i + 1].second), pl, plTags);
      pl = win::Utf8ToCp1252(pl);
      if (plTags == "pl" && IsPlainNoun(pl) && pl[0] == n.word[0]) n.plural = pl;
    }
    seen.emplace(n.word, nouns.size());
    nouns.push_back(std::move(n));
  }
  return nouns;
}

// --- The system dictionary ---------------------------------------------------------------

bool HeldOut(const std::string& word) {
  std::uint32_t h = 2166136261u;
  for (const unsigned char c : word) h = (h ^ c) * 16777619u;
  return h % 5 == 0;
}

// The first class of the noun's gender whose nominative plural is the dictionary's.
std::string ClassFromPlural(CGermanGrammar& g, const Noun& n) {
  if (n.plural.empty()) return "";
  const GermanNounClass* table = GermanNounClassTable();
  for (int row = 0; std::strcmp(table[row].classCode, "-") != 0; ++row) {
    if (table[row].genderClass != n.gender || table[row].classCode[0] == 'm') continue;
    char f[4][200];
    if (g.InflectNoun(f[0], f[1], f[2], f[3], n.word.c_str(), n.gender, table[row].classCode,
                      nullptr) &&
        n.plural == f[2])
      return table[row].classCode;
  }
  return "";
}

sourcepart PartOf(int number, const std::string& word, int type, const std::string& inflection) {
  sourcepart p;
  ClearSourcePart(p);
  p.number = number;
  CopyField(p.key, word.c_str());
  CopyField(p.wordText, ("'" + word + "'").c_str());
  CopyField(p.displayForm, word.c_str());
  p.type = static_cast<std::int16_t>(type);
  CopyField(p.inflection, inflection.c_str());
  p.segmentCount = 1;
  return p;
}

// 80 % of the nouns (by the hash) and every verb.
bool BuildSystemDictionary(long handle, const std::string& path, const std::vector<Noun>& nouns,
                           std::vector<std::string> verbs) {
  if (DictCreateDB(handle, path.c_str(), GetWhichDB()) != 0 ||
      LexAttachDictionary(handle, 63, path.c_str(), LEX_OPEN_WRITE) != 0)
    return false;
  DictBeginTransaction(handle, 63);
  std::string text(kSourcePartsTextSize, '\0');
  int number = 0;
  const auto put = [&](const sourcepart& p) {
    int length = 0;
    std::string index;
    AppendIndexEntry(index, LemmaIndexEntry(p.key, p.number));
    return WriteSourceParts(&p, 1, text.data(), length, 0) == 0 &&
           DictUpdateSourcePartsChar(handle, 63, text.c_str()) == 0 &&
           DictUpdateLemmaIndexes(handle, 63, p.key, index.c_str()) == 0;
  };
  for (const Noun& n : nouns)
    if (!HeldOut(n.word) && !put(PartOf(++number, n.word, 3,
                                        "[" + std::string(nounterms::GermanGenderText(n.gender)) +
                                            "|" + n.classCode + "]")))
      return false;
  std::sort(verbs.begin(), verbs.end());
  verbs.erase(std::unique(verbs.begin(), verbs.end()), verbs.end());
  for (const std::string& v : verbs)
    if (!put(PartOf(++number, v, 1, ""))) return false;
  SystemStruct system;
  DictGetSystemStructEx(handle, 63, system.ints);
  system.ints[kSystemNextSourcePart] = number + 1;
  DictUpdateSystemStructEx(handle, 63, system.ints);
  return DictEndTransaction(handle, 63) == 0;
}

// --- The guesses -------------------------------------------------------------------------

enum Step {
  kShape,
  kDictionary,
  kCompoundHead,
  kSuffixRule,
  kEndingTable,
  kTails,
  kDefault,
  kSteps
};
const char* const kStepNames[] = {"shape",        "dictionary", "compound head", "suffix rule",
                                  "ending table", "tails",      "default"};

bool EndingRowApplies(const GermanGenderEnding& row, const std::string& word) {
  const std::string ending = row.ending;
  if (word.size() < ending.size() ||
      word.compare(word.size() - ending.size(), ending.size(), ending))
    return false;
  const std::string exceptions = row.exceptions ? row.exceptions : "";
  std::size_t start = 0;
  while (!exceptions.empty() && start <= exceptions.size()) {
    std::size_t comma = exceptions.find(',', start);
    if (comma == std::string::npos) comma = exceptions.size();
    const std::string tail = exceptions.substr(start, comma - start) + ending;
    if (!tail.empty() && word.size() >= tail.size() &&
        word.compare(word.size() - tail.size(), tail.size(), tail) == 0)
      return false;
    start = comma + 1;
  }
  return true;
}

// Which step of the guess decides for the word (the steps run again one by one).
Step DecidingStep(CGermanGrammar& g, const std::string& word) {
  int gender = 0;
  char code[12] = "", compound[200] = "", extra[200] = "";
  const char last = word.back();
  if (last == '.' || (last >= '0' && last <= '9')) return kShape;
  if (g.LookupNounInDictionaries(word.c_str(), 1, &gender, code, compound)) return kDictionary;
  SegmentationNode* list = nullptr;
  if (g.SegmentWord(&list, word.c_str())) {
    Step step = kSteps;
    if (g.LookupCompoundHead(list, 0, &gender, code, compound, word.c_str(), extra))
      step = kCompoundHead;
    else if (g.ApplySuffixRules(list, &gender, code))
      step = kSuffixRule;
    g.FreeSegmentations(list);
    if (step != kSteps) return step;
  }
  for (int row = 0; std::strcmp(GermanGenderEndingTable[row].ending, "-") != 0; ++row)
    if (EndingRowApplies(GermanGenderEndingTable[row], word)) return kEndingTable;
  return g.GuessGender(word.c_str(), &gender, code, compound, 0, extra) ? kTails : kDefault;
}

std::string LastTwo(const std::string& w) { return w.size() < 2 ? w : w.substr(w.size() - 2); }

std::string Plural(CGermanGrammar& g, const std::string& word, int gender,
                   const std::string& code) {
  CString sg, gen, pl, dat;
  g.GetNounForms(CString(word.c_str()), gender, CString(code.c_str()), sg, gen, pl, dat, 0);
  return pl.str();
}

struct Tally {
  long n = 0, right = 0, plurals = 0, pluralsRight = 0;
};

double Share(long right, long n) { return n ? 100.0 * right / n : 0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string base = argc > 1 ? argv[1] : "/usr/share/dictd/freedict-deu-eng";
  std::vector<std::string> verbs;
  std::vector<Noun> nouns = ReadNouns(base, verbs);
  if (nouns.empty()) return 1;
  CGermanGrammar g;
  for (Noun& n : nouns) n.classCode = ClassFromPlural(g, n);

  InstallLanguageWords();
  InstallGermanEntryLookup();
  SetSegmenterDataFolder(WF_SEGDATA_DIR);
  SourceLanguageCode = 0;  // German-English, without a host options object
  TargetLanguageCode = 1;
  ReverseLanguagePair = 1;
  long handle = 0;
  if (LexCreateSession(&handle) != 0) return 1;
  SetTransHandle(static_cast<TransHandleType>(handle));
  const fs::path folder = fs::temp_directory_path() / ("gender_report_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string user = (folder / "user.lxd").string();
  const std::string system = (folder / "system.lxd").string();
  if (DictCreateDB(handle, user.c_str(), GetWhichDB()) != 0 ||
      LexAttachDictionary(handle, 0, user.c_str(), LEX_OPEN_WRITE) != 0 ||
      !BuildSystemDictionary(handle, system, nouns, verbs)) {
    std::fprintf(stderr, "gender_report: cannot build the dictionaries in %s\n",
                 folder.string().c_str());
    return 1;
  }

  // The last-two-letters rule: the most frequent gender and class per ending in the 80 %.
  std::map<std::string, std::map<int, long>> genders;
  std::map<std::string, std::map<std::string, long>> classes;
  for (const Noun& n : nouns)
    if (!HeldOut(n.word)) {
      ++genders[LastTwo(n.word)][n.gender];
      if (!n.classCode.empty()) ++classes[LastTwo(n.word) + char('0' + n.gender)][n.classCode];
    }
  const auto most = [](const auto& counts, auto fallback) {
    auto best = fallback;
    long top = -1;
    for (const auto& [key, count] : counts)
      if (count > top) best = key, top = count;
    return best;
  };

  Tally steps[kSteps], total, baseline;
  std::map<std::string, long> wrongEndings;
  for (const Noun& n : nouns) {
    if (!HeldOut(n.word)) continue;
    const Step step = DecidingStep(g, n.word);
    int gender = 0;
    char code[12] = "", compound[200] = "", extra[200] = "";
    g.GuessGender(n.word.c_str(), &gender, code, compound, 0, extra);
    const bool right = gender == n.gender;
    const int twoGender = most(genders[LastTwo(n.word)], 2);
    for (Tally* t : {&steps[step], &total}) t->n++, t->right += right;
    baseline.n++;
    baseline.right += twoGender == n.gender;
    if (!right) ++wrongEndings[LastTwo(n.word)];
    if (std::getenv("WF_REPORT_SAMPLES") && step == std::atoi(std::getenv("WF_REPORT_SAMPLES")) &&
        !right)
      std::printf("sample %s %d->%d\n", win::Cp1252ToUtf8(n.word).c_str(), n.gender, gender);
    if (n.plural.empty()) continue;
    const bool pluralRight = Plural(g, n.word, gender, code) == n.plural;
    for (Tally* t : {&steps[step], &total}) t->plurals++, t->pluralsRight += pluralRight;
    const std::string twoClass = most(classes[LastTwo(n.word) + char('0' + twoGender)],
                                      std::string(twoGender == 2 ? "f" : "c"));
    baseline.plurals++;
    baseline.pluralsRight += Plural(g, n.word, twoGender, twoClass) == n.plural;
  }

  std::printf("Nouns with gender: %zu (held out %ld), with a plural: %ld held out; verbs: %zu\n",
              nouns.size(), total.n, total.plurals, verbs.size());
  std::printf("%-14s %8s %9s %9s %10s\n", "step", "nouns", "gender", "plurals", "plural");
  for (int s = 0; s < kSteps; ++s)
    std::printf("%-14s %8ld %8.1f%% %9ld %9.1f%%\n", kStepNames[s], steps[s].n,
                Share(steps[s].right, steps[s].n), steps[s].plurals,
                Share(steps[s].pluralsRight, steps[s].plurals));
  std::printf("%-14s %8ld %8.1f%% %9ld %9.1f%%\n", "all steps", total.n,
              Share(total.right, total.n), total.plurals, Share(total.pluralsRight, total.plurals));
  std::printf("%-14s %8ld %8.1f%% %9ld %9.1f%%\n", "last two", baseline.n,
              Share(baseline.right, baseline.n), baseline.plurals,
              Share(baseline.pluralsRight, baseline.plurals));
  std::vector<std::pair<long, std::string>> worst;
  for (const auto& [ending, count] : wrongEndings) worst.emplace_back(count, ending);
  std::sort(worst.rbegin(), worst.rend());
  std::printf("Endings of the wrong genders:");
  for (std::size_t i = 0; i < worst.size() && i < 12; ++i)
    std::printf(" -%s %ld", win::Cp1252ToUtf8(worst[i].second).c_str(), worst[i].first);
  std::printf("\n");

  LexCloseSession(handle);
  SetTransHandle(0);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
