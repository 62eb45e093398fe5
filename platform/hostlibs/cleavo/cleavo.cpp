#include "platform/hostlibs/cleavo/cleavo.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/charcase.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace {

constexpr std::size_t kMaxWord = 199;
constexpr std::size_t kMaxSolutions = 32;
constexpr long kMaxSteps = 200000;  // bounds the search on long, ambiguous words
constexpr int kMaxPrefixes = 3;

// The entries of one kind, keyed by their lower-case letters; the value is the mark written
// before the part.
struct Kind {
  std::unordered_map<std::string, char> entries;
  std::size_t longest = 0;
};

enum KindIndex { kNoun, kAdjective, kVerb, kLink, kPrefix, kSuffix, kEnding, kKinds };

struct Dictionary {
  std::array<Kind, kKinds> kinds;
};

std::optional<Dictionary> g_dictionary;
std::vector<std::string> g_solutions;
std::size_t g_next = 0;
std::string g_current;  // the text MorphNextSolution handed out last

int KindOf(const std::string& letter) {
  static const std::string kLetters = "NAVLPSE";
  if (letter.size() != 1) return -1;
  const std::size_t at = kLetters.find(letter[0]);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

bool IsValidUtf8(const std::string& s) { return win::Cp1252ToUtf8(win::Utf8ToCp1252(s)) == s; }

// 0, or the MorphInit error code.
int LoadFile(const char* path, Dictionary& dict) {
  if (!path) return 1;
  const std::string native = win::NativeFileName(win::Cp1252ToUtf16(path));
  std::ifstream in(native, std::ios::binary);
  if (native.empty() || !in) return 2;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (IsValidUtf8(line)) line = win::Utf8ToCp1252(line);
    std::istringstream words(line);
    std::string letter;
    if (!(words >> letter)) continue;
    const int kind = KindOf(letter);
    if (kind < 0) return 3;
    Kind& k = dict.kinds[kind];
    for (std::string entry; words >> entry;) {
      char mark = kind == kLink ? '(' : '=';
      if (kind == kPrefix || kind == kSuffix || kind == kEnding) {
        if (entry.size() < 2) return 3;
        mark = entry[0];
        entry.erase(0, 1);
      }
      entry = Lower(entry);
      k.longest = std::max(k.longest, entry.size());
      k.entries.emplace(entry, mark);
    }
  }
  return 0;
}

enum class State { Start, Prefix, Stem, VerbStem, Link, Suffix, VerbSuffix, End };

struct Search {
  const Dictionary& dict;
  const std::string& word;                         // as given
  const std::string lower;                         // matched against the entries
  std::vector<std::pair<int, std::string>> found;  // part count, solution
  long steps = 0;

  // Calls next(length, mark) for every entry of the kind that starts at pos.
  template <typename F>
  void Each(int kind, std::size_t pos, F&& next) {
    const Kind& k = dict.kinds[kind];
    const std::size_t most = std::min(k.longest, lower.size() - pos);
    for (std::size_t len = most; len >= 1; --len) {
      const auto it = k.entries.find(lower.substr(pos, len));
      if (it != k.entries.end()) next(len, it->second);
    }
  }

  void Walk(std::size_t pos, State state, int prefixes, int parts, const std::string& text) {
    if (++steps > kMaxSteps || found.size() >= kMaxSolutions) return;
    if (pos == lower.size()) {
      if (state == State::Stem || state == State::VerbStem || state == State::Suffix ||
          state == State::VerbSuffix || state == State::End)
        found.emplace_back(parts, text);
      return;
    }
    if (state == State::End) return;
    auto part = [&](std::size_t len, char mark) {
      std::string out = text;
      out += mark;
      out += word.substr(pos, len);
      return out;
    };
    if ((state == State::Start || state == State::Prefix) && prefixes < kMaxPrefixes)
      Each(kPrefix, pos, [&](std::size_t len, char mark) {
        Walk(pos + len, State::Prefix, prefixes + 1, parts + 1, part(len, mark));
      });
    if (state != State::VerbSuffix) {
      for (const int kind : {kNoun, kAdjective, kVerb})
        Each(kind, pos, [&](std::size_t len, char mark) {
          if (len < 2) return;
          Walk(pos + len, kind == kVerb ? State::VerbStem : State::Stem, prefixes, parts + 1,
               part(len, mark));
        });
    }
    if (state == State::Stem || state == State::Suffix)
      Each(kLink, pos, [&](std::size_t len, char) {
        // A linking element always joins two stems.
        if (pos + len < lower.size())
          Walk(pos + len, State::Link, prefixes, parts + 1,
               text + "(" + word.substr(pos, len) + ")");
      });
    if (state == State::Stem || state == State::VerbStem || state == State::Suffix ||
        state == State::VerbSuffix)
      Each(kSuffix, pos, [&](std::size_t len, char mark) {
        // Verbs are made of learned stems with -ier-: stud_ier%en.
        const bool verbal = lower.compare(pos, len, "ier") == 0;
        Walk(pos + len, verbal ? State::VerbSuffix : State::Suffix, prefixes, parts + 1,
             part(len, mark));
      });
    if (state == State::VerbStem || state == State::VerbSuffix)
      Each(kEnding, pos, [&](std::size_t len, char mark) {
        if (pos + len == lower.size())
          Walk(pos + len, State::End, prefixes, parts + 1, part(len, mark));
      });
  }
};

}  // namespace

extern "C" {

int MorphInit(const char* mai, const char* mbi, const char* mdi, const char* mgi, const char* mni,
              const char* mii) {
  Dictionary dict;
  for (const char* path : {mai, mbi, mdi, mgi, mni, mii})
    if (const int error = LoadFile(path, dict)) return error;
  g_dictionary = std::move(dict);
  g_solutions.clear();
  g_next = 0;
  return 0;
}

int MorphSegment(const char* word) {
  g_solutions.clear();
  g_next = 0;
  if (!g_dictionary) return -1;
  if (!word) return 0;
  const std::string text(word);
  if (text.empty() || text.size() > kMaxWord) return 0;
  Search search{*g_dictionary, text, Lower(text), {}, 0};
  search.Walk(0, State::Start, 0, 0, std::string());
  std::stable_sort(search.found.begin(), search.found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [parts, solution] : search.found)
    if (std::find(g_solutions.begin(), g_solutions.end(), solution) == g_solutions.end())
      g_solutions.push_back(std::move(solution));
  return static_cast<int>(g_solutions.size());
}

int MorphMoreSolutions() { return g_next < g_solutions.size() ? 1 : 0; }

const char* MorphNextSolution() {
  if (g_next >= g_solutions.size()) return nullptr;
  g_current = g_solutions[g_next++];
  return g_current.c_str();
}

void MorphExit() {
  g_dictionary.reset();
  g_solutions.clear();
  g_next = 0;
}
}
