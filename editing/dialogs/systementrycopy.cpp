/*
 * Puts a ready question to the user and, on Yes, has the entry move its own senses from the system
 * to the active dictionary, passing that result back unchanged. The format carries one %s, which
 * has to be filled with the headword before the box gets the text.
 */
#include "editing/dialogs/systementrycopy.h"

#include "editing/editlemma.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/winstyles.h"
#include "platform/hostlibs/lexstore/lexstore.h"

int OfferSystemEntryCopy(HWND owner, CEditLemma& entry, const char* question) {
  if (::MessageBox(owner, question, "Parlora", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return kSystemCopyDeclined;
  return entry.MoveAndSaveSenses(LEX_DICT_SYSTEM, LEX_DICT_ACTIVE);
}

const char* SystemCopyQuestionFormat(int uiOffset) {
  return uiOffset == 10000
             ? "\"%s\" is only in the system dictionary, which cannot be changed.\n"
               "Copy the entry into your dictionary to edit it there?"
             : "\"%s\" steht nur im Systemw\xF6rterbuch, das nicht ge\xE4ndert werden kann.\n"
               "Den Eintrag in Ihr W\xF6rterbuch kopieren, um ihn dort zu bearbeiten?";
}
