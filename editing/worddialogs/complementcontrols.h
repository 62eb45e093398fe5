#pragma once
// The controls that the complement templates of the verb, adjective and noun dialogs share,
// and the assignment rows of a translation that stand on them:
//
//   row                           check  filler or list  prepositions  notation   slot code
//   direct object (accusative)    1387   1384                          "acc" 101  2
//   indirect object (dative)      1388   1383                          "dat" 102  4
//   first prepositional           1389   1382            1386          pc 124     16
//   second prepositional          1390   1381            1380          pc 125     32
//
// The second prepositional row is offered only while the first is checked. The check boxes
// (1387 to 1390) and the fillers (1381 to 1384) are each one range of ids.

#include "editing/worddialogs/transferrows.h"

// One row a line: check box, filler or list, prepositions.
// clang-format off
enum ComplementControl : int {
  kDirectObjectCheck = 1387, kDirectObjectFiller = 1384,
  kIndirectObjectCheck = 1388, kIndirectObjectFiller = 1383,
  kFirstPrepositionalCheck = 1389, kFirstPrepositionalFiller = 1382, kFirstPrepositions = 1386,
  kSecondPrepositionalCheck = 1390, kSecondPrepositionalFiller = 1381, kSecondPrepositions = 1380,
};
// clang-format on

inline constexpr TransferRow kDirectObjectRow{
    101, kDirectObjectCheck, kDirectObjectFiller, 0, "acc", 2};
inline constexpr TransferRow kIndirectObjectRow{
    102, kIndirectObjectCheck, kIndirectObjectFiller, 0, "dat", 4};
inline constexpr TransferRow kFirstPrepositionalRow{
    124, kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions, "pc('%s')", 16};
inline constexpr TransferRow kSecondPrepositionalRow{
    125, kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, "pc('%s')",
    32};
