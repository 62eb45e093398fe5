// The frames put in while the entry text is read once and written as libxml2 writes its tree.
// The pass reads what the edit model writes: elements with at most one attribute in double
// quotes, text with the five named entities, ASCII names. Anything else (comments,
// character references, control characters but tab and line feed, other spellings of a
// tag, a `termdbname` behind a sense's first `trans`, ...) ends the pass without a result
// and libxml2 takes the text; so does every text that is not well-formed, which libxml2
// then refuses. The bytes stay Windows-1252 throughout: the codepage's round trip through
// UTF-8 gives every byte back.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/parlora/entrywriter/entryframes.h"
#include "platform/markup/xmlnames.h"

namespace entrywriter {
namespace detail {
namespace {

constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxText = markup::kMaxPlainText;

using markup::IsNameChar;
using markup::IsNameStart;

// Control characters change on the way through libxml2 or make the text ill-formed; the
// bytes Windows-1252 leaves undefined are written as references by the tree.
constexpr bool LeftToLibxml(char c, bool inAttribute) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) return true;
  return byte < 0x20 && (inAttribute || (c != '\t' && c != '\n'));
}

// Bytes written as they are read, in text and in attribute values: a table, since every
// byte of every entry passes it.
using ByteTable = std::array<bool, 256>;
constexpr ByteTable KeptBytes(bool inAttribute) {
  ByteTable kept{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    kept[static_cast<std::size_t>(byte)] = byte >= 0x20 ? c != '&' && c != '<' && c != '>' &&
                                                              (c != '"' || !inAttribute) &&
                                                              !LeftToLibxml(c, inAttribute)
                                                        : !LeftToLibxml(c, inAttribute);
  }
  return kept;
}
constexpr ByteTable kKeptInText = KeptBytes(false);
constexpr ByteTable kKeptInAttribute = KeptBytes(true);

void AppendEscaped(std::string& out, char c, bool inAttribute) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      if (inAttribute) {
        out += "&quot;";
      } else {
        out += c;
      }
      break;
    default:
      out += c;
  }
}

using markup::NamedEntity;

// The output is the input but where libxml2 writes something else: a resolved entity, a raw
// '>' escaped, an empty element's "></name>" written "/>", and the frames put in. Runs of
// input in between are copied as they stand, in one piece each.
class OnePass {
 public:
  OnePass(std::string_view in, const EntryFrames& frames) : in_(in), frames_(frames) {
    out_.reserve(in.size() + in.size() / 4);
    stack_.reserve(16);
  }

  std::optional<std::string> Run() {
    if (in_.size() > kMaxText) return std::nullopt;
    while (at_ < in_.size()) {
      if (closed_) return std::nullopt;  // anything behind the root
      const bool ok = in_[at_] != '<'                               ? Text()
                      : at_ + 1 < in_.size() && in_[at_ + 1] == '/' ? EndTag()
                                                                    : StartTag();
      if (!ok) return std::nullopt;
    }
    if (!closed_) return std::nullopt;
    CopyUpTo(in_.size());
    return std::move(out_);
  }

 private:
  // The input up to `end` goes over unchanged.
  void CopyUpTo(std::size_t end) {
    out_.append(in_, copied_, end - copied_);
    copied_ = end;
  }

  // The input from `from` up to `to` is written as `text`.
  void Replace(std::size_t from, std::size_t to, std::string_view text) {
    CopyUpTo(from);
    out_ += text;
    copied_ = to;
  }

  // Text up to the next tag.
  bool Text() {
    if (stack_.empty()) return false;
    const std::size_t end = std::min(in_.find('<', at_), in_.size());
    if (in_.substr(at_, end - at_).find("]]>") != std::string_view::npos) return false;
    if (!Value(end, false)) return false;
    open_ = false;
    return true;
  }

  // Text or an attribute value up to `end`: checked, and what libxml2 writes otherwise put
  // in its place.
  bool Value(std::size_t end, bool inAttribute) {
    const ByteTable& kept = inAttribute ? kKeptInAttribute : kKeptInText;
    while (at_ < end) {
      if (kept[static_cast<unsigned char>(in_[at_])]) {
        ++at_;
        continue;
      }
      const char c = in_[at_];
      if (c == '>') {
        Replace(at_, at_ + 1, "&gt;");
        ++at_;
      } else if (c == '&') {
        const auto entity = NamedEntity(in_.substr(at_, end - at_));
        if (!entity) return false;
        const auto [character, length] = *entity;
        // Of the entities only these two come out as their characters (the quote only in
        // text, where it needs no escape).
        if (character == '\'' || (character == '"' && !inAttribute))
          Replace(at_, at_ + length, std::string_view(&character, 1));
        at_ += length;
      } else {
        return false;  // a control character, or '<' in an attribute
      }
    }
    return true;
  }

  std::string_view Name() {
    const std::size_t start = at_;
    if (at_ >= in_.size() || !IsNameStart(in_[at_])) return {};
    while (at_ < in_.size() && IsNameChar(in_[at_])) ++at_;
    return in_.substr(start, at_ - start);
  }

  bool Expect(char c) {
    if (at_ >= in_.size() || in_[at_] != c) return false;
    ++at_;
    return true;
  }

  // "<name>" or "<name attribute=\"value\">".
  bool StartTag() {
    const std::size_t tag = at_++;
    const std::string_view name = Name();
    if (name.empty() || stack_.size() >= kMaxDepth) return false;
    if (!Opening(name, tag)) return false;
    if (at_ < in_.size() && in_[at_] == ' ') {
      ++at_;
      const std::string_view attribute = Name();
      // "xmlns" declares a namespace, which libxml2 writes its own way.
      if (attribute.empty() || attribute.starts_with("xmlns")) return false;
      if (!Expect('=') || !Expect('"')) return false;
      const std::size_t end = in_.find('"', at_);
      if (end == std::string_view::npos || !Value(end, true)) return false;
      at_ = end + 1;
    }
    openEnd_ = at_;
    if (!Expect('>')) return false;
    stack_.push_back(name);
    open_ = true;
    return true;
  }

  // "</name>", the name of the innermost open element.
  bool EndTag() {
    const std::size_t tag = at_;
    at_ += 2;
    // The innermost name then '>': compared at once, since a name byte cannot be '>'.
    if (stack_.empty() || in_.compare(at_, stack_.back().size(), stack_.back()) != 0) return false;
    const std::string_view name = stack_.back();
    at_ += name.size();
    if (!Expect('>')) return false;
    if (!Closing(name, tag)) return false;
    if (open_) Replace(openEnd_, at_, "/>");
    open_ = false;
    stack_.pop_back();
    closed_ = stack_.empty();
    return true;
  }

  // What an element that opens inside the root's senses adds in front of it (at `tag`).
  bool Opening(std::string_view name, std::size_t tag) {
    open_ = false;  // the parent has content now
    if (stack_.size() == 1 && name == "sense") {
      sense_ = senses_++;
      translations_ = 0;
      ownName_ = false;
    } else if (stack_.size() == 2 && sense_ >= 0) {
      if (name == "termdbname") {
        // Seen only behind the first translation, the name would already be written.
        if (translations_ > 0) return false;
        ownName_ = true;
      } else if (name == "trans") {
        if (translations_++ == 0 && !SenseFrameAndName(tag)) return false;
      }
    }
    return true;
  }

  // What an element that closes inside the root's senses adds at its end (at `tag`).
  bool Closing(std::string_view name, std::size_t tag) {
    const SenseFrames* frames = Described();
    if (stack_.size() == 3 && sense_ >= 0 && name == "trans") {
      const std::size_t t = static_cast<std::size_t>(translations_ - 1);
      if (frames != nullptr && t < frames->translations.size())
        return AppendFrame(frames->translations[t], tag);
    } else if (stack_.size() == 2 && sense_ >= 0) {
      const bool ok = translations_ > 0 || SenseFrameAndName(tag);
      sense_ = -1;
      return ok;
    }
    return true;
  }

  const SenseFrames* Described() const {
    if (sense_ < 0 || static_cast<std::size_t>(sense_) >= frames_.senses.size()) return nullptr;
    return &frames_.senses[static_cast<std::size_t>(sense_)];
  }

  bool SenseFrameAndName(std::size_t at) {
    const SenseFrames* frames = Described();
    if (frames == nullptr) return true;
    if (!AppendFrame(frames->source, at)) return false;
    if (!frames_.namesDictionaries || ownName_) return true;
    return AppendElement("termdbname", frames->dictionaryName, false, at);
  }

  // The frame put in at `at` of the input.
  bool AppendFrame(const Frame& frame, std::size_t at) {
    if (!frame) return true;
    CopyUpTo(at);
    open_ = false;
    if (frame->empty()) {
      out_ += "<vsyntax><extended/></vsyntax>";
      return true;
    }
    out_ += "<vsyntax><extended>";
    // libxml2 gives a slot an (empty) text node even for an empty text: never "<slot/>".
    for (const std::string& text : *frame) {
      if (!AppendElement("slot", text, true, at)) return false;
    }
    out_ += "</extended></vsyntax>";
    return true;
  }

  bool AppendElement(std::string_view name, std::string_view text, bool keepsEmptyText,
                     std::size_t at) {
    CopyUpTo(at);
    open_ = false;
    out_ += '<';
    out_ += name;
    if (text.empty() && !keepsEmptyText) {
      out_ += "/>";
      return true;
    }
    out_ += '>';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 && LeftToLibxml(c, false)) {
        out_ += "&#" + std::to_string(byte) + ";";  // as the tree writes it
        continue;
      }
      if (LeftToLibxml(c, false)) return false;
      AppendEscaped(out_, c, false);
    }
    out_ += "</";
    out_ += name;
    out_ += '>';
    return true;
  }

  const std::string_view in_;
  const EntryFrames& frames_;
  std::size_t at_ = 0;      // the reading place
  std::size_t copied_ = 0;  // the input before it is in the output
  std::string out_;
  std::vector<std::string_view> stack_;  // the names of the open elements
  bool open_ = false;                    // the innermost element has no content yet
  std::size_t openEnd_ = 0;              // where its start tag's '>' stands
  bool closed_ = false;                  // the root has ended
  int senses_ = 0;                       // `sense` children of the root so far
  int sense_ = -1;                       // the open one's place, -1 outside
  int translations_ = 0;                 // its `trans` children so far
  bool ownName_ = false;                 // it has a `termdbname` of its own
};

}  // namespace

std::optional<std::string> FramedEntryInOnePass(std::string_view entryXml,
                                                const EntryFrames& frames) {
  return OnePass(entryXml, frames).Run();
}

}  // namespace detail

CString FramedEntry(std::string_view entryXml, const EntryFrames& frames) {
  if (std::optional<std::string> out = detail::FramedEntryInOnePass(entryXml, frames))
    return CString(std::move(*out));
  return detail::FramedEntryByTree(entryXml, frames);
}

}  // namespace entrywriter
