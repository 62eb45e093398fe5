#include "apps/parlora/entryview.h"

#include <algorithm>
#include <array>
#include <vector>

#include "apps/parlora/damagedentry.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/richtextwindow.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "display/xmlhelpers.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/richtext/document.h"

namespace parlora {
namespace {

constexpr int kAllFields = 0xffffff;
constexpr int kEntryFontSize = 4;  // Glossview's default size selector
constexpr int kTwipsPerSpace = 100;
constexpr int kMaxIndent = 24;
// Stand-ins for the marks while the line is still Windows-1252 (control characters, which
// the entry text never holds and the conversion keeps); they become « and » in UTF-8.
constexpr char kOpen = '\x01';
constexpr char kClose = '\x02';
constexpr char kNoBreakSpace = '\xA0';

// The speaker button of the page (a symbol the entry window turns into an icon): the
// terminal cannot play the word, so it shows nothing there.
bool IsSpeakerButton(const richtext::Field& field) {
  return field.type == richtext::kLinkField && field.link == "//text2speech";
}

bool IsTranslationLink(const richtext::Field& field) {
  return field.type == richtext::kLinkField && field.link.size() > 1 && field.link[0] == 'T' &&
         field.link[1] >= '0' && field.link[1] <= '9';
}

// Blank lines at the start and the end go, and runs of them become one.
std::string TidyLines(const std::vector<std::string>& lines) {
  std::string out;
  bool pendingBlank = false;
  for (const std::string& line : lines) {
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) {
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += "\n";
    pendingBlank = false;
    out += line.substr(0, end + 1);
    out += "\n";
  }
  return out;
}

}  // namespace

bool IsBeingEdited(const HostSession& session, const std::string& headword) {
  if (headword.empty() || headword.size() >= LEX_MAX_HEADWORD) return false;
  // Not cleared first: the engine writes every entry of the list (19 KB).
  std::array<DictListEntry, LEX_DICT_COUNT> list;
  if (DictGetDictList(session.Handle(), list.data()) != 0) return false;
  for (int dict = 0; dict < LEX_DICT_COUNT; ++dict) {
    if (list[static_cast<std::size_t>(dict)].present == 0) continue;
    // Outside a transaction the read only asks for the entry's lock; it takes none.
    char index[LEX_MAX_INDEX] = {};
    char found[LEX_MAX_HEADWORD] = {};
    if (DictGetLemmaIndexes(session.Handle(), dict, headword.c_str(), LEX_MODE_EXACT, index,
                            found) == LEX_LOCKED)
      return true;
  }
  return false;
}

std::string BeingEditedText(const std::string& headword) {
  return ForTerminal(headword) + " is being edited by another user; try again when it is saved";
}

std::optional<CString> BuildEntryXml(const HostSession& session, const CString& headword,
                                     int selector) {
  if (selector < 0) selector = session.Value();
  XMLSetUp(session.InterfaceLanguage(), session.LanguagePair(), kAllFields, kAllFields,
           session.Handle(), selector, 1, session.Value());
  CStringList words;
  words.AddTail(headword);
  CString xml;
  if (XMLBuild(&words, &xml) != 0) {
    if (IsBeingEdited(session, headword.str())) throw CommandError(BeingEditedText(headword.str()));
    if (EntryReadsDamaged(session, headword.str()))
      throw CommandError(DamagedEntryText(session.Handle(), headword.view()));
    throw CommandError("the entry of \"" + ForTerminal(headword.view()) +
                       "\" could not be written as XML");
  }
  if (xml.IsEmpty()) return std::nullopt;
  return xml;
}

CString EntryHtml(const CString& entryXml) {
  XMLHelpers helpers;
  helpers.XMLEntry(entryXml);
  helpers.SetFontSize(kEntryFontSize);
  CString unused;
  helpers.XML2HTML(CString(), unused);
  return helpers.m_html;
}

std::string ControlText(const CString& html) {
  RichTextWindow control;
  if (!control.LoadHtml(html.view())) throw CommandError("the entry page did not load");
  const richtext::Document& doc = control.Document();
  const std::string& text = doc.Text();
  std::vector<std::string> lines;
  std::string line;
  const auto startLine = [&](int position) {
    const int indent = doc.Paragraph(doc.ParagraphOf(position)).values[0] / kTwipsPerSpace;
    line.assign(static_cast<std::size_t>(std::min(std::max(indent, 0), kMaxIndent)), ' ');
  };
  startLine(0);
  // Where a translation opens and where one ends (the position after its last character).
  std::vector<char> opens(static_cast<std::size_t>(doc.Length()) + 1, 0);
  std::vector<char> closes(opens.size(), 0);
  std::vector<char> hidden(opens.size(), 0);
  for (const richtext::Field& field : doc.Fields()) {
    if (IsSpeakerButton(field)) {
      for (int i = field.start; i < field.end; ++i) hidden[static_cast<std::size_t>(i)] = 1;
    }
    if (!IsTranslationLink(field) || field.end <= field.start) continue;
    opens[static_cast<std::size_t>(field.start)] = 1;
    closes[static_cast<std::size_t>(field.end)] = 1;
  }
  for (int at = 0; at < doc.Length(); ++at) {
    const auto i = static_cast<std::size_t>(at);
    if (closes[i]) line += kClose;
    if (opens[i]) line += kOpen;
    if (text[i] == '\n') {
      lines.push_back(ForTerminal(line));
      startLine(at + 1);
    } else if (!hidden[i]) {
      line += text[i] == kNoBreakSpace ? ' ' : text[i];
    }
  }
  if (closes.back()) line += kClose;
  lines.push_back(ForTerminal(line));
  // The marks went through the conversion as control characters; now they become « ».
  for (std::string& l : lines) {
    std::string marked;
    for (const char c : l) {
      if (c == kOpen) {
        marked += "\xC2\xAB";
      } else if (c == kClose) {
        marked += "\xC2\xBB";
      } else {
        marked += c;
      }
    }
    l = std::move(marked);
  }
  return TidyLines(lines);
}

}  // namespace parlora
