// The search runs in steps over all entries, each step reading every entry's texts once
// (they wait in the writer's scratch file, not in memory): first outward from the entries
// that changed to those that read them, then from all those to what they read. What one
// step looks for is held as sorted 64-bit hashes of its texts; two texts that share a hash
// only widen the search.

#include "shell/import/recheckscope.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace recheckscope {
namespace {

constexpr std::size_t kLongestCut = 3;    // letters an ending may add to a stem
constexpr std::size_t kShortestStem = 2;  // letters a word keeps without its ending
// Entries of the frontier whose texts one set holds at a time (the set's size is bounded).
constexpr std::size_t kSlice = 1 << 14;

// A byte as compared: lower case, its accent off; empty for a byte that parts words.
std::string_view FoldedByte(unsigned char c) {
  static constexpr std::string_view kAscii =
      "0123456789abcdefghijklmnopqrstuvwxyz";  // digits, then letters
  if (c >= '0' && c <= '9') return kAscii.substr(c - '0', 1);
  if (c >= 'a' && c <= 'z') return kAscii.substr(10 + c - 'a', 1);
  if (c >= 'A' && c <= 'Z') return kAscii.substr(10 + c - 'A', 1);
  if (c < 0x80) return {};
  // Windows-1252 letters from 0xC0 on, upper and lower case alike (0xD7 and 0xF7 are signs).
  static constexpr const char* kLatin[32] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss"};
  if (c >= 0xC0) {
    if (c == 0xFF) return "y";
    if (c == 0xDF) return "ss";
    return kLatin[(c - 0xC0) % 32];
  }
  switch (c) {
    case 0x8A:
    case 0x9A:
      return "s";
    case 0x8C:
    case 0x9C:
      return "oe";
    case 0x8E:
    case 0x9E:
      return "z";
    case 0x9F:
      return "y";
    case 0x83:
      return "f";
    case 0xAA:
      return "a";
    case 0xBA:
      return "o";
    case 0xB5:
      return "u";
    default:
      return {};
  }
}

std::uint64_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

class HashSet {
 public:
  void Add(std::uint64_t hash) { m_hashes.push_back(hash); }
  // Every key: one of the entries read anything.
  void AddAll() { m_all = true; }
  void Seal() {
    std::sort(m_hashes.begin(), m_hashes.end());
    m_hashes.erase(std::unique(m_hashes.begin(), m_hashes.end()), m_hashes.end());
  }
  bool Holds(std::uint64_t hash) const {
    return m_all || std::binary_search(m_hashes.begin(), m_hashes.end(), hash);
  }

 private:
  std::vector<std::uint64_t> m_hashes;
  bool m_all = false;
};

// Each piece of a folded text another entry's key may be: one that ends where a word ends
// (a tail, a compound's head, the words after a particle or a reflexive), and a word with
// up to kLongestCut letters cut off its end (an ending). Stops when visit answers true.
template <class Visit>
bool AnyPiece(std::string_view text, const Visit& visit) {
  std::size_t begin = 0;  // of the word `to` is in
  for (std::size_t to = 1; to <= text.size(); ++to) {
    if (text[to - 1] == ' ') {
      begin = to;
      continue;
    }
    const bool ends = to == text.size() || text[to] == ' ';
    if (ends) {
      for (std::size_t from = 0; from < to; ++from)
        if (text[from] != ' ' && visit(text.substr(from, to - from))) return true;
      continue;
    }
    // An ending is letters: a number after a word is no ending of it.
    const std::size_t end = std::min(text.find(' ', to), text.size());
    const std::string_view ending = text.substr(to, end - to);
    if (ending.size() <= kLongestCut && to - begin >= kShortestStem &&
        std::none_of(ending.begin(), ending.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        visit(text.substr(begin, to - begin)))
      return true;
  }
  return false;
}

// The keys (as hashes): those the entry wrote where recorded, else the headword and the
// sources as they stand.
template <class Visit>
bool AnyKey(const EntryTexts& texts, const Visit& visit) {
  if (texts.recorded) return std::any_of(texts.writes.begin(), texts.writes.end(), visit);
  if (const std::string key = Folded(texts.headword); !key.empty() && visit(HashOf(key)))
    return true;
  for (const std::string& source : texts.sources)
    if (const std::string key = Folded(source); !key.empty() && visit(HashOf(key))) return true;
  return false;
}

// What the entry reads (as hashes): what it read where recorded, else the pieces of its texts.
template <class Visit>
bool AnyRead(const EntryTexts& texts, const Visit& visit) {
  if (texts.recorded) return std::any_of(texts.reads.begin(), texts.reads.end(), visit);
  const auto piece = [&visit](std::string_view text) { return visit(HashOf(text)); };
  if (AnyPiece(Folded(texts.headword), piece)) return true;
  for (const auto* list : {&texts.sources, &texts.targets})
    for (const std::string& text : *list)
      if (AnyPiece(Folded(text), piece)) return true;
  return false;
}

bool ReadsAnything(const EntryTexts& texts) { return texts.recorded && texts.readsAnything; }

// Subject-area names by their folded form, each as written.
class AreaNames {
 public:
  void Add(const EntryTexts& texts) {
    for (const std::string& name : texts.areas) m_names[Folded(name)].push_back(name);
  }
  // Whether one of the entry's names is one of these in another case.
  bool Meets(const EntryTexts& texts) const {
    for (const std::string& name : texts.areas) {
      const auto found = m_names.find(Folded(name));
      if (found != m_names.end() && std::any_of(found->second.begin(), found->second.end(),
                                                [&](const std::string& n) { return n != name; }))
        return true;
    }
    return false;
  }

 private:
  std::map<std::string, std::vector<std::string>> m_names;
};

}  // namespace

std::string Folded(std::string_view text) {
  std::string out;
  bool parted = false;
  for (const char c : text) {
    const std::string_view letters = FoldedByte(static_cast<unsigned char>(c));
    if (letters.empty()) {
      parted = !out.empty();
      continue;
    }
    if (parted) out += ' ';
    parted = false;
    out += letters;
  }
  return out;
}

namespace {

enum class Spread { kDone, kFailed, kTooMany };

// Grows `in` from `frontier` until nothing more is taken: a slice of the frontier at a time
// gives its texts to a set (give), and each entry with lines not yet in `in` whose texts meet
// the set (meets), or whose area names meet the slice's, is taken and joins the next
// frontier. `taken` counts the entries with lines in `in`; more than `most` stops.
template <class Give, class Meets>
Spread SpreadFrom(std::vector<std::size_t> frontier, std::vector<char>& in, std::size_t& taken,
                  std::size_t most, const std::vector<char>& withLines, const TextsOf& texts,
                  const Give& give, const Meets& meets) {
  EntryTexts own;
  while (!frontier.empty()) {
    std::vector<std::size_t> next;
    for (std::size_t first = 0; first < frontier.size(); first += kSlice) {
      HashSet set;
      AreaNames areas;
      for (std::size_t i = first; i < std::min(frontier.size(), first + kSlice); ++i) {
        if (!texts(frontier[i], own)) return Spread::kFailed;
        give(own, set);
        areas.Add(own);
      }
      set.Seal();
      for (std::size_t entry = 0; entry < in.size(); ++entry) {
        if (in[entry] != 0 || withLines[entry] == 0) continue;
        if (!texts(entry, own)) return Spread::kFailed;
        if (!areas.Meets(own) && !meets(own, set)) continue;
        in[entry] = 1;
        next.push_back(entry);
        if (++taken > most) return Spread::kTooMany;
      }
    }
    frontier = std::move(next);
  }
  return Spread::kDone;
}

}  // namespace

std::vector<std::size_t> EntriesToCheck(const std::vector<char>& changed,
                                        const std::vector<char>& withLines, const TextsOf& texts,
                                        bool* failed) {
  const std::size_t count = std::min(changed.size(), withLines.size());
  std::vector<std::size_t> all;
  for (std::size_t entry = 0; entry < count; ++entry)
    if (withLines[entry] != 0) all.push_back(entry);
  const std::size_t most = all.size() / 2;
  *failed = false;

  // Outward: the entries that read one that changed, or one of those.
  std::vector<char> affected(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(count));
  std::vector<std::size_t> frontier;
  std::size_t taken = 0;
  for (std::size_t entry = 0; entry < count; ++entry) {
    if (changed[entry] == 0) continue;
    frontier.push_back(entry);
    if (withLines[entry] != 0) ++taken;
  }
  const auto addKeys = [](const EntryTexts& t, HashSet& set) {
    AnyKey(t, [&set](std::uint64_t key) {
      set.Add(key);
      return false;
    });
  };
  const auto readsOne = [](const EntryTexts& t, const HashSet& set) {
    return ReadsAnything(t) || AnyRead(t, [&set](std::uint64_t piece) { return set.Holds(piece); });
  };
  Spread spread =
      SpreadFrom(std::move(frontier), affected, taken, most, withLines, texts, addKeys, readsOne);

  // Then what those read, so that the scratch import holds it as the whole list would.
  std::vector<char> scope(count, 0);
  if (spread == Spread::kDone) {
    frontier.clear();
    for (std::size_t entry = 0; entry < count; ++entry) {
      scope[entry] = affected[entry] != 0 && withLines[entry] != 0 ? 1 : 0;
      if (scope[entry] != 0) frontier.push_back(entry);
    }
    const auto addPieces = [](const EntryTexts& t, HashSet& set) {
      if (ReadsAnything(t)) set.AddAll();
      AnyRead(t, [&set](std::uint64_t piece) {
        set.Add(piece);
        return false;
      });
    };
    const auto isRead = [](const EntryTexts& t, const HashSet& set) {
      return AnyKey(t, [&set](std::uint64_t key) { return set.Holds(key); });
    };
    spread =
        SpreadFrom(std::move(frontier), scope, taken, most, withLines, texts, addPieces, isRead);
  }
  if (spread == Spread::kFailed) {
    *failed = true;
    return {};
  }
  // Most of the list: checked whole, which costs no more than the search would save.
  if (spread == Spread::kTooMany) return all;
  std::vector<std::size_t> out;
  for (std::size_t entry = 0; entry < count; ++entry)
    if (scope[entry] != 0) out.push_back(entry);
  return out;
}

}  // namespace recheckscope
