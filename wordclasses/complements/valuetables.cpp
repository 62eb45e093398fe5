/*
 * Searches the generated tables row by row up to their end row. The first match wins, so row order
 * decides between rows that share a code or keyword.
 */
#include "wordclasses/complements/valuetables.h"

#include <cstring>

int ReadKeyword(const ValueKeyword* table, const char* text) {
  if (table == nullptr || text == nullptr) return -1;
  for (; table->keyword[0] != '\0'; ++table)
    if (table->use != 2 && std::strcmp(table->keyword, text) == 0) return table->code;
  return -1;
}

const char* WrittenKeyword(const ValueKeyword* table, int code) {
  if (table == nullptr) return nullptr;
  // Rows of use 0 are skipped, so a read-only spelling may stand before the written one.
  for (; table->keyword[0] != '\0'; ++table)
    if (table->use != 0 && table->code == code) return table->keyword;
  return nullptr;
}

const char* LabelOfCode(const ValueLabel* table, int code) {
  if (table == nullptr) return "";
  for (; table->code != 0; ++table)
    if (table->code == code) return table->label;
  return "";
}
