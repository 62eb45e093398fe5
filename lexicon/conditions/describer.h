#pragma once
// CConditionDescriber: one element of a translation's condition list, attached to the
// complement slot of the source word it belongs to, kept as a markup text (the inherited
// text) and rendered for the user.
//
// Markup, as ParseMarkup writes it:
//   <c0>pl</c0><or><c0>sg</c0>    groups with their nesting depth, joined by <or> / <and>
//   <not/>sg                       a negated atom
//   <pt>u(nadj)-</pt>f             an atom reached over a path (the path as written)
//   <f>X</f>  <so>X</so>           a feature atom, a subordinate-clause atom
//   pl sg f e x, st(..), rt(..)    other atoms as plain text; quoted words without quotes
// The kind (inherited code) tells how the condition treats the slot: 2 empty ("e"),
// 6 deleted ("del"), 3 filled ("f"), 4 free ("x"); other conditions leave it alone.
//
// Renderings: Render (the general description in the interface language), GetSemanticText
// (a restriction label for the slot) and GetLinkedText (the filler text of a target slot
// linked to the source slot). Texts that still hold notation characters are dropped.
// Rendering never changes the owner slot: where a rendering reads the slot with other
// values, it works on them only for the length of the call.

#include "lexicon/complements/syntaxpart.h"
#include "platform/classlib/cstring.h"

class CWord;

class CConditionDescriber : public CSyntaxPart {
 public:
  CConditionDescriber() = default;
  ~CConditionDescriber() override = default;

  // Slot 6: a word shown in a noun-like context; the text itself here.
  virtual CString AdjustNounText(CString text);
  // Slot 7: the word form shown for a word; out = text here. Returns out.
  virtual CString& BuildWordForm(const CString& text, CString& out, int first, int second);
  // Slot 8: the description of markup for word, below the path ("<pt>...</pt>", empty at
  // the top). uiBase: 10000 times the interface language. isFiller reports an atom that
  // stands for the slot's filler (a path whose atom is one shows it as "...text...").
  virtual CString& Render(CWord* word, CString markup, CString path, CString& out, int uiBase,
                          int* isFiller);
  // Slot 9: Render of the own markup, then "prädikativ" (kind 10) or "attributiv" (kind 7).
  virtual CString& RenderWithRemarks(CWord* word, CString& out, int uiBase);
  // Slot 10: the language of the describer; -1 here.
  virtual int GetLanguage();

  // Sets the owner slot (may be null) and parses condition when it is not null.
  void Attach(CComplementSlot* slot, const char* condition);
  CComplementSlot* GetOwnerSlot() const { return m_pLink; }
  // The markup of condition into the text, then the kind.
  void Parse(const char* condition);
  CString ParseMarkup(const char* condition, int depth);

  // A restriction label in language; "" without markup.
  void GetSemanticText(CString& out, int language);
  // The filler text of a target slot linked to the owner slot; filled and literal report
  // whether the source slot counts as filled and whether its own text was used.
  void GetLinkedText(CString& out, CString markup, int* filled, int* literal, int mode);

  // "V" or "A" with a number other than 0 ("A3:A2:_" counts too).
  static int IsVariableName(CString text);
  // The short description of an atom such as "det(def,sg)"; "" when it has none.
  CString DescribeAtom(CString atom, int uiBase);
  // "sense(s(['a_b','c'],_))" becomes "a b c".
  static void ReduceSenseList(CString& text);

 private:
  struct Flags {
    int filled = 0;
    int literal = 0;
  };
  std::string RenderMarkup(CWord* word, const std::string& markup, const std::string& path,
                           int uiBase, int& isFiller);
  std::string RenderAtom(CWord* word, const std::string& atom, const std::string& path, int uiBase,
                         int& isFiller, bool nounLike, bool clauseLike);
  std::string RenderSemantic(const std::string& markup, int language);
  std::string LinkedText(const std::string& markup, Flags& flags, int mode);
  std::string SlotFullText(const std::string& values, const std::string& restriction);
  std::string MarkupOfAtom(const std::string& atom, int depth);
};
