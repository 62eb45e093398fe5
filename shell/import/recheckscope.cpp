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

constexpr std::size_t kLongestCut = 3;  // letters an ending may add to a stem
constexpr std::size_t kShortestStem = 2;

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
  void Add(std::string_view text) { m_hashes.push_back(HashOf(text)); }
  void Seal() {
    std::sort(m_hashes.begin(), m_hashes.end());
    m_hashes.erase(std::unique(m_hashes.begin(), m_hashes.end()), m_hashes.end());
  }
  bool Holds(std::string_view text) const {
    return std::binary_search(m_hashes.begin(), m_hashes.end(), HashOf(text));
  }

 private:
  std::vector<std::uint64_t> m_hashes;
};

// Each piece of a folded text that begins where a word begins or ends where one ends, and
// whether it is a whole word (or words); stops when visit answers true.
template <class Visit>
bool AnyPiece(std::string_view text, const Visit& visit) {
  for (std::size_t from = 0; from < text.size(); ++from) {
    if (text[from] == ' ') continue;
    const bool begins = from == 0 || text[from - 1] == ' ';
    for (std::size_t to = from + 1; to <= text.size(); ++to) {
      if (text[to - 1] == ' ') continue;
      const bool ends = to == text.size() || text[to] == ' ';
      if ((begins || ends) && visit(text.substr(from, to - from), begins && ends)) return true;
    }
  }
  return false;
}

// A folded key as it stands, then with up to kLongestCut letters cut off its end (a stem
// that a word of another entry may be, of two letters at least): cut is how many.
template <class Visit>
bool AnyKeyForm(std::string_view key, const Visit& visit) {
  if (!key.empty() && visit(key, 0)) return true;
  for (std::size_t cut = 1; cut <= kLongestCut && cut + kShortestStem <= key.size(); ++cut) {
    const std::string_view form = key.substr(0, key.size() - cut);
    if (form.back() != ' ' && visit(form, cut)) return true;
  }
  return false;
}

template <class Visit>
bool AnyKey(const EntryTexts& texts, const Visit& visit) {
  if (AnyKeyForm(Folded(texts.headword), visit)) return true;
  for (const std::string& source : texts.sources)
    if (AnyKeyForm(Folded(source), visit)) return true;
  return false;
}

template <class Visit>
bool AnyRead(const EntryTexts& texts, const Visit& visit) {
  if (AnyPiece(Folded(texts.headword), visit)) return true;
  for (const auto* list : {&texts.sources, &texts.targets})
    for (const std::string& text : *list)
      if (AnyPiece(Folded(text), visit)) return true;
  return false;
}

// Keys (or pieces) in two sets: as they stand, and the stems a whole word may be.
struct Texts {
  HashSet all;
  HashSet stems;
  void Seal() {
    all.Seal();
    stems.Seal();
  }
};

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

std::vector<std::size_t> EntriesToCheck(const std::vector<char>& changed,
                                        const std::vector<char>& withLines, const TextsOf& texts,
                                        bool* failed) {
  const std::size_t count = std::min(changed.size(), withLines.size());
  EntryTexts own;
  std::vector<std::size_t> frontier;
  // One step: each entry with lines outside `in` that `taken` judges by its texts is marked
  // in `in` and becomes the next frontier.
  const auto step = [&](std::vector<char>& in, const auto& taken) {
    frontier.clear();
    for (std::size_t entry = 0; entry < count; ++entry) {
      if (in[entry] != 0 || withLines[entry] == 0) continue;
      if (!texts(entry, own)) return false;
      if (taken(own)) {
        in[entry] = 1;
        frontier.push_back(entry);
      }
    }
    return true;
  };
  // What the frontier's entries give, each in turn.
  const auto gather = [&](const auto& add) {
    for (const std::size_t entry : frontier) {
      if (!texts(entry, own)) return false;
      add(own);
    }
    return true;
  };
  *failed = true;

  // Outward: the entries that read one that changed, or one of those.
  std::vector<char> affected(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t entry = 0; entry < count; ++entry)
    if (changed[entry] != 0) frontier.push_back(entry);
  while (!frontier.empty()) {
    Texts keys;
    AreaNames areas;
    const bool gathered = gather([&](const EntryTexts& t) {
      AnyKey(t, [&keys](std::string_view key, std::size_t cut) {
        (cut == 0 ? keys.all : keys.stems).Add(key);
        return false;
      });
      areas.Add(t);
    });
    if (!gathered) return {};
    keys.Seal();
    const bool stepped = step(affected, [&](const EntryTexts& t) {
      return areas.Meets(t) || AnyRead(t, [&keys](std::string_view piece, bool whole) {
               return keys.all.Holds(piece) || (whole && keys.stems.Holds(piece));
             });
    });
    if (!stepped) return {};
  }

  // Then what those read, so that the scratch import holds it as the whole list would.
  std::vector<char> scope(count, 0);
  for (std::size_t entry = 0; entry < count; ++entry) {
    scope[entry] = affected[entry] != 0 && withLines[entry] != 0 ? 1 : 0;
    if (scope[entry] != 0) frontier.push_back(entry);
  }
  while (!frontier.empty()) {
    Texts pieces;
    AreaNames areas;
    const bool gathered = gather([&](const EntryTexts& t) {
      AnyRead(t, [&pieces](std::string_view piece, bool whole) {
        pieces.all.Add(piece);
        if (whole) pieces.stems.Add(piece);
        return false;
      });
      areas.Add(t);
    });
    if (!gathered) return {};
    pieces.Seal();
    const bool stepped = step(scope, [&](const EntryTexts& t) {
      return areas.Meets(t) || AnyKey(t, [&pieces](std::string_view key, std::size_t cut) {
               return (cut == 0 ? pieces.all : pieces.stems).Holds(key);
             });
    });
    if (!stepped) return {};
  }

  *failed = false;
  std::vector<std::size_t> out;
  for (std::size_t entry = 0; entry < count; ++entry)
    if (scope[entry] != 0) out.push_back(entry);
  return out;
}

}  // namespace recheckscope
