// edit WORD: the library's Edit Dictionary Entry dialog on the entry, as the host's look-up
// window opens it for Edit: the dialog, and every dialog and message box it opens, goes to
// the terminal player, which shows the entry text with its field numbers. The dialog's Save
// stores the entry in the active dictionary inside a transaction, which ends only when the
// dialog ends with OK; any other end (Cancel, a save that failed) aborts it, taking back
// whatever part of a save was written. The stored entry is shown afterwards.
//
// The entry is read inside the transaction, so the engine locks it against other sessions
// while it is being edited (24: locked). An entry that only the demo dictionary holds is
// copied into your dictionary first, when you agree (a message box asks): the demo
// dictionary is read only, and the edit model edits the active dictionary's senses only.
// The copy is part of the transaction: leaving without saving takes it back.

#include <memory>
#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/transaction.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "editing/dialogs/editentrydlg.h"
#include "editing/dialogs/systementrycopy.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/entrydamage.h"
#include "editing/entrytextview.h"
#include "editing/subjectareanames.h"
#include "editing/subjectareas/areachangecommit.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/winstyles.h"
#include "platform/classlib/wndclass.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/richtext/control.h"
#include "platform/richtext/dump.h"

namespace parlora {
namespace {

constexpr int kAllFields = 0xffff;
constexpr int kEntryViewId = 100;
constexpr int kFieldTextSize = 2048;

// edit changes a word a dictionary holds; a new one starts in the look-up window.
std::string NewWordHint(const std::string& headword) {
  return "parlora: to make \"" + ForTerminal(headword) + "\" a new word: parlora lookup \"" +
         ForTerminal(headword) + "\" and New (Alt+N)\n";
}

// A field's name in the list after Save: a translation's word is its translation, not a
// headword.
const char* KindName(int kind, bool ofTranslation) {
  switch (kind) {
    case kFieldSenseNumber:
      return "sense number";
    case kFieldTranslationNumber:
      return "translation number";
    case kFieldInflection:
      return "inflection";
    case kFieldSyntax:
      return "complements";
    case kFieldHeadword:
      return ofTranslation ? "translation" : "headword";
    case kFieldSubjectAreas:
      return "subject areas";
    case kFieldDescription:
      return "description";
    case kFieldRegion:
      return "region";
    default:
      return "field";
  }
}

// True when the field shows its label in place of a value ("Sachgebiet(e)", "Beschreibung"):
// the word has no subject areas or no description.
bool IsEmptyField(int kind, CEditSense* sense, CEditTStruct* translation) {
  if (kind != kFieldSubjectAreas && kind != kFieldDescription) return false;
  CEditWord* word = translation != nullptr ? translation->m_pTargetEditWord
                    : sense != nullptr     ? sense->m_pSourceEditWord
                                           : nullptr;
  if (word == nullptr || word->m_pWord == nullptr) return false;
  if (kind == kFieldDescription) return word->m_pWord->m_Description.IsEmpty();
  // Areas as the field shows them: a key whose area was removed shows none.
  int shown = 0;
  RefreshedSubjectAreaNames(*word->m_pWord, &shown);
  return shown == 0;
}

// The host's window: the parent of the entry view and of the library's dialogs.
class HostFrame {
 public:
  HostFrame() {
    const RECT rect{0, 0, 800, 600};
    if (!m_frame.CreateEx(0, "ParloraFrame", "Parlora", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect,
                          nullptr, 0))
      throw CommandError("the host window could not be made");
    richtext::RegisterControlClass();
    const RECT client{0, 0, 780, 560};
    const HWND control = CreateWindowEx(0, richtext::kControlClass, "", WS_CHILD | WS_VISIBLE,
                                        client, m_frame.GetSafeHwnd(), kEntryViewId, nullptr);
    if (control == nullptr || !m_view.AttachControl(control))
      throw CommandError("the entry view could not be made");
  }
  ~HostFrame() { m_frame.DestroyWindow(); }
  HostFrame(const HostFrame&) = delete;
  HostFrame& operator=(const HostFrame&) = delete;

  CWnd& Window() { return m_frame; }
  CEntryTextView& View() { return m_view; }

 private:
  CWnd m_frame;
  CEntryTextView m_view;  // declared after the frame: destroyed (with its control) first
};

class EntryEditor {
 public:
  EntryEditor(CommandContext& context, std::string headword, bool extended)
      : m_context(context), m_headword(std::move(headword)), m_extended(extended) {}

  int Run(const std::string& typed);

 private:
  // Loads the entry from dictionary (or set) `from`; the engine's result.
  int Load(int from);
  void Show();
  bool Save();
  // Asks whether to copy the entry of the demo dictionary, and copies it; false when not.
  bool CopyIntoUserDictionary(const std::string& typed);
  // Runs the entry dialog; true when it saved.
  bool RunEntryDialog();

  CommandContext& m_context;
  std::string m_headword;
  bool m_saveRefused = false;  // the dialog's save was refused (it said why)
  bool m_extended;             // the dialog opens in extended coding: the complement dialogs
  std::unique_ptr<CEditLemma> m_entry;
  HostFrame m_frame;
};

int EntryEditor::Load(int from) {
  int result = -1;
  std::string word = m_headword;
  m_entry =
      std::make_unique<CEditLemma>(m_context.session.LanguagePair(), from, word.data(), &result);
  return result;
}

void EntryEditor::Show() {
  CEntryTextView& view = m_frame.View();
  // Rendered as the entry dialog renders an entry it opens, so that what is printed after the
  // Save is what the dialog showed before it and shows when reopened: the senses of your
  // dictionary, no dictionary line, no sense-level subject areas (a sense's areas are its
  // translations', shown with each).
  const int flags = kRenderEditable | kRenderNoDictLine | kRenderActiveOnly | kRenderFirst |
                    (m_extended ? kRenderExtended : 0);
  m_entry->Render(&view, flags, kAllFields & ~kShowSubjectAreas, kAllFields,
                  m_context.session.UiOffset());
  const richtext::Document* doc = richtext::DocumentOf(view.GetSafeHwnd());
  m_context.out << "\n" << ForTerminal(doc != nullptr ? richtext::DumpText(*doc) : "") << "\n";
  m_context.out << "Fields:\n";
  for (int id = 1; id <= view.GetLastFieldId(); ++id) {
    char text[kFieldTextSize] = {};
    view.GetFieldText(id, text);
    CEditSense* sense = nullptr;
    CEditTStruct* translation = nullptr;
    const int kind = id == m_entry->m_HeadwordFieldId ? kFieldHeadword
                                                      : m_entry->FindField(id, sense, translation);
    m_context.out << "  " << id << "  " << KindName(kind, translation != nullptr) << ": "
                  << (IsEmptyField(kind, sense, translation) ? "(empty)" : ForTerminal(text))
                  << "\n";
  }
}

bool EntryEditor::CopyIntoUserDictionary(const std::string& typed) {
  // The box speaks the language of its buttons: the library's dialogs are English under
  // the English interface and German under every other.
  const std::string question =
      m_context.session.UiOffset() == 10000
          ? "\"" + m_headword +
                "\" is only in the demo dictionary, which cannot be changed.\n"
                "Copy the entry into your dictionary to edit it there?"
          : "\"" + m_headword +
                "\" steht nur im Demo-W\xF6rterbuch, das nicht ge\xE4ndert werden kann.\n"
                "Den Eintrag in Ihr W\xF6rterbuch kopieren, um ihn dort zu bearbeiten?";
  const int result =
      OfferSystemEntryCopy(m_frame.Window().GetSafeHwnd(), *m_entry, question.c_str());
  if (result == kSystemCopyDeclined) {
    m_context.out << "\"" << typed << "\" stays as it is.\n";
    return false;
  }
  if (result != 0) {
    throw CommandError("the entry could not be copied: " +
                       EngineResultText(m_context.session.Handle(), result));
  }
  // The copy is stored on its own, before the dialog opens: an open dialog holds only its
  // entry's lock, never the dictionary's write transaction, which would keep every other
  // writer out while the person works.
  if (const int committed = LexCommitChanges(m_context.session.Handle(), LEX_DICT_ACTIVE);
      committed != 0) {
    throw CommandError("the entry could not be copied: " +
                       EngineResultText(m_context.session.Handle(), committed));
  }
  return true;
}

bool EntryEditor::RunEntryDialog() {
  // The library's dialogs are German and English; like its look-up window, every interface
  // but English gets the German ones.
  const int uiOffset = m_context.session.UiOffset() == 10000 ? 10000 : 0;
  CEditEntryDlg dialog(static_cast<UINT>(CEditEntryDlg::kTemplate + uiOffset), &m_frame.Window(),
                       m_context.session.LanguagePair(), uiOffset, CString(m_headword.c_str()),
                       CString(""), m_extended ? 1 : 0);
  const INT_PTR end = dialog.DoModal();
  m_headword = dialog.GetHeadword().str();  // a renamed entry is stored under its new name
  m_saveRefused = dialog.SaveRefused();
  return end == IDOK;
}

int EntryEditor::Run(const std::string& typed) {
  const int handle = m_context.session.Handle();
  {
    DictionaryTransaction transaction(handle, LEX_DICT_ACTIVE);
    int result = Load(LEX_DICT_ACTIVE);
    bool inDemoOnly = false;
    if (result == LEX_NOT_FOUND && m_context.session.HasDemo()) {
      result = Load(LEX_DICT_SYSTEM);
      inDemoOnly = result == 0;
    }
    if (result == LEX_LOCKED) {
      m_context.err << "parlora: " << BeingEditedText(m_headword) << "\n";
      return kExitFailure;
    }
    if (result == LEX_NOT_FOUND) {
      m_context.err << NotFoundLine(typed, m_headword) << NewWordHint(m_headword);
      return kExitFailure;
    }
    // A damaged entry opens no dialog: it would save the entry without what could not be
    // read, or offer an empty new one over it.
    if (result == LEX_E_FORMAT || (result == 0 && UnreadableSenses(*m_entry) > 0)) {
      // Said as every other reader says it; that nothing was changed on a line of its own.
      m_context.err << DamagedEntryLine(m_context.session.Handle(), m_headword)
                    << "parlora: nothing was changed\n";
      return kExitFailure;
    }
    if (result != 0) {
      throw CommandError("the entry did not load: " +
                         EngineResultText(m_context.session.Handle(), result));
    }
    if (inDemoOnly && !CopyIntoUserDictionary(typed)) return 0;
    m_context.out << "Editing \"" << typed << "\" in your dictionary.\n";
    m_entry.reset();  // the dialog loads the entry itself
    // Changes of the subject-area tree are stored as they are made, whatever becomes of the
    // entry: a Cancel after one does not leave the person believing nothing was stored.
    const long areaCommitsBefore = AreaChangesCommitted();
    if (!RunEntryDialog()) {
      // The copy was stored on its own; the entry's lock, held throughout, kept everyone
      // else off it, so taking it back leaves the dictionary as it was.
      if (inDemoOnly && Load(LEX_DICT_ACTIVE) == 0) {
        m_entry->DeleteEntry(LEX_DICT_ACTIVE);
        if (m_entry->SaveInDB(0) != 0 || transaction.End() != 0)
          m_context.err << "parlora: the copy of \"" << ForTerminal(m_headword)
                        << "\" stays in your dictionary\n";
      }
      if (AreaChangesCommitted() != areaCommitsBefore)
        m_context.out << "The entry was not saved; the changes to the subject-area list were "
                         "saved as they were made.\n";
      else
        m_context.out << "Nothing saved.\n";
      return m_saveRefused ? kExitFailure : 0;
    }
    if (const int ended = transaction.End(); ended != 0) {
      m_context.err << "parlora: the entry was not saved: "
                    << EngineResultText(m_context.session.Handle(), ended) << "\n";
      return kExitFailure;
    }
  }
  // Read back from the dictionary: what was stored.
  const int reloaded = Load(LEX_DICT_ACTIVE);
  if (reloaded == LEX_NOT_FOUND) {
    m_context.out << "Saved. Your dictionary no longer holds \"" << ForTerminal(m_headword)
                  << "\".\n";
    return 0;
  }
  if (reloaded == LEX_LOCKED) {
    // The Save committed; another user opened the entry the moment its lock was free, so
    // what was stored cannot be read back now. That is no failure of the Save.
    m_context.out << "Saved. Another user is editing \"" << ForTerminal(m_headword)
                  << "\" now; it is not shown.\n";
    return 0;
  }
  if (reloaded != 0) {
    m_context.err << "parlora: the saved entry did not load again: "
                  << EngineResultText(m_context.session.Handle(), reloaded) << "\n";
    return kExitFailure;
  }
  m_context.out << "Saved. Your dictionary now holds:\n";
  Show();
  return 0;
}

}  // namespace

int RunEdit(CommandContext& context, const Invocation& invocation) {
  const std::string& typed = invocation.words.front();
  EntryEditor editor(context, HeadwordArgument(typed), invocation.Has("--extended"));
  return editor.Run(typed);
}

}  // namespace parlora
