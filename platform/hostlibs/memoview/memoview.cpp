/*
 * Answers the two calls of the host's sentence archive from a small fixed table. Both calls record
 * themselves in the shared state first, then give the test's answer if one is set, and only then
 * look at the in-use setting. A search that gets past these checks collects the matching pairs and
 * shows them in a modal dialog built from the templates below.
 */
#include "platform/hostlibs/memoview/memoview.h"

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/charcase.h"

namespace {

struct MemoviewState {
  std::vector<MemoviewCall> calls;
  bool inUse = false;
  std::optional<std::pair<int, int>> answers;
};

MemoviewState& State() {
  static MemoviewState state;
  return state;
}

constexpr const char* kSentences[] = {
    // \xDF ends its escape before the next literal: "Stra\xDFe" would read 0xDFE.
    ("Das Haus steht am Ende der Stra\xDF"
     "e. = The house is at the end of the street."),
    "Wir fahren morgen nach Berlin. = We are driving to Berlin tomorrow.",
    "Der Vertrag tritt sofort in Kraft. = The contract takes effect immediately.",
    "Bitte schicken Sie uns die Rechnung. = Please send us the invoice.",
};

// The cast to unsigned char keeps bytes from 0x80 up, such as \xDF, from turning negative where
// char is signed.
std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

const DlgItemTemplate kItems[] = {
    {kMemoviewList, "ListBox", "", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 4, 4, 292, 80},
    {1, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 246, 88, 50, 14},
};
// The 2 is the number of items in kItems and has to change with it, as the 1 in kModule does with
// kDialogs.
const DlgTemplate kDialogs[] = {
    {kMemoviewDialog, "Satzarchiv", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 300, 106, kItems, 2}};
const ResourceModule kModule = {"Memoview", nullptr, 0, kDialogs, 1, nullptr, 0};

class SearchDialog : public CDialog {
 public:
  explicit SearchDialog(std::vector<std::string> lines)
      : CDialog(kMemoviewDialog, nullptr), m_lines(std::move(lines)) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kMemoviewList)))
      for (const std::string& line : m_lines) list->AddString(line.c_str());
    return TRUE;
  }

 private:
  std::vector<std::string> m_lines;
};

}  // namespace

// The text may stand anywhere in the pair, in either language: "HAUS" folds to "haus" and finds
// the first pair, "invoice" finds the last. An empty text would be found in every sentence, so it
// is turned away first.
std::vector<std::string> MemoviewSentencesFor(const std::string& text) {
  std::vector<std::string> lines;
  const std::string wanted = Folded(text);
  if (wanted.empty()) return lines;
  for (const char* sentence : kSentences)
    if (Folded(sentence).find(wanted) != std::string::npos) lines.emplace_back(sentence);
  return lines;
}

int TranslationMemoryIsUsed() {
  MemoviewState& s = State();
  s.calls.push_back(MemoviewCall{"used", {}});
  if (s.answers) return s.answers->first;
  return s.inUse ? 1 : 0;
}

int VXTMSucheDlg(const char* text, int, int, int) {
  MemoviewState& s = State();
  const std::string wanted = text ? text : "";
  s.calls.push_back(MemoviewCall{"search", wanted});
  if (s.answers) return s.answers->second;
  if (!s.inUse || wanted.empty()) return kMemoviewNotShown;
  // Declared before the dialog and so destroyed after it: the scope outlives the dialog that needs
  // the template.
  ResourceScope scope(RegisterResourceModule(kModule));
  SearchDialog dialog(MemoviewSentencesFor(wanted));
  // A search without a match still opens the dialog, with an empty list, and answers 0.
  return dialog.DoModal() == -1 ? kMemoviewNotShown : 0;
}

std::vector<MemoviewCall> MemoviewCalls() { return State().calls; }
void MemoviewClearCalls() { State().calls.clear(); }
void MemoviewSetInUse(bool inUse) { State().inUse = inUse; }
void MemoviewSetAnswer(std::optional<std::pair<int, int>> answers) { State().answers = answers; }
