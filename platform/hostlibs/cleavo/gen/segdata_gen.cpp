// Makes the segmenter's open-class data files from a German word list with affix classes
// (a hunspell ".dic": a count line, then "word/FLAGS" lines in UTF-8):
//   Segdata.mai  noun stems: capitalised entries (nouns and names);
//   Segdata.mbi  verb stems: infinitives without "en"/"n", minus those that are a prefix
//                (from the closed prefix file) in front of another listed verb;
//   Segdata.mdi  other stems: lower-case entries that are not verbs.
// Entries that are only compound parts or need an affix (flags o, h), forbidden words (d),
// abbreviations and anything shorter than three letters are left out: they would only make
// false splits. The closed sets (linking elements, prefixes, suffixes, endings) stay
// hand-written and are copied beside the output.
//
// Usage: segdata_gen WORDLIST HANDWRITTEN_DIR OUT_DIR. Every file is written under a
// temporary name and renamed at the end, so a failed run leaves no half-written data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMinStem = 3;

struct Failure {
  std::string message;
};

// Lower-cases ASCII and the German capitals in UTF-8.
std::string Lower(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      const unsigned char d = s[i + 1];
      out += static_cast<char>(c);
      out += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Letters only: ASCII, and two-byte UTF-8 letters of Latin-1 (umlauts, ß, accents), which
// the segmenter's single-byte texts can hold.
bool IsWordOfLetters(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
    if (c == 0xC3 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) != 0x97 &&
        static_cast<unsigned char>(s[i + 1]) != 0xB7) {
      ++i;
      continue;
    }
    return false;
  }
  return !s.empty();
}

std::size_t Letters(const std::string& s) {
  std::size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool IsCapital(const std::string& s) {
  const unsigned char c = s[0];
  return (c >= 'A' && c <= 'Z') ||
         (c == 0xC3 && s.size() > 1 && static_cast<unsigned char>(s[1]) >= 0x80 &&
          static_cast<unsigned char>(s[1]) <= 0x9E);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool HasAny(const std::string& flags, const char* set) {
  return flags.find_first_of(set) != std::string::npos;
}

// The umlaut-free spelling: Häus -> Haus.
std::string WithoutUmlauts(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) == 0xC3 && i + 1 < s.size()) {
      const unsigned char d = s[i + 1];
      if (d == 0xA4 || d == 0xB6 || d == 0xBC) {
        out += d == 0xA4 ? 'a' : d == 0xB6 ? 'o' : 'u';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

struct Stems {
  std::set<std::string> nouns, verbs, others;
};

// Verb flags of the list: conjugation (I, X, Y, W), present participle (D), -bar (B).
constexpr const char* kVerbFlags = "IXYWDB";

Stems ReadWordList(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw Failure{"German word list " + path.string() +
                  " cannot be read; install the German hunspell dictionary (hunspell-de-de, "
                  "scripts/setup.sh) or set WF_GERMAN_WORDLIST"};
  Stems stems;
  std::string line;
  std::getline(in, line);  // the entry count
  std::vector<std::string> verbInfinitives;
  for (std::size_t number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == '\t' || line[0] == ' ') continue;
    const std::size_t slash = line.find('/');
    const std::string word = line.substr(0, slash);
    const std::string flags = slash == std::string::npos ? "" : line.substr(slash + 1);
    if (!IsWordOfLetters(word) || Letters(word) < kMinStem || HasAny(flags, "ohd")) continue;
    if (IsCapital(word)) {
      // Abbreviations and names in capitals (ADAC, McDonald) are no stems.
      if (Lower(word.substr(1)) != word.substr(1)) continue;
      stems.nouns.insert(Lower(word));
    } else if (HasAny(flags, kVerbFlags) && EndsWith(word, "n")) {
      verbInfinitives.push_back(word);
    } else {
      stems.others.insert(word);
    }
  }
  if (stems.nouns.empty() || verbInfinitives.empty())
    throw Failure{"German word list " + path.string() + " holds no nouns or no verbs"};
  // Nominalised infinitives (das Verstehen) are verbs to the segmenter: verstehen is
  // <ver=steh%en, and Verstehen as a noun stem would hide that.
  for (const std::string& inf : verbInfinitives) stems.nouns.erase(inf);
  for (const std::string& inf : verbInfinitives) {
    const std::string stem = inf.substr(0, inf.size() - (EndsWith(inf, "en") ? 2 : 1));
    if (Letters(stem) >= 2) stems.verbs.insert(stem);
  }
  return stems;
}

// The prefixes of the hand-written closed sets (lines "P +an <be ...").
std::vector<std::string> ReadPrefixes(const fs::path& folder) {
  std::vector<std::string> prefixes;
  for (const char* ext : {"mai", "mbi", "mdi", "mgi", "mni", "mii"}) {
    std::ifstream in(folder / (std::string("Segdata.") + ext), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string kind;
      if (!(words >> kind) || kind != "P") continue;
      for (std::string p; words >> p;)
        if (p.size() > 1) prefixes.push_back(p.substr(1));
    }
  }
  return prefixes;
}

// A prefixed verb whose rest is a listed verb is left to the segmenter: verstehen is
// <ver=steh%en, not one stem.
void DropPrefixedVerbs(Stems& stems, const std::vector<std::string>& prefixes) {
  std::set<std::string> kept;
  for (const std::string& verb : stems.verbs) {
    bool composed = false;
    for (const std::string& p : prefixes)
      if (verb.size() > p.size() && verb.compare(0, p.size(), p) == 0 &&
          stems.verbs.count(verb.substr(p.size())) && Letters(verb.substr(p.size())) >= kMinStem)
        composed = true;
    if (!composed) kept.insert(verb);
  }
  stems.verbs = std::move(kept);
}

// Diminutives with umlaut (Häuschen, Bäumlein) give the umlaut stem of a listed noun.
void AddUmlautStems(Stems& stems) {
  std::set<std::string> extra;
  for (const std::string& noun : stems.nouns)
    for (const char* tail : {"chen", "lein"}) {
      if (!EndsWith(noun, tail)) continue;
      const std::string stem = noun.substr(0, noun.size() - 4);
      if (stem != WithoutUmlauts(stem) && stems.nouns.count(WithoutUmlauts(stem)) &&
          Letters(stem) >= kMinStem)
        extra.insert(stem);
    }
  stems.nouns.insert(extra.begin(), extra.end());
}

void WriteKind(const fs::path& path, const std::string& title, char kind,
               const std::set<std::string>& entries) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "# " << title << " (generated from the German word list)\n";
  std::size_t n = 0;
  for (const std::string& e : entries) {
    out << (n % 16 == 0 ? (n ? "\n" : "") + std::string(1, kind) : std::string()) << ' ' << e;
    ++n;
  }
  out << '\n';
  out.flush();
  if (!out) throw Failure{"cannot write " + path.string()};
}

// Removes the temporary files of a run that failed.
struct TempFiles {
  std::vector<std::pair<fs::path, fs::path>> renames;  // temporary, final
  bool committed = false;
  ~TempFiles() {
    if (committed) return;
    std::error_code ignored;
    for (const auto& [temp, final] : renames) fs::remove(temp, ignored);
  }
};

void Run(const fs::path& list, const fs::path& handwritten, const fs::path& outDir) {
  Stems stems = ReadWordList(list);
  DropPrefixedVerbs(stems, ReadPrefixes(handwritten));
  AddUmlautStems(stems);
  fs::create_directories(outDir);
  const struct {
    const char* ext;
    const char* title;
    char kind;
    const std::set<std::string>* entries;
  } generated[] = {{"mai", "Noun stems", 'N', &stems.nouns},
                   {"mbi", "Verb stems", 'V', &stems.verbs},
                   {"mdi", "Other stems", 'A', &stems.others}};
  TempFiles files;
  auto& renames = files.renames;
  for (const auto& g : generated) {
    const fs::path final = outDir / (std::string("Segdata.") + g.ext);
    const fs::path temp = fs::path(final.string() + ".tmp");
    WriteKind(temp, g.title, g.kind, *g.entries);
    renames.emplace_back(temp, final);
  }
  for (const char* ext : {"mgi", "mni", "mii"}) {
    const fs::path from = handwritten / (std::string("Segdata.") + ext);
    const fs::path final = outDir / from.filename();
    const fs::path temp = fs::path(final.string() + ".tmp");
    std::error_code error;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error);
    if (error) throw Failure{"cannot copy " + from.string() + ": " + error.message()};
    renames.emplace_back(temp, final);
  }
  for (const auto& [temp, final] : renames) fs::rename(temp, final);
  files.committed = true;
  std::cout << "segdata_gen: " << stems.nouns.size() << " noun, " << stems.verbs.size()
            << " verb and " << stems.others.size() << " other stems\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: segdata_gen WORDLIST HANDWRITTEN_DIR OUT_DIR\n";
    return 2;
  }
  try {
    Run(argv[1], argv[2], argv[3]);
  } catch (const Failure& f) {
    std::cerr << "segdata_gen: error: " << f.message << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "segdata_gen: error: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
