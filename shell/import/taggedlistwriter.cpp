// Reads the export an entry at a time (libxml2's reader, no network, no document type),
// then per entry and sense gathers the fields of each translation, checks them against
// what the import would do with them, and writes a line or a refusal. An entry's lines are
// collected first and then appended in the order the header gives.

#include "shell/import/taggedlistwriter.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "editing/headworddisplay.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/modulestate.h"
#include "platform/win/codepage.h"
#include "platform/win/controlbytes.h"
#include "platform/files/wholefile.h"
#include "resources/wordforge_module.h"
#include "shell/import/recheckscope.h"
#include "shell/import/taggedlistwriterxml.h"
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

CString TextOf(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  const std::string utf8 = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return CString(win::Utf8ToCp1252(taggedxml::WithControlBytes(utf8)));
}

bool HasControl(const CString& text) {
  return std::any_of(text.str().begin(), text.str().end(),
                     [](char c) { return win::IsUncarriedControl(static_cast<unsigned char>(c)); });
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
  // The element with its attributes, then only the children kept: a sense's translations
  // are not copied just to be thrown away.
  xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(node), 2);
  if (copy == nullptr) return {};
  xmlUnsetProp(copy, BAD_CAST "sid");
  xmlUnsetProp(copy, BAD_CAST "tid");
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (Named(child, "entryid") || Named(child, "trans")) continue;
    xmlNode* kept = xmlCopyNode(const_cast<xmlNode*>(child), 1);
    // (A text beside another is joined to it, which dumps the same.)
    if (kept == nullptr || xmlAddChild(copy, kept) == nullptr) {
      xmlFreeNode(copy);
      return {};
    }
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

using Key = CTaggedListWriter::Key;

// Two unrelated hashes of 64 bits: texts that differ give the same key by chance about once
// in 2^128.
Key KeyOf(std::string_view text) {
  std::uint64_t fnv = 14695981039346656037ull;
  for (const char c : text) {
    fnv ^= static_cast<unsigned char>(c);
    fnv *= 1099511628211ull;
  }
  return {fnv, std::hash<std::string_view>{}(text)};
}

// A translation with its sense as the export shows them, ids and numbers aside.
Key TranslationKey(const std::string& senseKey, const xmlNode* trans) {
  return KeyOf(senseKey + '\x01' + Canonical(trans));
}

// One translation's fields.
struct Fields {
  CString source;
  CString target;
  int pos = 0;
  CString areas;
  CString sourceDescription;
  CString targetDescription;
  Key key;  // the sense and the translation as the export showed them
  // The source and target with their complements ("sich anziehen", "auf jdn./etw.
  // warten"; "wait for s.o./s.th."), which the import may need to build the same frame;
  // empty where the export shows none.
  CString framedSource;
  CString framedTarget;
  // The source as the sense's word writes it where that is not the headword ("sich
  // anziehen"); empty where it is.
  CString senseLemma;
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
  void AppendTo(const std::function<void(std::string line, Key key, std::string framed)>& add,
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
  const xmlNode* ownLemma = FirstChild(sense, "sourcelemmaEx");
  const CString senseLemma = ownLemma != nullptr ? TextOf(ownLemma) : CString();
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
                  TranslationKey(senseKey, trans),
                  CString(),
                  CString(),
                  CString()};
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
    // A sense whose word writes its source otherwise than the headword ("sich anziehen")
    // is made again only from a line that gives the source so.
    if (!senseLemma.IsEmpty()) fields.source = senseLemma;
    fields.senseLemma = senseLemma;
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
    const std::function<void(std::string line, Key key, std::string framed)>& add,
    std::vector<CTaggedListWriter::Refused>& refused) {
  // In the order of the entry's senses, so that the import makes them in that order again:
  // a sense's lines stand where its first line stood. The import puts a line without
  // description on the first sense of its part of speech (for a verb: of those whose source
  // its word writes alike, so "anziehen" and "sich anziehen" go apart), which must not be a
  // described one: such a sense comes first among those.
  using Group = std::pair<int, std::string>;
  using Sense = std::tuple<int, std::string, std::string>;
  std::map<Group, std::size_t> firstOfGroup;
  std::map<Sense, std::size_t> firstOfSense;
  const auto groupOf = [](const Fields& f) { return Group(f.pos, f.senseLemma.str()); };
  const auto senseOf = [](const Fields& f) {
    return Sense(f.pos, f.senseLemma.str(), f.sourceDescription.str());
  };
  for (std::size_t i = 0; i < m_Fields.size(); ++i) {
    firstOfGroup.emplace(groupOf(m_Fields[i]), i);
    firstOfSense.emplace(senseOf(m_Fields[i]), i);
  }
  const auto rank = [&](const Fields& f) {
    const bool described = !f.sourceDescription.IsEmpty();
    return std::make_pair(described ? firstOfSense.at(senseOf(f)) : firstOfGroup.at(groupOf(f)),
                          described);
  };
  std::stable_sort(m_Fields.begin(), m_Fields.end(),
                   [&](const Fields& a, const Fields& b) { return rank(a) < rank(b); });
  // The import's duplicate test: the same translation of the same part of speech on the
  // sense it finds, which is the one with the same source description (a verb's also with
  // the same source: "sich waschen" and "waschen" may both have "wash").
  std::set<std::tuple<int, std::string, std::string, std::string>> seen;
  for (const Fields& fields : m_Fields) {
    if (!seen.emplace(fields.pos, fields.senseLemma.str(), fields.sourceDescription.str(),
                      fields.target.str())
             .second) {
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

CTaggedListWriter::CTaggedListWriter(const std::vector<CString>& areaNames,
                                     const std::string& scratchBeside)
    : m_PosLabels(PosLabels()),
      m_Scratch(scratchBeside.empty() ? std::tmpfile()
                                      : win::OpenUnnamedScratchBeside(scratchBeside, ".lines.part"),
                &std::fclose),
      m_KeysScratch(scratchBeside.empty()
                        ? std::tmpfile()
                        : win::OpenUnnamedScratchBeside(scratchBeside, ".keys.part"),
                    &std::fclose) {
  for (const CString& name : areaNames)
    if (name.Find(',') >= 0) m_CommaNames.push_back(name);
  m_Failed = m_Scratch == nullptr || m_KeysScratch == nullptr;
}

CTaggedListWriter::Outcome CTaggedListWriter::AddExport(std::string_view xml,
                                                        const std::vector<CString>& stored) {
  std::size_t at = 0;
  return AddExportFrom(
      [&xml, &at](char* buffer, int size) {
        const std::size_t n = std::min(static_cast<std::size_t>(size), xml.size() - at);
        std::copy_n(xml.data() + at, n, buffer);
        at += n;
        return static_cast<int>(n);
      },
      stored);
}

CTaggedListWriter::Outcome CTaggedListWriter::AddExportFrom(const ExportBytes& bytes,
                                                            const std::vector<CString>& stored) {
  // An export has no document type; entities declared in one could grow without bound as
  // the parser expands them (in attribute values) or as a field's text is read. So a
  // document type is refused before the parse, and once more when the parser meets one
  // should the look at the prolog have missed it. libxml2's own limits stay on: no text of
  // an export comes near them.
  if (m_Failed) return Outcome::kNoScratch;
  const std::size_t entriesBefore = m_Headwords.size();
  const long linesBefore = m_LineCount;
  const std::uint64_t endBefore = m_End;
  const std::size_t refusedBefore = m_Refused.size();
  const auto undo = [&] {
    m_Headwords.erase(m_Headwords.begin() + static_cast<std::ptrdiff_t>(entriesBefore),
                      m_Headwords.end());
    m_Stored.resize(entriesBefore);
    m_NamesAreas.resize(entriesBefore);
    m_KeysAt.resize(entriesBefore);
    m_HasLines.resize(entriesBefore);
    m_Recheck.resize(entriesBefore);
    m_Changed.resize(entriesBefore);
    m_Went.resize(entriesBefore);
    m_MovedOn.resize(entriesBefore);
    m_Place.resize(entriesBefore);
    m_LineCount = linesBefore;
    m_End = endBefore;  // what came after is written over
    m_Refused.erase(m_Refused.begin() + static_cast<std::ptrdiff_t>(refusedBefore),
                    m_Refused.end());
  };
  // Each entry is paired with its stored headword as it comes; should any pairing fail,
  // what was added goes again. The first export's per-entry state is made room for at
  // once: grown by doubling, it would hold up to twice the room it needs while the writer
  // lives.
  if (entriesBefore == 0) {
    m_Headwords.reserve(stored.size());
    m_Stored.reserve(stored.size());
    m_NamesAreas.reserve(stored.size());
    m_KeysAt.reserve(stored.size());
    m_HasLines.reserve(stored.size());
    m_Recheck.reserve(stored.size());
    m_Changed.reserve(stored.size());
    m_Place.reserve(stored.size());
  }
  CLexTools tools;
  std::size_t count = 0;
  CString mismatch;
  const taggedxml::ReadResult read = taggedxml::ReadEntries(bytes, [&](const xmlNode* node) {
    const std::size_t i = count++;
    if (i >= stored.size() || !mismatch.IsEmpty() || m_Failed) return true;  // only counted
    xmlChar* direction = xmlGetProp(node, BAD_CAST "transdir");
    const bool french =
        direction != nullptr && std::atoi(reinterpret_cast<const char*>(direction)) == kFrench;
    xmlFree(direction);
    const xmlNode* lemma = FirstChild(node, "sourcelemma");
    const CString shown = lemma != nullptr ? TextOf(lemma) : CString();
    if (!ShowsAs(stored[i], shown, french)) {
      mismatch.Format("entry %d shows \"%s\", not the headword \"%s\"", static_cast<int>(i + 1),
                      shown.GetString(), stored[i].GetString());
      return true;
    }
    m_Headwords.push_back(stored[i]);
    EntryLines lines(tools, m_CommaNames, m_PosLabels, stored[i]);
    for (const xmlNode* sense : Children(node, "sense")) lines.AddSense(sense);
    std::vector<Line> written;
    lines.AppendTo(
        [&written](std::string line, Key key, std::string framed) {
          written.push_back({std::move(line), std::move(framed), key, true, {}, {}});
        },
        m_Refused);
    m_Stored.emplace_back();
    m_NamesAreas.push_back(0);
    m_KeysAt.emplace_back();
    m_HasLines.push_back(written.empty() ? 0 : 1);
    m_Recheck.push_back(written.empty() ? 0 : 1);
    m_Changed.push_back(0);
    m_Went.push_back(0);
    m_MovedOn.push_back(0);
    m_Place.push_back(kOwnPlace);
    m_LineCount += static_cast<long>(written.size());
    StoreLines(m_Headwords.size() - 1, written);
    return true;
  });
  if (read != taggedxml::ReadResult::kRead) {
    undo();
    return Outcome::kNoExport;
  }
  // The lines stored last may still wait in the stream's buffer: a scratch file that cannot
  // take them fails the export here, as a record it could not take before.
  if (!m_Failed && std::fflush(m_Scratch.get()) != 0) m_Failed = true;
  if (m_Failed) {
    undo();
    return Outcome::kNoScratch;
  }
  if (count != stored.size()) {
    m_Mismatch.Format("the export holds %d entries for %d headwords", static_cast<int>(count),
                      static_cast<int>(stored.size()));
    undo();
    return Outcome::kHeadwordsDiffer;
  }
  if (!mismatch.IsEmpty()) {
    m_Mismatch = mismatch;
    undo();
    return Outcome::kHeadwordsDiffer;
  }
  return Outcome::kAdded;
}

namespace {

// An entry's record in the scratch file: the number of lines, then per line whether it is
// kept, its key, its text and its line with the frames, each text after its length.
void PutNumber(std::string& out, std::uint64_t number, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((number >> (8 * i)) & 0xff));
}

// A tagged field of a line; empty when the line lacks it.
std::string_view FieldOf(std::string_view line, layout::Field field) {
  const std::string_view tag = layout::TagOf(field);
  const std::size_t at = line.find(tag);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + tag.size();
  return line.substr(from, std::min(layout::NextTag(line, from), line.size()) - from);
}

// Each subject-area name a line gives (split at the commas, blanks and tabs trimmed, empty
// ones left out) until visit answers true; whether it did.
template <class Visit>
bool AnyAreaName(std::string_view line, const Visit& visit) {
  const std::string_view names = FieldOf(line, layout::kAreasField);
  for (std::size_t from = 0; from < names.size();) {
    const std::size_t comma = std::min(names.find(',', from), names.size());
    std::string_view name = names.substr(from, comma - from);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (!name.empty() && visit(name)) return true;
    from = comma + 1;
  }
  return false;
}

bool NamesAreas(std::string_view line) {
  return AnyAreaName(line, [](std::string_view) { return true; });
}

// A record read from or written to a scratch file at `at`. The stream is put there by a seek
// only where its cursor (where the last read or write left it, and which of the two) says
// it is not: records read or written one after the other then share the stream's buffer.
// A seek stays between a write and a read, as the stream needs one there.
template <class Cursor>
bool ReadAt(std::FILE* file, Cursor& cursor, std::uint64_t at, std::string& record) {
  const bool whole = ((cursor.mode == 'r' && cursor.at == at) ||
                      std::fseek(file, static_cast<long>(at), SEEK_SET) == 0) &&
                     std::fread(record.data(), 1, record.size(), file) == record.size();
  cursor = whole ? Cursor{at + record.size(), 'r'} : Cursor{};
  return whole;
}

template <class Cursor>
bool WriteAt(std::FILE* file, Cursor& cursor, std::uint64_t at, std::string_view record) {
  const bool whole = ((cursor.mode == 'w' && cursor.at == at) ||
                      std::fseek(file, static_cast<long>(at), SEEK_SET) == 0) &&
                     std::fwrite(record.data(), 1, record.size(), file) == record.size();
  cursor = whole ? Cursor{at + record.size(), 'w'} : Cursor{};
  return whole;
}

class RecordReader {
 public:
  explicit RecordReader(std::string_view record) : m_rest(record) {}
  bool Number(std::uint64_t& number, int bytes) {
    if (m_rest.size() < static_cast<std::size_t>(bytes)) return false;
    number = 0;
    for (int i = 0; i < bytes; ++i)
      number |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_rest[i])) << (8 * i);
    m_rest.remove_prefix(static_cast<std::size_t>(bytes));
    return true;
  }
  bool Text(std::string& text) {
    std::uint64_t size = 0;
    if (!Number(size, 4) || m_rest.size() < size) return false;
    text.assign(m_rest.substr(0, size));
    m_rest.remove_prefix(size);
    return true;
  }
  bool AtEnd() const { return m_rest.empty(); }

 private:
  std::string_view m_rest;
};

}  // namespace

bool CTaggedListWriter::StoreLines(std::size_t entry, const std::vector<Line>& lines) {
  std::string record;
  PutNumber(record, lines.size(), 4);
  for (const Line& line : lines) {
    record.push_back(line.kept ? 1 : 0);
    PutNumber(record, line.key.first, 8);
    PutNumber(record, line.key.second, 8);
    PutNumber(record, line.text.size(), 4);
    record += line.text;
    PutNumber(record, line.framed.size(), 4);
    record += line.framed;
    PutNumber(record, line.first.size(), 4);
    record += line.first;
    PutNumber(record, line.firstFramed.size(), 4);
    record += line.firstFramed;
  }
  if (m_Failed || record.size() > UINT32_MAX ||
      !WriteAt(m_Scratch.get(), m_LinesCursor, m_End, record)) {
    m_Failed = true;
    return false;
  }
  m_Stored[entry] = {m_End, static_cast<std::uint32_t>(record.size())};
  m_NamesAreas[entry] = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
    return NamesAreas(line.text) || NamesAreas(line.framed) || NamesAreas(line.first);
  });
  m_End += record.size();
  return true;
}

bool CTaggedListWriter::LoadLines(std::size_t entry, std::vector<Line>& lines) const {
  lines.clear();
  const Stored& stored = m_Stored[entry];
  if (m_Failed) return false;
  std::string record(stored.size, '\0');
  if (!ReadAt(m_Scratch.get(), m_LinesCursor, stored.at, record)) {
    m_Failed = true;
    return false;
  }
  RecordReader reader(record);
  std::uint64_t count = 0;
  bool whole = reader.Number(count, 4);
  for (std::uint64_t i = 0; whole && i < count; ++i) {
    Line line;
    std::uint64_t kept = 0;
    whole = reader.Number(kept, 1) && reader.Number(line.key.first, 8) &&
            reader.Number(line.key.second, 8) && reader.Text(line.text) &&
            reader.Text(line.framed) && reader.Text(line.first) && reader.Text(line.firstFramed);
    line.kept = kept != 0;
    lines.push_back(std::move(line));
  }
  if (!whole || !reader.AtEnd()) {
    lines.clear();
    m_Failed = true;
    return false;
  }
  return true;
}

void CTaggedListWriter::AppendLinesOf(std::size_t entry, std::string& out) const {
  std::vector<Line> lines;
  LoadLines(entry, lines);
  for (const Line& line : lines) {
    if (!line.kept) continue;
    out += line.text;
    out += '\n';
  }
}

namespace {

// Where an entry's lines stand: those before all, those in their own place, those after all.
int Rank(char place) {
  switch (place) {
    case 2:  // kBeforeAll
      return 0;
    case 1:  // kAfterAll
      return 2;
    default:
      return 1;
  }
}

}  // namespace

void CTaggedListWriter::InListOrder(std::vector<std::size_t>& entries) const {
  std::stable_sort(entries.begin(), entries.end(), [this](std::size_t a, std::size_t b) {
    return Rank(m_Place[a]) < Rank(m_Place[b]);
  });
}

bool CTaggedListWriter::WriteLines(const std::function<bool(std::string_view)>& write) const {
  std::vector<std::size_t> order(m_Headwords.size());
  for (std::size_t entry = 0; entry < order.size(); ++entry) order[entry] = entry;
  InListOrder(order);
  std::string lines;
  for (const std::size_t entry : order) {
    lines.clear();
    AppendLinesOf(entry, lines);
    if (m_Failed || (!lines.empty() && !write(lines))) return false;
  }
  return !m_Failed;
}

std::string CTaggedListWriter::Lines() const {
  std::string out;
  WriteLines([&out](std::string_view lines) {
    out += lines;
    return true;
  });
  return out;
}

void CTaggedListWriter::TextsOfLines(const CString& headword, const std::vector<Line>& lines,
                                     recheckscope::EntryTexts& texts, bool words) {
  texts.headword = words ? headword.str() : std::string();
  texts.sources.clear();
  texts.targets.clear();
  texts.areas.clear();
  for (const Line& line : lines) {
    for (const std::string* text : {&line.text, &line.framed, &line.first}) {
      if (text->empty()) continue;
      if (words) {
        texts.sources.emplace_back(FieldOf(*text, layout::kSourceField));
        texts.targets.emplace_back(FieldOf(*text, layout::kTargetField));
      }
      AnyAreaName(*text, [&texts](std::string_view name) {
        texts.areas.emplace_back(name);
        return false;
      });
    }
  }
}

std::vector<std::size_t> CTaggedListWriter::EntriesToCheck() {
  if (m_RoundOpen && !m_RoundRecorded) m_Recorded = false;
  m_RoundOpen = false;
  std::vector<std::size_t> entries = NextRound();
  // Imported back in the order the list is written, so each line meets what it will meet.
  InListOrder(entries);
  m_RoundOpen = !entries.empty();
  m_RoundRecorded = false;
  return entries;
}

std::vector<std::size_t> CTaggedListWriter::NextRound() {
  std::vector<std::size_t> entries;
  for (std::size_t entry = 0; entry < m_Recheck.size(); ++entry)
    if (m_Recheck[entry] != 0) entries.push_back(entry);
  if (!entries.empty()) return entries;
  const auto everyEntryWithLines = [this, &entries] {
    for (std::size_t entry = 0; entry < m_HasLines.size(); ++entry)
      if (m_HasLines[entry] != 0) entries.push_back(entry);
  };
  if (std::find(m_Changed.begin(), m_Changed.end(), 1) == m_Changed.end()) {
    // The narrower rounds came to rest: the list is checked whole once more, since what an
    // import reads from other entries is only known in part; a change it finds starts the
    // narrower rounds again. The lines written are then those a whole round gave back.
    if (m_WholeRoundOwed) {
      m_WholeRoundOwed = false;
      everyEntryWithLines();
    }
    return entries;
  }
  // What an entry's lines make may hang on the lines of others (a noun's gender on another
  // entry's verb): once lines changed or went, the entries that may come back otherwise
  // are checked with the list as it now stands.
  const auto withLines =
      static_cast<std::size_t>(std::count(m_HasLines.begin(), m_HasLines.end(), 1));
  if (withLines <= m_WholeRechecksUpTo) {
    everyEntryWithLines();
  } else if (m_OnlyWhatChanged) {
    if (!m_Recorded) m_WholeRoundOwed = true;
    for (std::size_t entry = 0; entry < m_Changed.size(); ++entry)
      if (m_Changed[entry] != 0 && m_HasLines[entry] != 0) entries.push_back(entry);
  } else {
    // What the import reads of other entries is known from the recordings; without them only
    // in part (the texts), and the whole list is checked once more at the end.
    if (!m_Recorded) m_WholeRoundOwed = true;
    std::vector<Line> lines;
    RecordedKeys keys;
    bool failed = false;
    entries = recheckscope::EntriesToCheck(
        m_Changed, m_HasLines,
        [this, &lines, &keys](std::size_t entry, recheckscope::EntryTexts& texts) {
          // What was recorded stands for the words: of the lines only the area names count
          // then, and an entry whose lines name none is not read at all.
          if (m_Recorded && m_NamesAreas[entry] == 0) {
            lines.clear();
          } else if (!LoadLines(entry, lines)) {
            return false;
          }
          TextsOfLines(m_Headwords[entry], lines, texts, !m_Recorded);
          texts.recorded = m_Recorded;
          if (m_Recorded) {
            if (!LoadKeys(entry, keys)) return false;
            texts.reads.swap(keys.reads);
            texts.writes.swap(keys.writes);
            texts.readsAnything = keys.readsAnything;
          }
          return true;
        },
        &failed);
    if (failed) m_Failed = true;
  }
  std::fill(m_Changed.begin(), m_Changed.end(), 0);
  // Lines that went (refused, or moved to another place) no longer stand where the rounds
  // before met them: a line of the entries that read them which moved on to its frames
  // since may come back in its first form now, and is checked so in this round.
  if (std::find(m_Went.begin(), m_Went.end(), 1) != m_Went.end()) {
    std::fill(m_Went.begin(), m_Went.end(), 0);
    GiveBackFirstForms(entries);
  }
  // Nothing that the search knows of may change: the owed whole round is the next.
  if (entries.empty() && m_WholeRoundOwed && !m_Failed) {
    m_WholeRoundOwed = false;
    everyEntryWithLines();
  }
  return entries;
}

namespace {

// The line `current` with the target field and all after it taken from `framed`: the frame
// of the translation alone, for a source whose frame the import reads as another headword
// ("look after s.o./s.th." filed under "look"). Empty when either line lacks the field.
std::string WithFramedTarget(std::string_view current, std::string_view framed) {
  const std::string_view tag = layout::TagOf(layout::kTargetField);
  const std::size_t own = current.find(tag);
  const std::size_t other = framed.find(tag);
  if (own == std::string_view::npos || other == std::string_view::npos) return {};
  return std::string(current.substr(0, own)) + std::string(framed.substr(other));
}

}  // namespace

long CTaggedListWriter::KeepWhatComesBack(std::size_t entry, std::string_view back) {
  // What came back: the keys of the entry's translations (as many as came).
  std::vector<Key> cameBack;
  if (!back.empty()) {
    taggedxml::ReadEntry(back, [&cameBack](const xmlNode* node) {
      for (const xmlNode* sense : Children(node, "sense")) {
        const std::string senseKey = Canonical(sense);
        for (const xmlNode* trans : Children(sense, "trans"))
          if (FirstChild(trans, "targetlemma") != nullptr)
            cameBack.push_back(TranslationKey(senseKey, trans));
      }
      return true;
    });
  }
  // A change to one line may change how the others of its entry come back (they share
  // senses), so an entry with a change is checked again, all its lines.
  std::vector<Line> lines;
  if (!LoadLines(entry, lines)) return 0;
  bool changed = false;
  bool left = false;
  bool moved = false;  // the entry's lines go to another place of the list
  long refused = 0;
  for (Line& line : lines) {
    if (!line.kept) continue;
    const auto found = std::find(cameBack.begin(), cameBack.end(), line.key);
    if (found != cameBack.end()) {
      cameBack.erase(found);
      left = true;
      continue;
    }
    changed = true;
    // Written with its frames, it may come back the same: checked again so, and after that
    // with the translation's frame alone.
    if (!line.framed.empty()) {
      std::string targetOnly = WithFramedTarget(line.text, line.framed);
      // Taken once: the line it is tried after has the same translation's frame.
      const bool another = !targetOnly.empty() && targetOnly != line.framed &&
                           targetOnly != line.text && targetOnly.size() <= layout::kLongestLine;
      if (line.first.empty()) {
        line.first = line.text;
        line.firstFramed = line.framed;
      }
      line.text = std::move(line.framed);
      line.framed = another ? std::move(targetOnly) : std::string();
      left = true;
      continue;
    }
    // What the import guessed from the entries before it (a compound's gender from its
    // head) may come back as stored where other entries stand before it: after all of them,
    // or before all of them. Only then is the line refused. A line that went through its
    // frames came back otherwise for what it says itself, not for what stands before it.
    if (m_Place[entry] != kBeforeAll && line.first.empty()) {
      moved = true;
      left = true;
      continue;
    }
    const std::string_view text = line.text;
    const std::size_t target = text.find(layout::TagOf(layout::kTargetField));
    const std::size_t end = text.find(layout::TagOf(layout::kPosField));
    const std::size_t from = target + layout::TagOf(layout::kTargetField).size();
    m_Refused.push_back({m_Headwords[entry],
                         CString(target == std::string::npos || end == std::string::npos
                                     ? std::string()
                                     : std::string(text.substr(from, end - from))),
                         Refusal::kNotRoundTrippable});
    line.kept = false;
    --m_LineCount;
    ++refused;
  }
  // The frames a line moved on to may have been called for by a line of its entry that has
  // now gone, or by the place the entry left: each starts again from its first form, as an
  // export of what the lines give would write it (the first form that comes back). Only a
  // refusal or a move goes back so; a line is refused once and an entry moves twice at
  // most, so the rounds come to an end.
  if (moved) m_Place[entry] = m_Place[entry] == kOwnPlace ? kAfterAll : kBeforeAll;
  if (refused != 0 || moved) {
    for (Line& line : lines) line.GiveBackFirstForm();
  }
  if (changed) {
    StoreLines(entry, lines);
    m_Changed[entry] = 1;
    m_MovedOn[entry] = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
      return line.kept && !line.first.empty();
    });
  }
  if (refused != 0 || moved) m_Went[entry] = 1;
  m_HasLines[entry] = left ? 1 : 0;
  // An entry in another place is checked with the entries it reads, as the list puts them
  // before it (the round of what changed), not on its own: alone it meets none of them.
  m_Recheck[entry] = changed && left && !moved ? 1 : 0;
  return refused;
}

void CTaggedListWriter::GiveBackFirstForms(const std::vector<std::size_t>& entries) {
  // A round of the whole list checks every entry that reads those given back; a narrower one
  // may lack some, which the next round's search then takes.
  const bool whole = entries.size() ==
                     static_cast<std::size_t>(std::count(m_HasLines.begin(), m_HasLines.end(), 1));
  std::vector<Line> lines;
  for (const std::size_t entry : entries) {
    if (m_MovedOn[entry] == 0 || !LoadLines(entry, lines)) continue;
    for (Line& line : lines) line.GiveBackFirstForm();
    StoreLines(entry, lines);
    m_MovedOn[entry] = 0;
    if (!whole) m_Changed[entry] = 1;
  }
}

KeyRecording CTaggedListWriter::RecordingFor(const std::vector<std::size_t>& entries) {
  KeyRecording recording;
  m_RoundWhole = entries.size() ==
                 static_cast<std::size_t>(std::count(m_HasLines.begin(), m_HasLines.end(), 1));
  recording.numberDigits = m_RoundWhole ? 0 : m_NumberDigits;
  std::vector<Line> lines;
  for (const std::size_t entry : entries) {
    LoadLines(entry, lines);
    recording.linesPerEntry.push_back(static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.kept; })));
  }
  recording.keysOf = [this, entries, whole = m_RoundWhole](std::size_t index,
                                                           const RecordedKeys& keys) {
    if (index < entries.size()) KeepKeys(entries[index], keys, whole);
  };
  return recording;
}

void CTaggedListWriter::RoundRecorded(const KeyRecording& recording) {
  if (recording.failed) {
    // From now on the texts decide, and the whole list is checked once more at the end.
    m_Recorded = false;
    if (!m_RoundWhole) m_WholeRoundOwed = true;
    return;
  }
  m_RoundRecorded = true;
  if (m_RoundWhole)
    m_NumberDigits = std::max(m_NumberDigits, recording.widestNumber);
  else if (recording.indexMayOverflow)
    m_WholeRoundOwed = true;
}

namespace {

void PutHashes(std::string& out, const std::vector<std::uint64_t>& hashes) {
  PutNumber(out, hashes.size(), 4);
  for (const std::uint64_t hash : hashes) PutNumber(out, hash, 8);
}

bool GetHashes(RecordReader& reader, std::vector<std::uint64_t>& hashes) {
  std::uint64_t count = 0;
  if (!reader.Number(count, 4)) return false;
  // Grown as the hashes are read: a damaged count costs no more memory than the record.
  hashes.clear();
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t hash = 0;
    if (!reader.Number(hash, 8)) return false;
    hashes.push_back(hash);
  }
  return true;
}

// Whether every hash of `part` is one of `whole` (both sorted).
bool Within(const std::vector<std::uint64_t>& part, const std::vector<std::uint64_t>& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

std::vector<std::uint64_t> Joined(const std::vector<std::uint64_t>& a,
                                  const std::vector<std::uint64_t>& b) {
  std::vector<std::uint64_t> out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

}  // namespace

bool CTaggedListWriter::LoadKeys(std::size_t entry, RecordedKeys& keys) const {
  keys.reads.clear();
  keys.writes.clear();
  keys.readsAnything = false;
  if (m_Failed) return false;
  const Stored& at = m_KeysAt[entry];
  if (at.size == 0) return true;
  std::string record(at.size, '\0');
  if (!ReadAt(m_KeysScratch.get(), m_KeysCursor, at.at, record)) {
    m_Failed = true;
    return false;
  }
  RecordReader reader(record);
  std::uint64_t anything = 0;
  if (!reader.Number(anything, 1) || !GetHashes(reader, keys.reads) ||
      !GetHashes(reader, keys.writes) || !reader.AtEnd()) {
    m_Failed = true;
    return false;
  }
  keys.readsAnything = anything != 0;
  return true;
}

void CTaggedListWriter::KeepKeys(std::size_t entry, const RecordedKeys& keys, bool whole) {
  RecordedKeys kept;
  if (!whole) {
    if (!LoadKeys(entry, kept)) return;
    // What a narrower round found the entry reading or writing anew may tie it to entries
    // the search did not take: it is searched from once more.
    const bool grew = !Within(keys.reads, kept.reads) || !Within(keys.writes, kept.writes) ||
                      (keys.readsAnything && !kept.readsAnything);
    if (!grew) return;
    m_Changed[entry] = 1;
    kept.reads = Joined(kept.reads, keys.reads);
    kept.writes = Joined(kept.writes, keys.writes);
    kept.readsAnything = kept.readsAnything || keys.readsAnything;
  }
  const RecordedKeys& record = whole ? keys : kept;
  std::string out;
  out.push_back(record.readsAnything ? 1 : 0);
  PutHashes(out, record.reads);
  PutHashes(out, record.writes);
  if (m_Failed || out.size() > UINT32_MAX ||
      !WriteAt(m_KeysScratch.get(), m_KeysCursor, m_KeysEnd, out)) {
    m_Failed = true;
    return;
  }
  m_KeysAt[entry] = {m_KeysEnd, static_cast<std::uint32_t>(out.size())};
  m_KeysEnd += out.size();
}
