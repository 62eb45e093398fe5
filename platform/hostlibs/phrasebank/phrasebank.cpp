/*
 * Looks up idioms in a small fixed table by the words of a text and shows the hits in a modal
 * dialog. PHBKIsInUse and PHBKShowDlg first record the call in the shared state, then give the
 * test's answer if one is set, and only then go by the in-use setting. The language pair decides
 * which side of the table is searched and comes first in a line, while the separate english flag
 * changes only the dialog's title.
 */
#include "platform/hostlibs/phrasebank/phrasebank.h"

#include <sstream>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/charcase.h"

namespace {

struct PhrasebankState {
  std::vector<PhrasebankCall> calls;
  bool inUse = false;
  std::optional<std::pair<int, int>> answers;
};

PhrasebankState& State() {
  static PhrasebankState state;
  return state;
}

// German idiom, English idiom (Windows-1252).
struct Idiom {
  const char* german;
  const char* english;
};
// The third idiom is split after \xDF because the "e" that follows is a hex digit and would join
// the escape. The other escapes are followed by letters that are not hex digits and need no split.
constexpr Idiom kIdioms[] = {
    {"das Haus h\xFCten", "to stay at home"},
    {"mit der T\xFCr ins Haus fallen", "to come straight to the point"},
    {"Hunde, die bellen, bei\xDF"
     "en nicht",
     "his bark is worse than his bite"},
    {"ins Wasser fallen", "to fall through"},
    {"den Wald vor lauter B\xE4umen nicht sehen", "not to see the wood for the trees"},
    {"Zeit ist Geld", "time is money"},
};

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

// One matching word is enough, and it may be part of a longer one: "as" is found in "das Haus".
// Words are cut at white space alone, so "Haus," keeps its comma and misses that idiom. A text of
// blanks yields no word and matches nothing.
bool HoldsWord(const std::string& idiom, const std::string& text) {
  std::istringstream words(text);
  std::string word;
  const std::string folded = Folded(idiom);
  while (words >> word)
    if (folded.find(Folded(word)) != std::string::npos) return true;
  return false;
}

const DlgItemTemplate kItems[] = {
    {kPhrasebankList, "ListBox", "", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 4, 4, 212, 80},
    {1, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 166, 88, 50, 14},
};
// The closing 2 counts the items in kItems; the two have to change together.
const DlgTemplate kDialogs[] = {{kPhrasebankDialog, "Redewendungen",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 220, 106, kItems, 2}};
const ResourceModule kModule = {"Phrasebank", nullptr, 0, kDialogs, 1, nullptr, 0};

class IdiomDialog : public CDialog {
 public:
  IdiomDialog(CWnd* owner, std::vector<std::string> lines, bool english)
      : CDialog(kPhrasebankDialog, owner), m_lines(std::move(lines)), m_english(english) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Replaces the template's German caption, which would otherwise stand for both languages.
    SetWindowText(m_english ? "Idioms" : "Redewendungen");
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kPhrasebankList)))
      for (const std::string& line : m_lines) list->AddString(line.c_str());
    return TRUE;
  }

 private:
  std::vector<std::string> m_lines;
  bool m_english;
};

}  // namespace

std::vector<std::string> PhrasebankIdiomsFor(int languagePair, const std::string& text) {
  std::vector<std::string> lines;
  // Any other pair gives no lines; PHBKShowDlg then still opens its dialog, with an empty list.
  if (languagePair != 0 && languagePair != 1) return lines;
  for (const Idiom& idiom : kIdioms) {
    // Only the source side is searched. With pair 0, "Haus" finds the first two idioms, German
    // first; with pair 1, "time" gives "time is money - Zeit ist Geld".
    const std::string source = languagePair == 0 ? idiom.german : idiom.english;
    const std::string target = languagePair == 0 ? idiom.english : idiom.german;
    if (HoldsWord(source, text)) lines.push_back(source + " - " + target);
  }
  return lines;
}

int PHBKIsInUse() {
  PhrasebankState& s = State();
  s.calls.push_back(PhrasebankCall{"inuse", 0, 0, nullptr, {}});
  if (s.answers) return s.answers->first;
  return s.inUse ? 1 : 0;
}

int PHBKShowDlg(int languagePair, int english, HWND owner, const char* text, int) {
  PhrasebankState& s = State();
  const std::string word = text ? text : "";
  // Recorded before any check, so calls that open no dialog are listed too, a null text as an
  // empty one.
  s.calls.push_back(PhrasebankCall{"show", languagePair, english, owner, word});
  if (s.answers) return s.answers->second;
  if (!s.inUse || word.empty()) return kPhrasebankNotShown;
  // Has to stand before the dialog: locals are destroyed in reverse order, so the scope ends after
  // the dialog does.
  ResourceScope scope(RegisterResourceModule(kModule));
  IdiomDialog dialog(CWnd::FromHandle(owner), PhrasebankIdiomsFor(languagePair, word),
                     english != 0);
  return dialog.DoModal() == -1 ? kPhrasebankNotShown : 0;
}

// Hands out a copy, which later calls and PhrasebankClearCalls leave unchanged.
std::vector<PhrasebankCall> PhrasebankCalls() { return State().calls; }
void PhrasebankClearCalls() { State().calls.clear(); }
void PhrasebankSetInUse(bool inUse) { State().inUse = inUse; }
void PhrasebankSetAnswer(std::optional<std::pair<int, int>> answers) { State().answers = answers; }
