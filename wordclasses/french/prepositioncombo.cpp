// The French prepositions for a combo box, each once, apostrophes undoubled.
#include <memory>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/frenchgrammar.h"

// The box is not emptied first, so the prepositions join whatever it already holds.
void CFrenchGrammar::FillPrepositionCombo(CWnd* comboBox, int /*uiOffset*/) {
  if (!comboBox) return;
  const auto table = std::make_unique<CFrenchPreposition>();
  CString word, caseName;
  // Row -1 starts the walk, each row number leads to the next, and a negative one ends it.
  for (int row = table->GetNextTableEntry(-1, word, caseName); row >= 0;
       row = table->GetNextTableEntry(row, word, caseName)) {
    CString text;
    UndoubleQuotes(word, text);
    comboBox->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
}
