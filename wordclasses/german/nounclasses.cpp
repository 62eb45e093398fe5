#include "wordclasses/german/nounclasses.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Expands one compact rule ("none", or flags before '|' and comma-separated endings).
GermanNounFormRule ExpandRule(const char* text, std::deque<std::string>& pool) {
  GermanNounFormRule rule{};
  std::string t = text;
  if (t == "none") return rule;
  rule.present = 1;
  const std::size_t bar = t.find('|');
  if (bar != std::string::npos) {
    for (const char f : t.substr(0, bar)) {
      if (f == 'U') rule.flags |= kNounRuleUmlaut;
      if (f == 'R') rule.flags |= kNounRuleReplace;
    }
    t.erase(0, bar + 1);
  }
  int n = 0;
  std::size_t start = 0;
  while (n < 4) {
    const std::size_t comma = t.find(',', start);
    pool.push_back(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    rule.endings[n++] = pool.back().c_str();
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!(n == 1 && std::strcmp(rule.endings[0], "-") == 0)) rule.endings[n] = "-";
  return rule;
}

std::vector<GermanNounClass> Build() {
  static std::deque<std::string> pool;  // the endings' texts, alive as long as the table
  std::vector<GermanNounClass> rows;
  rows.reserve(GermanNounClassCount + 1);
  for (const GermanNounClassSource& src : GermanNounClassSourceTable) {
    GermanNounClass row{};
    row.genderClass = src.genderClass;
    for (int i = 0; i < 4; ++i) row.rules[i] = ExpandRule(src.rules[i], pool);
    std::memcpy(row.classCode, src.classCode, sizeof row.classCode);
    rows.push_back(row);
  }
  GermanNounClass end{};
  std::strcpy(end.classCode, "-");
  rows.push_back(end);
  return rows;
}

}  // namespace

const GermanNounClass* GermanNounClassTable() {
  static const std::vector<GermanNounClass> table = Build();
  return table.data();
}
