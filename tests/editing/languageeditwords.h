#pragma once
// The edit words of the languages above the editing core, registered as the library shell
// registers them at load.

#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "editing_german/germaneditwords.h"

inline void InstallLanguageEditWords() {
  InstallEnglishEditWords();
  InstallFrenchEditWords();
  InstallGermanEditWords();
}
