/*
 * Looks up language pairs in a fixed table, forwards and backwards, and turns orthography labels
 * into option bits; -1 marks anything unknown.
 */
#include "platform/hostlibs/tonguekit/tonguekit.h"

#include <cstring>
#include <string>

namespace {

struct Pair {
  int number;
  int source;
  int target;
};

constexpr Pair kPairs[] = {{0, 0, 1}, {1, 1, 0}, {4, 1, 4}, {5, 0, 4},
                           {7, 4, 0}, {8, 4, 1}, {9, 0, 2}, {10, 2, 0}};

const Pair* FindPair(int number) {
  for (const Pair& p : kPairs)
    if (p.number == number) return &p;
  return nullptr;
}

}  // namespace

extern "C" {

int GetLanguageCodes(int pair, int* source, int* target) {
  const Pair* p = FindPair(pair);
  if (p == nullptr) return -1;
  if (source != nullptr) *source = p->source;
  if (target != nullptr) *target = p->target;
  return 0;
}

int GetReverseLanguagePair(int pair) {
  const Pair* p = FindPair(pair);
  if (p == nullptr) return -1;
  // Pair 4 is (1, 4), so the row (4, 1) is sought and 8 returned.
  for (const Pair& q : kPairs)
    if (q.source == p->target && q.target == p->source) return q.number;
  return -1;
}

int IsValidStringOrtOption(const char* text) {
  if (text == nullptr) return -1;
  if (std::strcmp(text, "ar") == 0) return 0x10000;
  if (std::strcmp(text, "nr") == 0) return 0x20000;
  if (std::strncmp(text, "nr", 2) != 0) return -1;
  const std::string rule(text + 2);
  // One or two digits without a leading zero: "nr7" passes, "nr07" does not, and n stays below
  // 100.
  if (rule.empty() || rule.size() > 2 || (rule.size() == 2 && rule[0] == '0')) return -1;
  int n = 0;
  for (const char c : rule) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  // Rule 15 gives 0x8000, just below the two label bits above.
  return n <= 15 ? 1 << n : -1;
}

}  // extern "C"
