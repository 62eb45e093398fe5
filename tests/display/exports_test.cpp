// The library loaded as a host loads it: it hands out the XMLHelpers, TXWindow and hvvw
// operations and none
// of its inner helpers (names of the libraries it links are found through them,
// so only its own inner names are checked).

#include <gtest/gtest.h>

#include "platform/win/modules.h"
#include "platform/win/volumes.h"

namespace {

// Loads the library at run time, the way a host process does, and looks up symbols by their
// mangled names in two passes. Names in the first list have to resolve, and names in the second
// must not. The handle is asserted first, because the lookups need a loaded module, while the
// lookups themselves only expect, so one run reports each name that fails.
TEST(GlossviewExports, OnlyTheClassOperations) {
  const win::HMODULE library = win::LoadLibraryW(win::WindowsFileName(WF_GLOSSVIEW_LIBRARY));
  ASSERT_NE(library, nullptr);
  // A mangled name encodes the parameter types, so changing a signature changes the name a host
  // looks up: XML2HTMLE7CStringRS0_ is XML2HTML(CString, CString&). The return type is not part of
  // it and can change unnoticed here.
  for (const char* name : {
           "_ZN10XMLHelpersC1Ev",
           "_ZN10XMLHelpersD1Ev",
           "_ZN10XMLHelpers8XML2HTMLE7CStringRS0_",
           "_ZN10XMLHelpers8XMLEntryE7CString",
           "_ZN10XMLHelpers8XMLEntryEv",
           "_ZN10XMLHelpers11SetFontSizeEi",
           "_ZN10XMLHelpers11GetFontSizeEv",
           "_ZN10XMLHelpers16SetDisplayPairIDEi",
           "_ZN10XMLHelpers16GetDisplayPairIDEv",
           "_ZN10XMLHelpers13GetWorkingDirEv",
           "_ZN10XMLHelpers13SetWorkingDirEv",
           "_ZN10XMLHelpers12getSlotframeER7CStringS1_",
           "_ZN10XMLHelpers14Slotframe2HTMLER7CStringS1_",
           "_ZN10XMLHelpers19getNrOfTranslationsERK7CString",
           "_ZN10XMLHelpers6getPOSERK7CString",
           "_ZN10XMLHelpers20collapseTranslationsEv",
           "_ZN10XMLHelpers11AddSomeHtmlEv",
           "_ZN10XMLHelpers24AddHtmlForGermanCompoundERK7CStringS0_",
           "_ZN10XMLHelpers10FileExistsEPc",
           "_ZN10XMLHelpers15GetEntryXSLNameER7CString",
           "_ZN10XMLHelpers11GetIsSourceERK7CString",
           "_ZN10XMLHelpers21FindOrAddStringToListER11CStringList7CString",
           "_ZN10XMLHelpers17VokaExportAbholenER5CListI7hvVokabRKS1_E",
           "_ZN8TXWindowC1Ev",
           "_ZN8TXWindowD1Ev",
           "_ZN8TXWindow6InitTXEP4CWndj5CRect",
           "_ZN8TXWindow8ShowHTMLER7CStringiji",
           "_ZN8TXWindow13ShowHTMLEntryEi",
           "_ZN8TXWindow13InterpretLinkERK7CStringRS0_Pi",
           "_ZN8TXWindow19PreTranslateMessageEP3MSG",
           "_ZN8TXWindow12ProcessClickEi",
           "_ZN8TXWindow18KontextMenuPrepareEi",
           "_ZN8TXWindow22LastTranslationClickedEv",
           "_ZN8TXWindow18HighLightPreferredERK7CStringPci",
           "_ZN8TXWindow19SetPreferredDisplayEl",
           "_ZN8TXWindow15AllFieldsHiddenEv",
           "_ZN4hvvwC1Ev",
           "_ZN4hvvwC1ERKS_",
           "_ZN4hvvwaSERKS_",
           "_ZN4hvvwD1Ev",
       }) {
    EXPECT_NE(win::GetProcAddress(library, name), nullptr) << name;
  }
  // A misspelt or outdated name is also not found, so this list has to follow the helpers'
  // signatures or the check proves nothing. Two entries are TXWindow members: belonging to an
  // exported class does not make a member exported.
  for (const char* name :
       {"_Z20GlossviewModuleStatev",
        "_ZN6markup11HtmlEscapedESt17basic_string_viewIcSt11char_traitsIcEE",
        "_Z10NativePathRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
        "_Z17ComputeWorkingDirRA260_c", "_ZNK8TXWindow2TxEjml", "_ZN8TXWindow14ClearSelectionEm"}) {
    EXPECT_EQ(win::GetProcAddress(library, name), nullptr) << name;
  }
  win::FreeLibrary(library);
}

}  // namespace
