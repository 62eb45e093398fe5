// edit WORD: the entry in the library's edit model, rendered editable into a rich-text
// control of the host; the person picks a field by its number and the edit model edits it
// (every dialog and message box it opens goes to the terminal player); "save" stores the
// entry in the active dictionary inside a transaction and shows it as stored.
//
// The entry is read inside the transaction, so the engine locks it against other sessions
// while it is being edited (24: locked). An entry that only the demo dictionary holds is
// copied into your dictionary first, when you agree (a message box asks): the demo
// dictionary is read only, and the edit model edits the active dictionary's senses only.
// The copy is part of the transaction: quitting without saving takes it back.

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "apps/parlora/commands.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/transaction.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/entrytextview.h"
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

const char* KindName(int kind) {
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
      return "headword";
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
  EntryEditor(CommandContext& context, std::string headword)
      : m_context(context), m_headword(std::move(headword)) {}

  int Run(const std::string& typed);

 private:
  // Loads the entry from dictionary (or set) `from`; the engine's result.
  int Load(int from);
  void Show();
  bool Save();
  // Asks whether to copy the entry of the demo dictionary, and copies it; false when not.
  bool CopyIntoUserDictionary(const std::string& typed);
  std::optional<std::string> Ask(const char* prompt);

  CommandContext& m_context;
  std::string m_headword;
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
  m_entry->Render(&view, kRenderEditable, kAllFields, kAllFields, m_context.session.UiOffset());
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
    m_context.out << "  " << id << "  " << KindName(kind) << ": " << ForTerminal(text) << "\n";
  }
}

std::optional<std::string> EntryEditor::Ask(const char* prompt) {
  m_context.out << prompt << std::flush;
  std::string line;
  while (std::getline(m_context.in, line)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') {
      m_context.out << prompt << std::flush;
      continue;
    }
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
  }
  m_context.out << "(end of input)\n";
  return std::nullopt;
}

bool EntryEditor::CopyIntoUserDictionary(const std::string& typed) {
  const std::string question = "\"" + m_headword +
                               "\" is only in the demo dictionary, which cannot be changed.\n"
                               "Copy the entry into your dictionary to edit it there?";
  if (::MessageBox(m_frame.Window().GetSafeHwnd(), question.c_str(), "Parlora",
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
    m_context.out << "\"" << typed << "\" stays as it is.\n";
    return false;
  }
  const int result = m_entry->MoveAndSaveSenses(LEX_DICT_SYSTEM, LEX_DICT_ACTIVE);
  if (result != 0) {
    throw CommandError("the entry could not be copied: " + EngineResultText(result));
  }
  return true;
}

bool EntryEditor::Save() {
  const int result = m_entry->SaveInDB(1);
  if (result != 0) {
    m_context.err << "parlora: the entry was not saved: " << EngineResultText(result) << "\n";
    return false;
  }
  return true;
}

int EntryEditor::Run(const std::string& typed) {
  const int handle = m_context.session.Handle();
  {
    DictionaryTransaction transaction(handle, LEX_DICT_ACTIVE);
    int result = Load(LEX_DICT_ACTIVE);
    bool inDemoOnly = false;
    if (result == LEX_NOT_FOUND) {
      result = Load(LEX_DICT_SYSTEM);
      inDemoOnly = result == 0;
    }
    if (result == LEX_LOCKED) {
      m_context.err << "parlora: \"" << typed << "\" is being edited by another user (locked)\n";
      return kExitFailure;
    }
    if (result == LEX_NOT_FOUND) {
      m_context.err << NotFoundLine(typed, m_headword);
      return kExitFailure;
    }
    if (result != 0) {
      throw CommandError("the entry did not load: " + EngineResultText(result));
    }
    if (inDemoOnly && !CopyIntoUserDictionary(typed)) return 0;
    m_context.out << "Editing \"" << typed << "\" in your dictionary.\n";
    Show();
    for (;;) {
      const std::optional<std::string> answer = Ask("field number, save or quit> ");
      if (!answer || *answer == "quit") {
        m_context.out << "Nothing saved.\n";
        return 0;
      }
      if (*answer == "save") {
        if (!Save()) return kExitFailure;  // the transaction aborts
        if (const int ended = transaction.End(); ended != 0) {
          m_context.err << "parlora: the entry was not saved: " << EngineResultText(ended) << "\n";
          return kExitFailure;
        }
        break;
      }
      int id = 0;
      try {
        std::size_t used = 0;
        id = std::stoi(*answer, &used);
        if (used != answer->size()) id = 0;
      } catch (const std::exception&) {
        id = 0;
      }
      if (id <= 0 || id > m_frame.View().GetLastFieldId()) {
        m_context.out << "! no field \"" << *answer << "\": a number from the list, save or quit\n";
        continue;
      }
      const int edited =
          m_entry->EditField(&m_frame.Window(), 0, id, m_context.session.UiOffset(), 0);
      if (edited == kEditChanged) {
        m_context.out << "Changed.\n";
        Show();
      } else if (edited == kEditNumber) {
        m_context.out << "Sense " << id << " is now the current one.\n";
      } else {
        m_context.out << "Unchanged.\n";
      }
    }
  }
  // Read back from the dictionary: what was stored.
  const int reloaded = Load(LEX_DICT_ACTIVE);
  if (reloaded != 0) {
    m_context.err << "parlora: the saved entry did not load again: " << EngineResultText(reloaded)
                  << "\n";
    return kExitFailure;
  }
  m_context.out << "Saved. Your dictionary now holds:\n";
  Show();
  return 0;
}

}  // namespace

int RunEdit(CommandContext& context, const Invocation& invocation) {
  const std::string& typed = invocation.words.front();
  EntryEditor editor(context, HeadwordArgument(typed));
  return editor.Run(typed);
}

}  // namespace parlora
