// The display pass of the entry window after a page is loaded (hidden kinds collapsed,
// labels coloured, the vocabulary of the entry collected), the field icons and the arrow at
// the preferred translation.

#include <algorithm>

#include "display/txwindow.h"
#include "display/txwindow_parts.h"
#include "display/xmlhelpers.h"

using namespace txwindow;

namespace {

struct KindIcon {
  int kind;
  const char* icon;
};
// Looked up by the kind number that InterpretLink returns. A kind without a row here, such as 512,
// makes ShowFieldIcon return -1 before it touches the field.
constexpr KindIcon kKindIcons[] = {
    {1, "Img\\m.png"}, {2, "Img\\t.png"},  {4, "Img\\pfeilblau.png"},
    {8, "Img\\c.png"}, {16, "Img\\s.png"}, {32, "Img\\ex.png"},
};

}  // namespace

// --- the display pass, with the vocabulary of the entry ---

void TXWindow::ProcessMarkedFields(int listArg) {
  // The vocabulary is rebuilt from the page on each pass. Without m_pXMLSource the fields are
  // still hidden and coloured, but nothing is collected.
  if (m_pXMLSource) m_pXMLSource->m_vokabs.RemoveAll();
  m_LastTranslation.Empty();
  CString sourceText, sourceLink, translation, description;
  int sourceField = 0;
  int translationField = 0;
  // True only in a step that has just read a translation or a description, so other fields add no
  // record.
  bool pending = false;

  int field = static_cast<int>(Tx(richtext::TX_FIELDNEXT, 0, richtext::kFilterLinks));
  // Follows the walk and ends as the number of the last link field, the upper bound that
  // ChangeActiveField and SetFieldFocussed check against.
  if (field) m_LastField = static_cast<UINT>(field);
  while (field) {
    CString link;
    MyGetLinkLocation(field, link);
    CString text;
    int state = 0;
    const int kind = InterpretLink(link, text, &state);
    CollapseHidden(kind, field, text);
    if (m_pXMLSource) {
      if (kind == kTranslation) {
        MyFieldGetText(field, translation);
        translationField = field;
        pending = true;
      } else if (kind == kDescription) {
        MyFieldGetText(field, description);
        pending = true;
      } else if (kind == kWord) {
        MyFieldGetText(field, sourceText);
        MyGetLinkLocation(field, sourceLink);
        sourceField = field;
      }
    }
    SetLinkStyle(field, kind);
    Tx(richtext::TX_FIELDSETATTRIBUTES, static_cast<WPARAM>(field), 5122);

    field = static_cast<int>(
        Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(field), richtext::kFilterLinks));
    if (field) {
      m_LastField = static_cast<UINT>(field);
      int range[2] = {0, 0};
      Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range));
      m_EndOfLastField += static_cast<UINT>(range[1]);
    }

    // By now field already names the next field, so the record has to use the numbers remembered
    // when the texts were read.
    if (m_pXMLSource && pending && !translation.IsEmpty() && !sourceText.IsEmpty()) {
      hvVokab record;
      record.sourceLink = sourceLink;
      record.sourceText = sourceText;
      record.translation = translation;
      record.description = description;
      record.sourceField = sourceField;
      record.translationField = translationField;
      record.listArgument = listArg;
      auto& list = m_pXMLSource->m_vokabs;
      // A description that follows its translation gives a second record for the same pair of
      // fields, which replaces the first. With the word in field 3, the translation in 5 and the
      // description in 7, field 5 adds a record without description and field 7 swaps it for the
      // complete one.
      for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the element's own position is kept for RemoveAt. The loop must
        // end right after the removal, because old then refers to a deleted element.
        const POSITION at = pos;
        const hvVokab& old = list.GetNext(pos);
        if (old.sourceField == sourceField && old.translationField == translationField) {
          list.RemoveAt(at);
          break;
        }
      }
      list.AddTail(record);
    }
    pending = false;
    // Emptied after each step so that it cannot slip into the record of the next translation. The
    // word and the translation stay, since later fields may still belong to them.
    description.Empty();
  }
}

// --- colours and icons ---

bool TXWindow::SetLinkStyle(int field, int kind) {
  COLORREF colour = 0;
  bool coloured = true;
  switch (kind) {
    case kWord:
      colour = m_Colors[kWordColour];
      break;
    case kIntro:
    case kPartOfSpeech:
      colour = m_Colors[kLabelColour];
      break;
    case kTermDbNameUser:
      colour = m_Colors[kUserTermDbColour];
      break;
    case kTermDbNameAdded:
      colour = m_Colors[kAddedTermDbColour];
      break;
    default:
      // A kind without a colour of its own keeps its text as it is and still counts as success.
      coloured = false;
  }
  bool result = true;
  if (coloured) {
    if (field < 0 || !SelectField(field)) {
      result = false;
    } else {
      Tx(richtext::TX_SETTEXTCOLOR, richtext::kColourSelection, static_cast<LPARAM>(colour));
    }
  }
  // Reached on each path, so the selection made only to carry the colour does not stay in the
  // window.
  ClearSelection();
  return result;
}

// Field ranges count characters from 1 and include both ends, while a selection is given by the
// gaps between characters: range 5 to 9 becomes selection 4 to 9, which is five characters. A
// failed query or a reversed range returns false and leaves the selection alone. On success the
// caller has to clear it.
bool TXWindow::SelectField(int field) {
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return false;
  if (range[1] < range[0]) return false;
  int selection[2] = {range[0] - 1, range[1]};
  Tx(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(selection));
  return true;
}

void TXWindow::UnderlineSelection() {
  const LRESULT value = Tx(richtext::TX_GETCHARFORMAT);
  // Zero from the control leaves the formatting untouched.
  if (value == 0) return;
  BYTE answer[8] = {};
  Tx(richtext::TX_SETCHARFORMAT, static_cast<WPARAM>(value + 0x10000),
     reinterpret_cast<LPARAM>(answer));
}

// Swaps the field's text for two blanks, puts the icon of the kind at its start and takes the
// prefix off the link, so that InterpretLink reports the field as expanded from then on. Returns
// the position of the picture, or -1 if there is none.
int TXWindow::ShowFieldIcon(int field, int kind, CString link) {
  const char* icon = nullptr;
  for (const KindIcon& k : kKindIcons)
    if (k.kind == kind) icon = k.icon;
  if (!icon) return -1;
  Tx(richtext::TX_FIELDSETTEXT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>("  "));
  // The range is asked for after the text was replaced, because the two blanks change where the
  // field ends.
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return -1;
  const int position = std::min(range[0], range[1]);
  const CString path = CString(m_WorkingDir) + icon;
  const BOOL inserted = TxInsertPicture(path.GetString(), position);
  TxChangeLink(field, link.Mid(std::min(kPrefixLength, link.GetLength())).GetString());
  return inserted ? position : -1;
}

// --- the preferred translation ---

int TXWindow::HighLightPreferred(const CString& senseLink, char*, int n) {
  m_SenseField = 0;
  m_PreferredField = 0;
  CString needle;
  // The dashes on both sides make the number match as a whole: for n = 3 the needle "-3-" is found
  // in "T5-3-1" but not in "T5-13-1".
  needle.Format("-%d-", n);
  bool senseFound = false;
  for (int f = static_cast<int>(Tx(richtext::TX_FIELDNEXT, 0, richtext::kFilterLinks)); f != 0;
       f = static_cast<int>(
           Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(f), richtext::kFilterLinks))) {
    CString link;
    MyGetLinkLocation(f, link);
    CString text;
    int state = 0;
    const int kind = InterpretLink(link, text, &state);
    if (kind != kWord && kind != kTranslation) continue;
    // Until the field with exactly the sense link has turned up, translations are passed over;
    // only those behind it can be preferred. With n = 0 the first of them is taken.
    if (!senseFound) {
      if (link.Compare(senseLink) == 0) {
        m_SenseField = static_cast<UINT>(f);
        senseFound = true;
      }
      continue;
    }
    if (kind != kTranslation) continue;
    if (n != 0 && link.Mid(1).Find(needle) == -1) continue;
    int range[2] = {0, 0};
    Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(f), reinterpret_cast<LPARAM>(range));
    const int p = std::min(range[0], range[1]);
    // Selects the single character in front of the field. For a field that starts at 10 the
    // selection is 8 to 9, and the arrow goes in at 8.
    int selection[2] = {p - 2, p - 1};
    Tx(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(selection));
    Tx(richtext::TX_REFRESH, 0, 0);
    Tx(richtext::TX_FIELDSETMARKED, static_cast<WPARAM>(f - 1), 1);
    const CString path =
        CString(m_WorkingDir) + (m_IconSize == 8 ? "Img\\pfeil14.png" : "Img\\pfeil.png");
    TxInsertPicture(path.GetString(), p - 2);
    ClearSelection();
    m_PreferredField = static_cast<UINT>(f);
    return 0;
  }
  // No translation matched. m_SenseField keeps its value if the sense was found, so ShowPreferred
  // can still scroll there.
  ClearSelection();
  return -1;
}

void TXWindow::ShowPreferred() {
  if (m_PreferredField) {
    Tx(richtext::TX_FIELDSCROLLTO, 0, static_cast<LPARAM>(m_PreferredField));
    RECT client;
    CWnd* const control = LiveControl();
    if (control) control->GetClientRect(&client);
    if (control && TextTallerThan(client)) {
      // Moves the view back by a third of the window height, so that the translation has some text
      // above it. A client area of 600 pixels at 15 twips each is 9000 twips, and the scroll
      // position drops by 3000.
      const float twips = (client.bottom - client.top) * CalcTWpPX();
      const LRESULT position = Tx(richtext::TX_GETPROPERTY, richtext::kPropVertScroll);
      const LRESULT lowered = position - static_cast<LRESULT>(twips / 3);
      Tx(richtext::TX_SETSCROLLPOS, richtext::kPropVertScroll, lowered);
    }
  } else if (m_SenseField) {
    Tx(richtext::TX_FIELDSCROLLTO, 0, static_cast<LPARAM>(m_SenseField));
  }
  // Both marks serve one call only; another scroll needs a new HighLightPreferred.
  m_SenseField = 0;
  m_PreferredField = 0;
}
