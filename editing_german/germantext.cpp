/*
 * Changes the case of the first character only, through a pointer to the CLexTools method to
 * apply; an empty text is returned as it is, having no index 0.
 */
#include "editing_german/germantext.h"

#include "lexicon/words/lextools.h"

namespace germantext {

namespace {

CString WithFirst(const CString& text, char (CLexTools::*change)(char)) {
  if (text.IsEmpty()) return text;
  CLexTools tools;
  CString out = text;
  out.SetAt(0, (tools.*change)(text[0]));
  return out;
}

}  // namespace

CString LowerFirst(const CString& text) { return WithFirst(text, &CLexTools::ToLowerChar); }
CString UpperFirst(const CString& text) { return WithFirst(text, &CLexTools::ToUpperChar); }

}  // namespace germantext
