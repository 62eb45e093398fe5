// Reads the export as a document (libxml2, no network, no document type), then per entry
// and sense gathers the fields of each translation, checks them against what the import
// would do with them, and writes a line or a refusal. An entry's lines are collected first
// and then appended in the order the header gives.

#include "shell/import/taggedlistwriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "editing/headworddisplay.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/modulestate.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_module.h"
#include "shell/import/wordlistlayout.h"

namespace {

using Refusal = CTaggedListWriter::Refusal;
namespace layout = wordlistlayout;

// Part-of-speech labels of the entry XML (string numbers) and the interface offsets whose
// texts an export may use.
struct PosLabel {
  int string;
  int code;
};
constexpr PosLabel kPosLabels[] = {{361, 1}, {365, 2}, {362, 3}, {363, 4}, {364, 5}};
constexpr int kInterfaceOffsets[] = {0, 10000, 40000};
constexpr int kFrench = 4;

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::vector<const xmlNode*> Children(const xmlNode* parent, const char* name) {
  std::vector<const xmlNode*> out;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
    if (Named(child, name)) out.push_back(child);
  return out;
}

const xmlNode* FirstChild(const xmlNode* parent, const char* name) {
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
    if (Named(child, name)) return child;
  return nullptr;
}

// A stored text may hold control bytes that XML does not allow in a document, so one such
// byte would make the whole export unreadable. They are read as the private-use characters
// U+E000 + byte, which Windows-1252 has no form for, and become their bytes again in TextOf,
// so that only the field holding one is refused.
constexpr char32_t kControlStandIn = 0xE000;

bool IsControl(unsigned char byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

std::string ReadableUtf8(std::string_view cp1252) {
  const std::string utf8 = win::Cp1252ToUtf8(cp1252);
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControl(byte)) {
      out += c;
      continue;
    }
    const char32_t cp = kControlStandIn + byte;  // three bytes in UTF-8
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The stand-ins of ReadableUtf8 as their bytes again.
std::string WithControlBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEE &&
        static_cast<unsigned char>(utf8[i + 1]) == 0x80) {
      const auto last = static_cast<unsigned char>(utf8[i + 2]);
      if (last >= 0x80 && last < 0xA0) {
        out += static_cast<char>(last - 0x80);
        i += 2;
        continue;
      }
    }
    out += utf8[i];
  }
  return out;
}

CString TextOf(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  const std::string utf8 = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return CString(win::Utf8ToCp1252(WithControlBytes(utf8)));
}

bool HasControl(const CString& text) {
  return std::any_of(text.str().begin(), text.str().end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

// The part-of-speech labels of every interface language with their codes.
std::vector<std::pair<CString, int>> PosLabels() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  std::vector<std::pair<CString, int>> labels;
  for (const int offset : kInterfaceOffsets) {
    for (const PosLabel& row : kPosLabels) {
      CString text;
      if (text.LoadString(static_cast<UINT>(row.string + offset)) && !text.IsEmpty())
        labels.emplace_back(text, row.code);
    }
  }
  return labels;
}

// A description as the export wrote it: absent, one piece, or what it could not carry.
struct Description {
  CString text;
  std::optional<Refusal> refusal;
};

Description ReadDescription(const xmlNode* parent) {
  const std::vector<const xmlNode*> pieces = Children(parent, "descr");
  if (pieces.empty()) return {};
  // Several pieces (or an empty one) stand for line breaks.
  if (pieces.size() > 1) return {CString(), Refusal::kLineBreak};
  if (FirstChild(pieces.front(), "but") != nullptr) return {CString(), Refusal::kStar};
  const xmlNode* text = FirstChild(pieces.front(), "descr1");
  if (text == nullptr) return {CString(), Refusal::kLineBreak};
  return {TextOf(text), std::nullopt};
}

// A display form as the export's reader sees it: trimmed as the export writes an element,
// line ends as XML reads them.
CString AsRead(CString display) {
  display.Trim();
  display.Replace("\r\n", "\n");
  display.Replace('\r', '\n');
  return display;
}

// Whether an entry's display form is the one its stored headword shows: number
// placeholders in brackets and, in French, perhaps the mark of an aspirated h (whether a
// word has one is the word's, not the headword's).
bool ShowsAs(const CString& stored, const CString& shown, bool french) {
  const CString display = HeadwordWithNumberMarks(stored);
  if (shown == AsRead(display)) return true;
  return french && !display.IsEmpty() && (display[0] == 'h' || display[0] == 'H') &&
         shown == AsRead("'" + display);
}

// True when the prolog (the part before the root element: blanks, the declaration,
// processing instructions and comments) holds a document type.
bool HasDocumentType(std::string_view text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = text.substr(at);
    std::string_view start = "<?";
    std::string_view end = "?>";
    if (rest.starts_with("<!--")) {
      start = "<!--";
      end = "-->";
    } else if (!rest.starts_with(start)) {
      return rest.starts_with("<!DOCTYPE");
    }
    const std::size_t close = text.find(end, at + start.size());
    // Unclosed: no document, which the parse finds out.
    if (close == std::string_view::npos) return false;
    at = close + end.size();
  }
}

bool Unchanged(CLexTools& tools, const CString& text) {
  CString collapsed = text;
  tools.CollapseWhiteSpace(collapsed);
  return collapsed == text;
}

// A field as the import reads it back: one line, no tag, white space as it stays.
std::optional<Refusal> CheckField(CLexTools& tools, const CString& text) {
  if (text.Find('\n') >= 0 || text.Find('\r') >= 0) return Refusal::kLineBreak;
  if (HasControl(text)) return Refusal::kControl;
  if (layout::NextTag(text.view(), 0) != std::string_view::npos) return Refusal::kTag;
  if (!Unchanged(tools, text)) return Refusal::kWhiteSpace;
  return std::nullopt;
}

// An element as the export wrote it, without what numbers it (the ids of senses and
// translations, the entry numbers) and, for a sense, without its translations: what two
// exports of the same entry show alike whatever numbers their dictionaries gave.
std::string Canonical(const xmlNode* node) {
  xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(node), 1);
  if (copy == nullptr) return {};
  xmlUnsetProp(copy, BAD_CAST "sid");
  xmlUnsetProp(copy, BAD_CAST "tid");
  for (xmlNode* child = copy->children; child != nullptr;) {
    xmlNode* next = child->next;
    if (Named(child, "entryid") || Named(child, "trans")) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    child = next;
  }
  xmlBuffer* buffer = xmlBufferCreate();
  std::string out;
  if (buffer != nullptr && xmlNodeDump(buffer, node->doc, copy, 0, 0) >= 0)
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
               static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  xmlFreeNode(copy);
  return out;
}

// One translation's fields.
struct Fields {
  CString source;
  CString target;
  int pos = 0;
  CString areas;
  CString sourceDescription;
  CString targetDescription;
  std::string key;  // the sense and the translation as the export showed them
  // The source and target with their complements ("sich anziehen", "auf jdn./etw.
  // warten"; "wait for s.o./s.th."), which the import may need to build the same frame;
  // empty where the export shows none.
  CString framedSource;
  CString framedTarget;
};

// A frame as the export shows it ("(auf jdn./etw.) warten", "wait (for s.o./s.th.)") as a
// word list writes it: without the brackets around the complements.
CString Unbracketed(CLexTools& tools, CString text) {
  text.Remove('(');
  text.Remove(')');
  tools.CollapseWhiteSpace(text);
  return text;
}

// The sense's frame: its syntax's extended form, or the syntax text of a noun ("Angst (vor
// jdn./etw.)").
CString SenseFrame(CLexTools& tools, const xmlNode* sense) {
  const xmlNode* syntax = FirstChild(sense, "syntax");
  if (syntax == nullptr) return {};
  if (const xmlNode* extended = FirstChild(syntax, "extended"))
    return Unbracketed(tools, TextOf(extended));
  for (const xmlNode* child = syntax->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return {};
  return Unbracketed(tools, TextOf(syntax));
}

// The translation's frame: its syntax's translated slots ("wait (for s.o./s.th.)").
CString TranslationFrame(CLexTools& tools, const xmlNode* trans) {
  const xmlNode* syntax = FirstChild(trans, "syntax");
  const xmlNode* slots = syntax != nullptr ? FirstChild(syntax, "slottrans") : nullptr;
  return slots != nullptr ? Unbracketed(tools, TextOf(slots)) : CString();
}

class EntryLines {
 public:
  EntryLines(CLexTools& tools, const std::vector<CString>& commaNames,
             const std::vector<std::pair<CString, int>>& posLabels, CString headword)
      : m_Tools(tools),
        m_CommaNames(commaNames),
        m_PosLabels(posLabels),
        m_Headword(std::move(headword)) {}

  void AddSense(const xmlNode* sense);
  // Hands out each line with its key and the line with the frames (empty when there is
  // none or the import could not read it), then adds the refusals.
  void AppendTo(
      const std::function<void(std::string line, std::string key, std::string framed)>& add,
      std::vector<CTaggedListWriter::Refused>& refused);

 private:
  // The code of a part-of-speech label in any interface language; 0 when none.
  int PosCode(const xmlNode* label) const;
  std::optional<Refusal> CheckAreas(const CString& areas);
  std::optional<Refusal> Check(const Fields& fields);
  void Refuse(const CString& translation, Refusal reason) {
    m_Refused.push_back({m_Headword, translation, reason});
  }

  CLexTools& m_Tools;
  const std::vector<CString>& m_CommaNames;
  const std::vector<std::pair<CString, int>>& m_PosLabels;
  CString m_Headword;
  std::vector<Fields> m_Fields;
  std::vector<CTaggedListWriter::Refused> m_Refused;
};

int EntryLines::PosCode(const xmlNode* label) const {
  if (label == nullptr) return 0;
  const CString text = TextOf(label);
  for (const auto& [shown, code] : m_PosLabels)
    if (shown == text) return code;
  return 0;
}

std::optional<Refusal> EntryLines::CheckAreas(const CString& areas) {
  if (auto refusal = CheckField(m_Tools, areas)) return refusal;
  for (const CString& name : m_CommaNames)
    if (areas.Find(name) >= 0) return Refusal::kCommaInArea;
  // The import splits at every comma and collapses each name.
  int from = 0;
  while (from <= areas.GetLength()) {
    int comma = areas.Find(',', from);
    if (comma < 0) comma = areas.GetLength();
    CString name = areas.Mid(from, comma - from);
    if (from > 0 && name.GetLength() > 0 && name[0] == ' ') name = name.Mid(1);
    if (name.IsEmpty() || !Unchanged(m_Tools, name)) return Refusal::kWhiteSpace;
    from = comma + 1;
  }
  return std::nullopt;
}

std::optional<Refusal> EntryLines::Check(const Fields& fields) {
  for (const CString* text :
       {&fields.source, &fields.target, &fields.sourceDescription, &fields.targetDescription})
    if (auto refusal = CheckField(m_Tools, *text)) return refusal;
  if (!fields.areas.IsEmpty())
    if (auto refusal = CheckAreas(fields.areas)) return refusal;
  if (fields.source.IsEmpty() || fields.target.IsEmpty() || m_Tools.IsPhraseText(fields.source) ||
      m_Tools.IsPhraseText(fields.target))
    return Refusal::kImportRejects;
  if (!layout::SourceFits(m_Tools, fields.source) || !layout::TargetFits(fields.target))
    return Refusal::kImportCuts;
  return std::nullopt;
}

void EntryLines::AddSense(const xmlNode* sense) {
  const int pos = PosCode(FirstChild(sense, "pos"));
  const Description source = ReadDescription(sense);
  std::optional<Refusal> senseRefusal = source.refusal;
  if (!senseRefusal && FirstChild(sense, "subjarea") != nullptr)
    senseRefusal = Refusal::kHeadwordAreas;
  if (!senseRefusal && pos == 0) senseRefusal = Refusal::kPartOfSpeech;

  const std::string senseKey = Canonical(sense);
  const CString senseFrame = SenseFrame(m_Tools, sense);
  int translations = 0;
  for (const xmlNode* trans : Children(sense, "trans")) {
    const xmlNode* lemma = FirstChild(trans, "targetlemma");
    if (lemma == nullptr) continue;  // a placeholder, no translation
    ++translations;
    Fields fields{m_Headword,
                  TextOf(lemma),
                  pos,
                  CString(),
                  source.text,
                  CString(),
                  senseKey + '\x01' + Canonical(trans)};
    if (senseRefusal) {
      Refuse(fields.target, *senseRefusal);
      continue;
    }
    const Description target = ReadDescription(trans);
    if (target.refusal) {
      Refuse(fields.target, *target.refusal);
      continue;
    }
    fields.targetDescription = target.text;
    if (const xmlNode* ownPos = FirstChild(trans, "pos");
        ownPos != nullptr && PosCode(ownPos) != pos) {
      Refuse(fields.target, Refusal::kPartOfSpeech);
      continue;
    }
    if (const xmlNode* areas = FirstChild(trans, "subjarea")) fields.areas = TextOf(areas);
    if (auto refusal = Check(fields)) {
      Refuse(fields.target, *refusal);
      continue;
    }
    fields.framedSource = senseFrame;
    fields.framedTarget = TranslationFrame(m_Tools, trans);
    m_Fields.push_back(fields);
  }
  if (translations == 0) Refuse(CString(), Refusal::kNoTranslation);
}

std::string LineOf(const Fields& fields) {
  auto field = [](layout::Field which, const CString& text) {
    return std::string(layout::TagOf(which)) + text.str();
  };
  std::string line = field(layout::kSourceField, fields.source) +
                     field(layout::kTargetField, fields.target) +
                     field(layout::kPosField, layout::PosText(fields.pos)) +
                     field(layout::kAreasField, fields.areas.IsEmpty() ? "," : fields.areas);
  if (!fields.sourceDescription.IsEmpty())
    line += field(layout::kSourceDescr, fields.sourceDescription);
  if (!fields.targetDescription.IsEmpty())
    line += field(layout::kTargetDescr, fields.targetDescription);
  return line;
}

void EntryLines::AppendTo(
    const std::function<void(std::string line, std::string key, std::string framed)>& add,
    std::vector<CTaggedListWriter::Refused>& refused) {
  // In the order of the entry's senses, so that the import makes them in that order again:
  // a sense's lines stand where its first line stood. A sense without description comes
  // first among those of its part of speech, since the import puts such a line on the first
  // sense of its part of speech, which must not be a described one. The described senses of
  // a verb go by their descriptions: the import files a verb's new sense before the others,
  // so their order would not come back, and a list written again must be the same.
  constexpr int kVerb = 3;
  std::map<int, std::size_t> firstOfPos;
  std::map<std::pair<int, std::string>, std::size_t> firstOfSense;
  for (std::size_t i = 0; i < m_Fields.size(); ++i) {
    firstOfPos.emplace(m_Fields[i].pos, i);
    firstOfSense.emplace(std::make_pair(m_Fields[i].pos, m_Fields[i].sourceDescription.str()), i);
  }
  const auto rank = [&](const Fields& f) {
    const bool described = !f.sourceDescription.IsEmpty();
    const bool byDescription = !described || f.pos == kVerb;
    return std::make_tuple(
        byDescription ? firstOfPos.at(f.pos) : firstOfSense.at({f.pos, f.sourceDescription.str()}),
        described, byDescription ? f.sourceDescription.str() : std::string());
  };
  std::stable_sort(m_Fields.begin(), m_Fields.end(),
                   [&](const Fields& a, const Fields& b) { return rank(a) < rank(b); });
  // The import's duplicate test: the same translation of the same part of speech on the
  // sense it finds, which is the one with the same source description.
  std::set<std::tuple<int, std::string, std::string>> seen;
  for (const Fields& fields : m_Fields) {
    if (!seen.emplace(fields.pos, fields.sourceDescription.str(), fields.target.str()).second) {
      Refuse(fields.target, Refusal::kDuplicate);
      continue;
    }
    const std::string line = LineOf(fields);
    if (line.size() > layout::kLongestLine) {
      Refuse(fields.target, Refusal::kLineTooLong);
      continue;
    }
    // The same with the frames, when they differ and the import reads them as they are.
    Fields framed = fields;
    if (!fields.framedSource.IsEmpty()) framed.source = fields.framedSource;
    if (!fields.framedTarget.IsEmpty()) framed.target = fields.framedTarget;
    std::string framedLine = LineOf(framed);
    if (framedLine == line || Check(framed) || framedLine.size() > layout::kLongestLine)
      framedLine.clear();
    add(line, fields.key, framedLine);
  }
  refused.insert(refused.end(), m_Refused.begin(), m_Refused.end());
}

}  // namespace

CTaggedListWriter::CTaggedListWriter(const std::vector<CString>& areaNames)
    : m_PosLabels(PosLabels()) {
  for (const CString& name : areaNames)
    if (name.Find(',') >= 0) m_CommaNames.push_back(name);
}

CTaggedListWriter::Outcome CTaggedListWriter::AddExport(std::string_view xml,
                                                        const std::vector<CString>& stored) {
  // An export has no document type; entities declared in one could grow without bound as
  // the parser expands them (in attribute values) or as a field's text is read. So a
  // document type is refused before the parse, and once more after it should the look at
  // the prolog have missed one. libxml2's own limits stay on: no text of an export comes
  // near them.
  if (HasDocumentType(xml)) return Outcome::kNoExport;
  const std::string utf8 = ReadableUtf8(xml);
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr || doc->intSubset != nullptr || doc->extSubset != nullptr)
    return Outcome::kNoExport;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || !Named(root, "dict")) return Outcome::kNoExport;

  // Every entry is paired with its stored headword before a line is written.
  const std::vector<const xmlNode*> entries = Children(root, "entry");
  if (entries.size() != stored.size()) {
    m_Mismatch.Format("the export holds %d entries for %d headwords",
                      static_cast<int>(entries.size()), static_cast<int>(stored.size()));
    return Outcome::kHeadwordsDiffer;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    xmlChar* direction = xmlGetProp(entries[i], BAD_CAST "transdir");
    const bool french =
        direction != nullptr && std::atoi(reinterpret_cast<const char*>(direction)) == kFrench;
    xmlFree(direction);
    const xmlNode* lemma = FirstChild(entries[i], "sourcelemma");
    const CString shown = lemma != nullptr ? TextOf(lemma) : CString();
    if (!ShowsAs(stored[i], shown, french)) {
      m_Mismatch.Format("entry %d shows \"%s\", not the headword \"%s\"", static_cast<int>(i + 1),
                        shown.GetString(), stored[i].GetString());
      return Outcome::kHeadwordsDiffer;
    }
  }

  CLexTools tools;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t entry = m_Headwords.size();
    m_Headwords.push_back(stored[i]);
    const xmlNode* lemma = FirstChild(entries[i], "sourcelemma");
    m_Shown.push_back(lemma != nullptr ? TextOf(lemma) : CString());
    EntryLines lines(tools, m_CommaNames, m_PosLabels, stored[i]);
    for (const xmlNode* sense : Children(entries[i], "sense")) lines.AddSense(sense);
    lines.AppendTo(
        [this, entry](std::string line, std::string key, std::string framed) {
          m_Written.push_back({entry, std::move(line), std::move(key), std::move(framed)});
        },
        m_Refused);
  }
  JoinLines();
  return Outcome::kAdded;
}

void CTaggedListWriter::JoinLines() {
  m_Lines.clear();
  m_LineCount = 0;
  for (const Line& line : m_Written) {
    m_Lines += line.text;
    m_Lines += '\n';
    ++m_LineCount;
  }
}

std::string CTaggedListWriter::LinesToCheck(std::vector<CString>& headwords) const {
  headwords.clear();
  if (m_Settled) return {};
  std::size_t last = static_cast<std::size_t>(-1);
  for (const Line& line : m_Written) {
    if (line.entry != last) headwords.push_back(m_Headwords[line.entry]);
    last = line.entry;
  }
  return m_Lines;
}

long CTaggedListWriter::KeepWhatComesBack(std::string_view back) {
  // What came back: per headword as shown, the keys of its translations (as many as came).
  std::map<std::string, std::multiset<std::string>> cameBack;
  if (!back.empty() && !HasDocumentType(back)) {
    const std::string utf8 = ReadableUtf8(back);
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root != nullptr && Named(root, "dict") && doc->intSubset == nullptr) {
      for (const xmlNode* entry : Children(root, "entry")) {
        const xmlNode* lemma = FirstChild(entry, "sourcelemma");
        std::multiset<std::string>& keys =
            cameBack[lemma != nullptr ? TextOf(lemma).str() : std::string()];
        for (const xmlNode* sense : Children(entry, "sense")) {
          const std::string senseKey = Canonical(sense);
          for (const xmlNode* trans : Children(sense, "trans"))
            if (FirstChild(trans, "targetlemma") != nullptr)
              keys.insert(senseKey + '\x01' + Canonical(trans));
        }
      }
    }
  }
  // What one entry derives may depend on others (a compound takes the gender of its last
  // part when the dictionary holds it), so after any change the whole list is checked again.
  bool changed = false;
  std::vector<Line> kept;
  long refused = 0;
  for (Line& line : m_Written) {
    std::multiset<std::string>& keys = cameBack[m_Shown[line.entry].str()];
    const auto found = keys.find(line.key);
    if (found != keys.end()) {
      keys.erase(found);
      kept.push_back(std::move(line));
      continue;
    }
    // Written with its frames, it may come back the same: checked again so.
    changed = true;
    if (!line.framed.empty()) {
      line.text = std::move(line.framed);
      line.framed.clear();
      kept.push_back(std::move(line));
      continue;
    }
    const std::size_t target = line.text.find(layout::TagOf(layout::kTargetField));
    const std::size_t end = line.text.find(layout::TagOf(layout::kPosField));
    const std::size_t from = target + layout::TagOf(layout::kTargetField).size();
    m_Refused.push_back({m_Headwords[line.entry],
                         CString(target == std::string::npos || end == std::string::npos
                                     ? std::string()
                                     : line.text.substr(from, end - from)),
                         Refusal::kNotRoundTrippable});
    ++refused;
  }
  m_Settled = !changed;
  m_Written = std::move(kept);
  JoinLines();
  return refused;
}
