#pragma once
// The cancel of the verb dialogs: the complement slots the dialog saved when it opened
// (CWord::SaveSlots) come back, for a translation also its syntax parts, and the dialog
// ends with IDCANCEL. A refused OK keeps the saved copies, so Cancel after it still
// restores the verb as it was.

class CDialog;
class CWord;

void RestoreVerbAndCancel(CDialog& dialog, CWord* word, int isTarget);
