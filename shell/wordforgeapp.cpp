#include "shell/wordforgeapp.h"

#include <string>

#include "editing/spanisheditwords.h"
#include "editing_german/germaneditwords.h"
#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/formwell/formwell.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/french/entrylookup.h"
#include "wordclasses/german/entrylookup.h"
#include "wordclasses/languages/languageword.h"

namespace {

// The library's word makers: the language word classes, the complement items, the
// entry look-ups the German and French grammars ask and the edit words of the languages
// whose editing sits above the editing core. A host only calls exports, so the
// library installs them itself when it is loaded. Each install stores a plain pointer
// into a pointer that is constant-initialised (to null), so it is safe from a static
// constructor, whatever order the library's other statics are made in.
void InstallWordMakers() {
  InstallGenericSlotFactory();
  InstallLanguageWords();
  InstallGermanEntryLookup();
  InstallFrenchEntryLookup();
  InstallEnglishEditWords();
  InstallFrenchEditWords();
  InstallGermanEditWords();
  InstallSpanishEditWords();
}

// Formwell32 lies in the library's own folder.
void LoadFormwell() {
  char file[260] = {};
  GetModuleFileName(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, file, sizeof file);
  std::string folder(file);
  const std::size_t slash = folder.find_last_of('\\');
  folder.resize(slash == std::string::npos ? 0 : slash);
  FormwellLoad(folder);
}

}  // namespace

// The default module state of CWinApp is evaluated here, inside Wordforge: the object
// belongs to the library's state, not to the host's.
CWordforgeApp::CWordforgeApp() : CWinApp("Parlora", AfxGetStaticModuleState()) {
  InstallWordMakers();
  LoadFormwell();
}

CWordforgeApp::~CWordforgeApp() { FormwellUnload(); }

BEGIN_MESSAGE_MAP(CWordforgeApp, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// Made when the library is loaded, destroyed when it is unloaded. The module state it
// registers with is a function-local static made during this constructor, so it outlives
// the object.
CWordforgeApp theApp;
