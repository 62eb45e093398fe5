#pragma once
// Complement rows: the rows of a word dialog's source variant in which the user says which
// complements the word takes and what fills them.
//
// A row is a check box (none for a verb's subject, which is always there), a filler combo
// and, for a prepositional complement, a preposition list. The filler offers the row's
// fixed items (item 0 stands for no restriction; a verb's object row may offer the
// reflexive pronoun as item 1), then the semantic types. A row shows the word's complement
// of its role and number; reading it gives the preposition and restriction to store:
//
//   unchecked row                              nothing, result 0
//   checked, no preposition chosen             result 424, its code stays out of the mask
//   checked, filler on the reflexive item      values.reflexive; its code stays out
//   checked otherwise                          its code joins the mask
//
// A row's number 0 means "the next item of its role": 1 plus the rows before it in the
// table whose code is set and whose role is the same (an English noun's prepositional
// complement is the second role-2 item beside a genitive, else the first).

#include <functional>
#include <span>

#include "editing/worddialogs/restriction.h"
#include "platform/classlib/cstring.h"

class CWnd;
class CComboBox;
class CEditWord;

struct ComplementRow {
  int code;         // the row's bit in the dialog's mask
  int checkId = 0;  // 0: always present
  int fillerId = 0;
  int prepositionId = 0;  // 0: none
  int role = 0;
  int number = 1;                             // 0: the next item of its role
  const char* items[2] = {nullptr, nullptr};  // the fixed items before the semantic types
  int reflexiveItem = 0;                      // the filler item of a reflexive verb; 0: none
};

struct ComplementRowValues {
  CString preposition;
  CString restriction;
  bool reflexive = false;  // the filler stood on the row's reflexive item
};

// How a dialog's rows read and show their texts.
struct ComplementRowStyle {
  bool doubleApostrophes = false;  // a preposition is read with its apostrophes doubled
  bool upperFirst = false;         // a typed restriction is shown with its first letter upper
  NounEditWordMaker maker;         // finds the head of a typed restriction; empty: generic
  std::function<void(CComboBox&)> fillPrepositions;  // the word's language's prepositions
};

// A view on a dialog's rows; made where it is used, it owns nothing.
class CComplementRows {
 public:
  CComplementRows(CWnd& dialog, CEditWord& word, std::span<const ComplementRow> rows,
                  ComplementRowStyle style = {});

  int Count() const { return static_cast<int>(m_rows.size()); }
  const ComplementRow& Row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
  int IndexOf(int code) const;  // -1 for none
  CComboBox* Combo(int id) const;

  // Fills row `index`: its fixed items, the semantic types, the prepositions (first one
  // selected).
  void Fill(int index);
  // A row the word does not have: item 0 shown; filler and prepositions disabled.
  void Disable(int index);
  // The word's complement of the row (`codes` decides a number 0): its preposition, when
  // the word's table knows it, and its restriction; the row is checked.
  void Show(int index, int codes);
  // A reflexive verb's row: the reflexive item shown, the row checked.
  void ShowReflexive(int index);
  // Fill, then Show when the row is always present or its code is in `codes`, else Disable.
  void Init(int index, int codes);

  // Reads row `index` as the table above says.
  int Read(int index, int& mask, ComplementRowValues& values) const;
  // Reads every row; the first row's message, or 0.
  int ReadAll(int& mask, ComplementRowValues values[]) const;
  // Sets each row in the mask on the word (a reflexive row as the reflexive complement),
  // in the order of the table.
  void Apply(int mask, const ComplementRowValues values[]) const;

  // The row's filler and preposition list follow its check box; a row without one stays
  // enabled.
  void EnableByCheck(int index);
  bool IsChecked(int index) const;

 private:
  int NumberOf(int index, int codes) const;

  CWnd& m_dialog;
  CEditWord& m_word;
  std::span<const ComplementRow> m_rows;
  ComplementRowStyle m_style;
};

// The reflexive complement a row's reflexive item stands for.
inline constexpr int kReflexiveComplement = 1024;
