/*
 * Replaces XML's five special characters in a copy, leaving the argument unchanged.
 */
#include "editing/editwordescape.h"

CString EscapeWordXmlText(const CString& text) {
  CString out(text);
  out.Replace("&", "&amp;");
  out.Replace("<", "&lt;");
  out.Replace(">", "&gt;");
  out.Replace("\"", "&quot;");
  out.Replace("'", "&apos;");
  return out;
}
