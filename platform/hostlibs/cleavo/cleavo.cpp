#include "platform/hostlibs/cleavo/cleavo.h"

// The entries of all kinds sit in one letter tree, so the parts that start at a position are
// found in one walk. A word is split by dynamic programming over (position, state): first,
// from the end backwards, the fewest parts and the number of ways that finish the word from
// each position and state; then the solutions are spelled out with a growing part budget
// (fewest parts first), following only steps that can still finish within the budget. No
// search goes into a dead end, so the work follows the solutions handed out, not the
// ambiguity of the word.

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/charcase.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace {

constexpr std::size_t kMaxWord = 199;
constexpr std::size_t kMaxSolution = 255;  // the callers' nodes hold 256 bytes
constexpr std::size_t kMaxSolutions = 32;
constexpr long kMaxSteps = 200000;  // a guard only: the search below never needs it

enum KindIndex { kNoun, kAdjective, kVerb, kLink, kPrefix, kSuffix, kEnding, kKinds };

// The mark written before a part of each kind that ends at a tree node; 0 where none does.
using Marks = std::array<char, kKinds>;

class LetterTree {
 public:
  LetterTree() : nodes_(1) {}

  void Add(const std::string& lower, int kind, char mark) {
    std::uint32_t at = 0;
    for (const char c : lower) at = FindOrMake(at, static_cast<unsigned char>(c));
    if (nodes_[at].marks < 0) {
      nodes_[at].marks = static_cast<std::int32_t>(marks_.size());
      marks_.push_back(Marks{});
    }
    char& slot = marks_[nodes_[at].marks][kind];
    if (!slot) slot = mark;  // the first line that names an entry gives its mark
  }

  // Lays the complete tree out for look-ups (no Add after it): the children of a node
  // become one run of neighbouring nodes in letter order, so that a walk reads a few cache
  // lines instead of chasing sibling links through the whole tree.
  void Freeze() {
    std::vector<LaidNode> laid;
    laid.reserve(nodes_.size());
    laid.emplace_back();
    laid[0].marks = nodes_[0].marks;
    std::vector<std::uint32_t> order;  // old index of each laid node
    order.reserve(nodes_.size());
    order.push_back(0);
    std::vector<std::uint32_t> children;
    for (std::size_t q = 0; q < order.size(); ++q) {
      children.clear();
      for (std::uint32_t c = nodes_[order[q]].child; c; c = nodes_[c].sibling)
        children.push_back(c);
      std::sort(children.begin(), children.end(), [this](std::uint32_t a, std::uint32_t b) {
        return nodes_[a].letter < nodes_[b].letter;
      });
      laid[q].first = static_cast<std::uint32_t>(laid.size());
      laid[q].count = static_cast<std::uint16_t>(children.size());
      for (const std::uint32_t c : children) {
        LaidNode node;
        node.letter = nodes_[c].letter;
        node.marks = nodes_[c].marks;
        laid.push_back(node);
        order.push_back(c);
      }
    }
    laid_ = std::move(laid);
    nodes_ = std::vector<Node>(1);  // gives the building tree's memory back
  }

  // Calls f(length, marks) for every entry that starts at text[pos], shortest first.
  template <typename F>
  void EachAt(const std::string& text, std::size_t pos, F&& f) const {
    std::uint32_t at = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
      at = laid_.empty() ? Find(at, static_cast<unsigned char>(text[i]))
                         : FindLaid(at, static_cast<unsigned char>(text[i]));
      if (!at) return;
      const std::int32_t marks = laid_.empty() ? nodes_[at].marks : laid_[at].marks;
      if (marks >= 0) f(i + 1 - pos, marks_[marks]);
    }
  }

 private:
  struct Node {
    std::uint32_t child = 0;    // first child, 0 for none (the root is nobody's child)
    std::uint32_t sibling = 0;  // next child of the same parent
    unsigned char letter = 0;
    std::int32_t marks = -1;  // index into marks_
  };

  std::uint32_t FindOrMake(std::uint32_t at, unsigned char letter) {
    if (const std::uint32_t found = Find(at, letter)) return found;
    Node node;
    node.letter = letter;
    node.sibling = nodes_[at].child;
    nodes_.push_back(node);
    nodes_[at].child = static_cast<std::uint32_t>(nodes_.size() - 1);
    return nodes_[at].child;
  }
  std::uint32_t Find(std::uint32_t at, unsigned char letter) const {
    for (std::uint32_t c = nodes_[at].child; c; c = nodes_[c].sibling)
      if (nodes_[c].letter == letter) return c;
    return 0;
  }

  // A node of the frozen tree: its children are laid[first, first + count), by letter.
  struct LaidNode {
    std::uint32_t first = 0;
    std::uint16_t count = 0;  // at most one child per letter
    unsigned char letter = 0;
    std::int32_t marks = -1;
  };
  std::uint32_t FindLaid(std::uint32_t at, unsigned char letter) const {
    const LaidNode& node = laid_[at];
    for (std::uint32_t c = node.first, end = node.first + node.count; c < end; ++c) {
      if (laid_[c].letter == letter) return c;
      if (laid_[c].letter > letter) return 0;
    }
    return 0;
  }

  std::vector<Node> nodes_;
  std::vector<LaidNode> laid_;  // the tree after Freeze; empty before
  std::vector<Marks> marks_;
};

std::optional<LetterTree> g_dictionary;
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
int LoadFile(const char* path, LetterTree& dict) {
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
    for (std::string entry; words >> entry;) {
      char mark = kind == kLink ? '(' : '=';
      if (kind == kPrefix || kind == kSuffix || kind == kEnding) {
        if (entry.size() < 2) return 3;
        mark = entry[0];
        entry.erase(0, 1);
      }
      dict.Add(Lower(entry), kind, mark);
    }
  }
  return in.bad() ? 2 : 0;
}

// Where the split stands after a part. Up to three prefixes open a word; a stem that is a
// verb stem as well as another stem keeps both ways open.
enum State : int {
  kStart,
  kPrefix1,
  kPrefix2,
  kPrefix3,
  kStem,
  kVerbStem,
  kStemOrVerb,
  kLinked,
  kSuffixed,
  kVerbSuffixed,  // after -ier-: stud_ier%en
  kEnded,
  kStates
};

bool Accepts(int s) {
  return s != kStart && s != kPrefix1 && s != kPrefix2 && s != kPrefix3 && s != kLinked;
}
bool IsNounLike(int s) { return s == kStem || s == kStemOrVerb; }
bool IsVerbLike(int s) { return s == kVerbStem || s == kStemOrVerb; }

// One step of a split: the part's letters and the marks around them, and the state after it.
struct Step {
  std::size_t length;
  char open;
  char close;  // 0, or ')' after a linking element
  int next;
};

class Splitter {
 public:
  Splitter(const LetterTree& dict, const std::string& word)
      : word_(word), lower_(Lower(word)), n_(word.size()), parts_(word.size() + 1) {
    for (std::size_t pos = 0; pos < n_; ++pos) {
      dict.EachAt(lower_, pos, [&](std::size_t len, const Marks& m) {
        parts_[pos].push_back(Part{len, m});
      });
      std::reverse(parts_[pos].begin(), parts_[pos].end());  // longest first
    }
  }

  std::vector<std::string> Solutions() {
    Measure();
    std::vector<std::string> found;
    const Cell& start = table_[0][kStart];
    if (start.fewest == kNone) return found;
    const std::size_t wanted = static_cast<std::size_t>(std::min<long>(start.ways, kMaxSolutions));
    std::string text;
    // Each round spells the solutions of the next cost that any split has.
    for (int budget = start.fewest; budget != kNone && found.size() < wanted;) {
      next_ = kNone;
      Spell(0, kStart, 0, budget, text, found);
      budget = next_;
    }
    return found;
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::max();
  static constexpr long kManyWays = 1L << 40;

  struct Part {
    std::size_t length;
    Marks marks;
  };
  // The cost of a split orders the solutions: fewest parts first, and among as many parts
  // the one with fewer stems (Kind(er)zimmer before Kind=erz=immer).
  static constexpr int kPartCost = 256;
  static int Cost(const Step& step) { return kPartCost + (step.open == '=' ? 1 : 0); }

  struct Cell {
    int fewest = kNone;  // least cost of finishing the word
    int most = -1;       // greatest cost
    long ways = 0;       // splits that finish the word (saturating)
  };

  // Calls f(step) for every step out of state s at pos, in the order solutions come out:
  // prefixes, stems, linking elements, suffixes, endings; longest first within each.
  template <typename F>
  void EachStep(std::size_t pos, int s, F&& f) const {
    if (s == kEnded) return;
    const std::vector<Part>& parts = parts_[pos];
    if (s == kStart || s == kPrefix1 || s == kPrefix2)
      for (const Part& p : parts)
        if (p.marks[kPrefix]) f(Step{p.length, p.marks[kPrefix], 0, s + 1});
    if (s != kVerbSuffixed)
      for (const Part& p : parts) {
        if (p.length < 2) continue;
        const bool noun = p.marks[kNoun] || p.marks[kAdjective];
        const bool verb = p.marks[kVerb];
        if (noun || verb)
          f(Step{p.length, '=', 0, noun && verb ? kStemOrVerb : noun ? kStem : kVerbStem});
      }
    if (IsNounLike(s) || s == kSuffixed)
      for (const Part& p : parts)  // a linking element always joins two stems
        if (p.marks[kLink] && pos + p.length < n_) f(Step{p.length, '(', ')', kLinked});
    if (s == kStem || IsVerbLike(s) || s == kSuffixed || s == kVerbSuffixed)
      for (const Part& p : parts)
        if (p.marks[kSuffix]) {
          const bool verbal = lower_.compare(pos, p.length, "ier") == 0;
          f(Step{p.length, p.marks[kSuffix], 0, verbal ? kVerbSuffixed : kSuffixed});
        }
    if (IsVerbLike(s) || s == kVerbSuffixed)
      for (const Part& p : parts)
        if (p.marks[kEnding] && pos + p.length == n_)
          f(Step{p.length, p.marks[kEnding], 0, kEnded});
  }

  void Measure() {
    table_.assign(n_ + 1, {});
    for (int s = 0; s < kStates; ++s)
      if (Accepts(s)) table_[n_][s] = Cell{0, 0, 1};
    for (std::size_t pos = n_; pos-- > 0;)
      for (int s = 0; s < kStates; ++s) {
        Cell& cell = table_[pos][s];
        EachStep(pos, s, [&](const Step& step) {
          const Cell& after = table_[pos + step.length][step.next];
          if (after.fewest == kNone) return;
          cell.fewest = std::min(cell.fewest, after.fewest + Cost(step));
          cell.most = std::max(cell.most, after.most + Cost(step));
          cell.ways = std::min(kManyWays, cell.ways + after.ways);
        });
      }
  }

  // Appends the solutions of exactly the budget's cost that go through (pos, s); next_
  // becomes the least cost above the budget that a split can have.
  void Spell(std::size_t pos, int s, int used, int budget, std::string& text,
             std::vector<std::string>& found) {
    if (++steps_ > kMaxSteps || found.size() >= kMaxSolutions) return;
    if (pos == n_) {
      if (used == budget && Accepts(s) &&
          std::find(found.begin(), found.end(), text) == found.end())
        found.push_back(text);
      return;
    }
    EachStep(pos, s, [&](const Step& step) {
      const Cell& after = table_[pos + step.length][step.next];
      if (after.fewest == kNone) return;
      const int least = used + Cost(step) + after.fewest;
      if (least > budget) {
        next_ = std::min(next_, least);
        return;
      }
      if (used + Cost(step) + after.most < budget) return;
      const std::size_t mark = text.size();
      text += step.open;
      text.append(word_, pos, step.length);
      if (step.close) text += step.close;
      // Each part left needs at least a mark of its own beside its letters.
      const std::size_t partsLeft = static_cast<std::size_t>(after.fewest / kPartCost);
      if (text.size() + (n_ - pos - step.length) + partsLeft <= kMaxSolution)
        Spell(pos + step.length, step.next, used + Cost(step), budget, text, found);
      text.resize(mark);
    });
  }

  const std::string& word_;
  const std::string lower_;
  const std::size_t n_;
  std::vector<std::vector<Part>> parts_;  // the entries that start at each position
  std::vector<std::array<Cell, kStates>> table_;
  long steps_ = 0;
  int next_ = kNone;
};

}  // namespace

extern "C" {

int MorphInit(const char* mai, const char* mbi, const char* mdi, const char* mgi, const char* mni,
              const char* mii) {
  LetterTree dict;
  for (const char* path : {mai, mbi, mdi, mgi, mni, mii})
    if (const int error = LoadFile(path, dict)) return error;
  dict.Freeze();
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
  g_solutions = Splitter(*g_dictionary, text).Solutions();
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
