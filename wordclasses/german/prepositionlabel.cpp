#include "wordclasses/german/prepositionlabel.h"

#include <string>

#include "wordclasses/family/closedclass_german.h"

namespace germanprep {

namespace {

// The object's place in a list key, as the entries show it.
std::string ObjectText(const CString& caseKeyword) {
  if (caseKeyword == "acc") return "jdn./etw.";
  if (caseKeyword == "dat") return "jdm./etw.";
  if (caseKeyword == "gen") return "jds./etw.";
  return "jd./etw.";
}

}  // namespace

CString LabelOfKey(const CString& key, const CString& caseKeyword) {
  const std::string text = key.str();
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return key;
  // Items between '|': a number stands for the object, a quoted item is a word.
  std::string label;
  std::size_t from = 1;
  while (from < text.size() - 1) {
    std::size_t to = text.find('|', from);
    if (to == std::string::npos) to = text.size() - 1;
    std::string item = text.substr(from, to - from);
    if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'')
      item = item.substr(1, item.size() - 2);
    else if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos)
      item = ObjectText(caseKeyword);
    else
      return key;  // a form this label does not know: shown as filed rather than guessed
    if (!label.empty()) label += ' ';
    label += item;
    from = to + 1;
  }
  return label.empty() ? key : CString(label);
}

CString KeyOfLabel(const CString& label) {
  CGermanPreposition table;
  CString word;
  CString caseName;
  for (int row = table.GetNextTableEntry(-1, word, caseName); row >= 0;
       row = table.GetNextTableEntry(row, word, caseName)) {
    if (word != label && LabelOfKey(word, caseName) == label) return word;
  }
  return label;
}

}  // namespace germanprep
