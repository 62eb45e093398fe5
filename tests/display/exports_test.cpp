// The library loaded as a host loads it: it hands out the XMLHelpers operations and none
// of its inner helpers (names of the libraries it links are found through them,
// so only its own inner names are checked).

#include <gtest/gtest.h>

#include "platform/win/modules.h"
#include "platform/win/volumes.h"

namespace {

TEST(GlossviewExports, OnlyTheClassOperations) {
  const win::HMODULE library = win::LoadLibraryW(win::WindowsFileName(WF_GLOSSVIEW_LIBRARY));
  ASSERT_NE(library, nullptr);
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
       }) {
    EXPECT_NE(win::GetProcAddress(library, name), nullptr) << name;
  }
  for (const char* name :
       {"_Z20GlossviewModuleStatev", "_Z10HtmlEscapeSt17basic_string_viewIcSt11char_traitsIcEE",
        "_Z10NativePathRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"}) {
    EXPECT_EQ(win::GetProcAddress(library, name), nullptr) << name;
  }
  win::FreeLibrary(library);
}

}  // namespace
