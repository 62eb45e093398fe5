// The entry check's fast road: one pass over the text that accepts only what it can see
// to be well-formed in full and leaves everything else to libxml2. Only a "yes" is final,
// so a text outside the common form costs time, never a wrong answer.

#include <array>
#include <string_view>

#include "platform/hostlibs/memolex/entrycheck.h"
#include "platform/markup/xmlnames.h"

namespace memolex::detail {
namespace {

constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxText = markup::kMaxPlainText;
constexpr std::size_t kMaxAttributes = 8;

using markup::IsNameChar;
using markup::IsNameStart;
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every byte of Windows-1252 is a character XML allows, but the controls below the blank.
bool IsPlainCharacter(char c) { return static_cast<unsigned char>(c) >= 0x20 || IsBlank(c); }

// Text bytes that need no second look: not markup, not a control character. A table,
// since every byte of every entry passes it.
constexpr std::array<bool, 256> kOrdinary = [] {
  std::array<bool, 256> ordinary{};
  for (int byte = 0x20; byte < 256; ++byte) {
    ordinary[static_cast<std::size_t>(byte)] = byte != '<' && byte != '&' && byte != '>';
  }
  return ordinary;
}();

class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : text_(text) {}

  bool IsOneEntry() {
    if (text_.size() > kMaxText) return false;
    SkipBlanks();
    if (!Element(true)) return false;
    SkipBlanks();
    return at_ == text_.size();
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  bool Next(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  std::string_view Name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_])) return {};
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // One of the five named entities, its '&' at the reading place.
  bool Entity() {
    const auto entity = markup::NamedEntity(text_.substr(at_));
    if (!entity) return false;
    at_ += entity->second;
    return true;
  }

  // An element and its content; the root must be named "entry".
  bool Element(bool root) {
    if (!Next('<')) return false;
    const std::string_view name = Name();
    if (name.empty() || (root && name != "entry") || depth_ >= kMaxDepth) return false;
    if (!Attributes()) return false;
    if (Next('/')) return Next('>');
    if (!Next('>')) return false;
    ++depth_;
    if (!Content()) return false;
    // Content stops at "</": the end tag must name this element.
    // Its name then '>': compared at once, since a name byte cannot be '>'.
    at_ += 2;
    if (text_.compare(at_, name.size(), name) != 0) return false;
    at_ += name.size();
    if (!Next('>')) return false;
    --depth_;
    return true;
  }

  // " name=\"value\"" pieces up to the end of the tag, each name once.
  bool Attributes() {
    if (at_ >= text_.size() || text_[at_] != ' ') return true;  // the common tag
    std::array<std::string_view, kMaxAttributes> names;
    std::size_t count = 0;
    while (Next(' ')) {
      const std::string_view name = Name();
      // "xmlns" declares a namespace: libxml2 judges those.
      if (name.empty() || name.starts_with("xmlns") || count == names.size()) return false;
      for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == name) return false;
      }
      names[count++] = name;
      if (!Next('=') || !Next('"')) return false;
      while (at_ < text_.size() && text_[at_] != '"') {
        const char c = text_[at_];
        if (c == '<' || !IsPlainCharacter(c)) return false;
        if (c == '&') {
          if (!Entity()) return false;
        } else {
          ++at_;
        }
      }
      if (!Next('"')) return false;
    }
    return true;
  }

  // Text and elements up to an end tag ("</" at the reading place).
  bool Content() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '<') {
        if (text_.substr(at_).starts_with("</")) return true;
        if (!Element(false)) return false;
      } else if (c == '&') {
        if (!Entity()) return false;
      } else if (c == '>' && at_ >= 2 && text_.substr(at_ - 2, 2) == "]]") {
        return false;
      } else {
        if (!IsPlainCharacter(c)) return false;
        ++at_;
        // The common run of letters at once.
        while (at_ < text_.size() && kOrdinary[static_cast<unsigned char>(text_[at_])]) ++at_;
      }
    }
    return false;
  }

  const std::string_view text_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;  // elements open
};

}  // namespace

bool IsPlainlyOneEntryElement(std::string_view text) { return PlainReader(text).IsOneEntry(); }

}  // namespace memolex::detail
