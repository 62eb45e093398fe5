// The German prepositions for a combo box: a preposition with several cases once per case.
#include <memory>
#include <utility>
#include <vector>

#include "lexicon/words/casenames.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/prepositionlabel.h"

// The table walk starts from row -1 and ends at the first negative row. All rows are collected
// before anything is added, because the loop below looks at the entries on both sides of each one.
void CGermanGrammar::FillPrepositionCombo(CWnd* comboBox, int uiOffset) {
  if (!comboBox) return;
  const auto table = std::make_unique<CGermanPreposition>();
  std::vector<std::pair<CString, CString>> entries;
  CString word, caseName;
  for (int row = table->GetNextTableEntry(-1, word, caseName); row >= 0;
       row = table->GetNextTableEntry(row, word, caseName))
    entries.emplace_back(word, caseName);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [prep, keyword] = entries[i];
    // Only direct neighbours are compared, so the rows of one preposition must stand together in
    // the table.
    const bool shared = (i > 0 && entries[i - 1].first == prep) ||
                        (i + 1 < entries.size() && entries[i + 1].first == prep);
    const int code = CaseNameToCode(keyword);
    CString text = germanprep::LabelOfKey(prep, keyword);
    if (shared) {
      // Without a case code a shared preposition is left out; one that stands alone stays, with -1
      // as its item data.
      if (code == -1) continue;
      GetCaseName(prep, keyword, uiOffset, text);
    }
    // A sorted box may insert the text anywhere, so the code goes to the index that the box
    // returns.
    const LRESULT index =
        comboBox->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    comboBox->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(code));
  }
}
