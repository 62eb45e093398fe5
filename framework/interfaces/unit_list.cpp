/*
 * Reads a line-oriented, XML-like unit document into a tree of nodes with sorted attribute lists.
 * LoadFromStream splits the bytes into lines, follows the nesting by a depth counter with two
 * stacks, and passes each element's attribute text to TPropertyList::Parse, which decodes entities
 * and stores the pairs through SetValue. Errors of structure raise EUnitListError, while
 * unreadable attributes only add messages to the node being loaded.
 */
#include "framework/interfaces/unit_list.h"

#include <array>
#include <string_view>

#include "framework/base/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"

namespace {

struct Entity {
  std::string_view Text;
  char Replacement;
};
// The position in this array is the bit number in the mask, so the order must match the kEntity
// constants: mask 9 selects entries 0 and 3, the ampersand and the double quote.
constexpr std::array<Entity, 6> kEntities = {{{"&amp;", '&'},
                                              {"&#xA0;", '\xA0'},
                                              {"&apos;", '\''},
                                              {"&quot;", '"'},
                                              {"&lt;", '<'},
                                              {"&gt;", '>'}}};

AnsiString WithoutLineBreaks(AnsiString Text) {
  std::erase_if(Text, [](char c) { return c == '\r' || c == '\n'; });
  return Text;
}

bool StartsWith(std::string_view Text, std::string_view Prefix) {
  return Text.substr(0, Prefix.size()) == Prefix;
}

// Removes Prefix from the front of Text when it is there.
void SkipIfPresent(std::string_view& Text, std::string_view Prefix) {
  if (StartsWith(Text, Prefix)) Text.remove_prefix(Prefix.size());
}

AnsiString Quoted(std::string_view What) { return "\"" + AnsiString(What) + "\" expected!"; }

}  // namespace

AnsiString DecodeEntities(const AnsiString& Text, uint8_t Mask) {
  AnsiString result;
  result.reserve(Text.size());
  const std::string_view text = Text;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (size_t e = 0; e < kEntities.size(); ++e) {
        if ((Mask & (1u << e)) != 0 && StartsWith(text.substr(i), kEntities[e].Text)) {
          result += kEntities[e].Replacement;
          i += kEntities[e].Text.size();
          replaced = true;
          break;
        }
      }
    }
    // An ampersand that starts no selected entity is copied like any other character.
    if (!replaced) result += text[i++];
  }
  return result;
}

TAttributeEntry::TAttributeEntry(AnsiString AName, AnsiString AValue)
    : Name(WithoutLineBreaks(std::move(AName))), Value(WithoutLineBreaks(std::move(AValue))) {}

TPropertyList::TPropertyList() { Duplicates = dupIgnore; }

int TPropertyList::Compare(const void* Key, const void* Item) const {
  return AnsiCompareText(*static_cast<const AnsiString*>(Key),
                         static_cast<const TAttributeEntry*>(Item)->Name);
}

const void* TPropertyList::KeyOf(const void* Item) const {
  return &static_cast<const TAttributeEntry*>(Item)->Name;
}

void TPropertyList::FreeObject(void* Item) { delete static_cast<TAttributeEntry*>(Item); }

bool TPropertyList::Exists(const AnsiString& Name) const {
  int index = 0;
  return FindKey(&Name, index);
}

// An empty result can mean an absent name or an empty value; Exists tells them apart.
AnsiString TPropertyList::Value(const AnsiString& Name) const {
  int index = 0;
  return FindKey(&Name, index) ? Entries(index)->Value : AnsiString();
}

void TPropertyList::SetValue(const AnsiString& Name, const AnsiString& Value) {
  // With SkipEmptyValues set, an empty value also leaves an existing entry as it was instead of
  // blanking it.
  if (SkipEmptyValues && Value.empty()) return;
  int index = 0;
  if (FindKey(&Name, index)) {
    SetValueAt(index, Value);
    return;
  }
  auto entry = std::make_unique<TAttributeEntry>(Name, Value);
  // The name as stored (line breaks dropped) may match an entry the given name did not.
  if (FindKey(&entry->Name, index)) return;
  Add(entry.release());
}

// Changes the value only. The name is the sort key, so the entry keeps its place and no re-sort is
// needed.
void TPropertyList::SetValueAt(int Index, const AnsiString& Value) {
  static_cast<TAttributeEntry*>(Get(Index))->Value = WithoutLineBreaks(Value);
}

std::vector<AnsiString> TPropertyList::Parse(const AnsiString& Text) {
  std::vector<AnsiString> problems;
  std::string_view rest = Text;
  while (!rest.empty()) {
    AnsiString failure;
    const size_t equals = rest.find('=');
    // Without an equals sign substr takes all that is left, so an empty rest afterwards is the
    // sign that it was missing. The closing quote below is detected in the same way.
    const std::string_view name = rest.substr(0, equals);
    rest.remove_prefix(name.size());
    if (rest.empty()) {
      failure = Quoted("=");
    } else {
      rest.remove_prefix(1);
      if (rest.empty() || rest.front() != '"') {
        failure = Quoted("\"");
      } else {
        rest.remove_prefix(1);
        const size_t quote = rest.find('"');
        const std::string_view value = rest.substr(0, quote);
        rest.remove_prefix(value.size());
        if (rest.empty()) {
          failure = Quoted("\"");
        } else {
          rest.remove_prefix(1);
          // Decoding comes after the search for the closing quote, so an encoded quote does not
          // end the value: a&quot;b is stored as a"b.
          SetValue(AnsiString(name), DecodeEntities(AnsiString(value), kAllEntities));
          // The text handed over by LoadFromStream still has the end of its tag. For id="2"/> the
          // rest after the value is />, which is removed here so that it is not taken for another
          // name.
          if (!rest.empty() && (rest.front() == ' ' || rest.front() == '>')) rest.remove_prefix(1);
          SkipIfPresent(rest, "/>");
          SkipIfPresent(rest, "?>");
          SkipIfPresent(rest, ">");
          SkipIfPresent(rest, "\r\n");
        }
      }
    }
    // Every failing step has consumed text, so the loop always ends.
    if (!failure.empty()) problems.push_back("Illegal property string: \"" + Text + "\"");
  }
  return problems;
}

// Nodes are held by pointer, so the reference stays valid when the vector grows; LoadFromStream
// keeps such pointers on its stacks.
TUnitList& TUnitList::AddChild() {
  children_.push_back(std::make_unique<TUnitList>());
  return *children_.back();
}

void TUnitList::Parse(TPropertyList& Target, const AnsiString& Text) {
  for (AnsiString& problem : Target.Parse(Text)) problems_.push_back(std::move(problem));
}

void TUnitList::LoadFromStream(TStream& Stream) {
  problems_.clear();
  const int64_t available = Stream.Size() - Stream.Position();
  // Nothing left to read is not an error: the node stays as it is.
  if (available <= 0) return;
  AnsiString bytes(static_cast<size_t>(available), '\0');
  // Read may deliver fewer bytes than asked for, and the unused zero bytes must not be parsed.
  bytes.resize(static_cast<size_t>(Stream.Read(bytes.data(), static_cast<int32_t>(available))));
  if (!StartsWith(bytes, "<?")) {
    const int count = static_cast<int>(bytes.size());
    throw EUnitListError(Quoted("<?") + "\r\r" + HexDump(bytes.data(), count, 64, true, 16));
  }

  // Lines end at CR, LF or CR LF; white space at the end of the whole text goes.
  while (!bytes.empty() && static_cast<unsigned char>(bytes.back()) <= ' ') bytes.pop_back();
  std::vector<AnsiString> lines;
  for (size_t i = 0; i < bytes.size();) {
    const size_t end = bytes.find_first_of("\r\n", i);
    if (end == AnsiString::npos) {
      lines.push_back(bytes.substr(i));
      break;
    }
    lines.push_back(bytes.substr(i, end - i));
    i = end + 1;
    // CR LF counts as one line end. Otherwise an empty line would follow each line, and the loop
    // below raises on empty lines.
    if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
  }
  if (lines.size() < 2) throw EUnitListError("Unit list document too short!");

  const bool hasHeader = lines[1].find("<?") != AnsiString::npos;
  int depth = 0, previousDepth = 0;
  TUnitList* parent = nullptr;
  TUnitList* current = this;
  std::vector<TUnitList*> parents, nodes;
  const size_t first = hasHeader ? 2 : 1;
  for (size_t n = first; n < lines.size(); ++n) {
    const AnsiString& line = lines[n];
    if (line.empty() || line[0] != '<') throw EUnitListError("\"<\" expected (" + line + ")!");
    // For <unit id="2"/> the name ends at the space, giving unit and the attribute text id="2"/>.
    // For <unit/> it ends at the bracket, giving unit/, whose slash is dropped below.
    const size_t space = line.find(' ');
    const size_t nameEnd = space != AnsiString::npos ? space : line.find('>');
    AnsiString tag =
        AnsiLowerCase(line.substr(1, nameEnd == AnsiString::npos ? AnsiString::npos : nameEnd - 1));
    if (!tag.empty() && tag.back() == '/') tag.pop_back();
    const AnsiString attributes =
        nameEnd == AnsiString::npos ? AnsiString() : line.substr(nameEnd + 1);
    // Tests the last character but one, so the closing bracket has to be the last character of the
    // line.
    const bool selfClosing = line.size() >= 2 && line[line.size() - 2] == '/';
    const bool closing = line.size() >= 2 && line[1] == '/';

    // Reacts to what the previous line did to the depth. After an opening tag the depth is one
    // higher, so the current node becomes the parent; after a closing tag it is one lower, and the
    // saved pair is restored. In <course>, <unit/>, </course> the push happens on the unit line,
    // which makes unit a child of course.
    if (previousDepth < depth) {
      parents.push_back(parent);
      nodes.push_back(current);
      parent = current;
    } else if (depth < previousDepth) {
      if (nodes.empty()) throw EUnitListError("Unbalanced closing tag (" + line + ")!");
      current = nodes.back();
      nodes.pop_back();
      parent = parents.back();
      parents.pop_back();
    }
    previousDepth = depth;

    if (closing) {
      // A closing tag with nothing open would leave the tree walk without a node.
      if (depth == 0) throw EUnitListError("Unbalanced closing tag (" + line + ")!");
      --depth;
      continue;
    }
    // The first element fills this node itself. A later element outside it has no parent and
    // becomes a child of this node.
    if (n != first) current = parent != nullptr ? &parent->AddChild() : &AddChild();
    // Called on the node being loaded, so messages about its descendants are collected there too.
    Parse(current->Attributes, attributes);
    current->Name = tag;
    if (!selfClosing) ++depth;
  }

  // Read last, so Header stays unfilled when the element loop raises. A header line without a
  // space is passed on whole, and with no equals sign in it gives one problem message.
  if (hasHeader) {
    const AnsiString& header = lines[1];
    const size_t space = header.find(' ');
    Parse(Header, space == AnsiString::npos ? header : header.substr(space + 1));
  }
}
