#include "wordclasses/german/nounclasses.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Expands one compact rule ("none", or flags before '|' and comma-separated endings). The
// endings' texts are appended to pool, whose capacity holds them all, so the pointers into
// it stay valid.
GermanNounFormRule ExpandRule(std::string_view text, std::vector<char>& pool) {
  GermanNounFormRule rule{};
  if (text == "none") return rule;
  rule.present = 1;
  const std::size_t bar = text.find('|');
  if (bar != std::string_view::npos) {
    for (const char f : text.substr(0, bar)) {
      if (f == 'U') rule.flags |= kNounRuleUmlaut;
      if (f == 'R') rule.flags |= kNounRuleReplace;
    }
    text.remove_prefix(bar + 1);
  }
  int n = 0;
  while (n < 4) {
    const std::size_t comma = text.find(',');
    const std::string_view ending = text.substr(0, comma);
    rule.endings[n++] = pool.data() + pool.size();
    pool.insert(pool.end(), ending.begin(), ending.end());
    pool.push_back('\0');
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (!(n == 1 && std::strcmp(rule.endings[0], "-") == 0)) rule.endings[n] = "-";
  return rule;
}

std::vector<GermanNounClass> Build() {
  // The endings' texts, alive as long as the table. Each rule's endings take at most its
  // own text's length and one end byte: one allocation for all, made once.
  static std::vector<char> pool;
  std::size_t room = 0;
  for (const GermanNounClassSource& src : GermanNounClassSourceTable) {
    for (const char* rule : src.rules) room += std::strlen(rule) + 1;
  }
  pool.reserve(room);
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
