#pragma once
// One vocabulary record of the shown entry; shared by both deliverables, so the field
// order is part of the interface.

#include "platform/classlib/cstring.h"

struct hvVokab {
  CString sourceLink;   // link target of the word field, "collapsed" prefix included
  CString sourceText;   // visible text of the word field
  CString translation;  // visible text of the translation field
  CString description;  // visible text of the description field, or empty
  int sourceField = 0;
  int translationField = 0;
  int listArgument = 0;  // second argument of the ShowHTML call of the display pass
};
