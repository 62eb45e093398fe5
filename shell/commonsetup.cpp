/*
 * Runs a row of set-up steps in order, passing the options read by one step to the later ones and
 * storing the results in the language globals.
 */
#include "shell/commonsetup.h"

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

SetUpOptions ReadOptions(bool withEdition) {
  SetUpOptions read;
  const COptionen* const options = GetPOptionen();
  // Without an options object the defaults stand, so later steps work with language pair 0.
  if (options == nullptr) return read;
  read.languagePair = options->m_Sprachpaar;
  read.interfaceLanguage = options->GetGuiLang();
  if (withEdition) read.edition = options->Version();
  return read;
}

}  // namespace

SetUpOptions CommonSetUp(SetUpRow steps, TransHandleType handle, int value) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  SetUpOptions options;
  // Order matters: the language steps use the pair read so far, so an options step must precede
  // them in the row.
  for (const SetUpStep step : steps) {
    switch (step) {
      case SetUpStep::Options:
        options = ReadOptions(false);
        break;
      case SetUpStep::OptionsWithEdition:
        options = ReadOptions(true);
        break;
      case SetUpStep::LanguageCodes:
        GetLanguageCodes(options.languagePair, &SourceLanguageCode, &TargetLanguageCodes[0]);
        break;
      case SetUpStep::ReversePair:
        ReverseLanguagePair = GetReverseLanguagePair(options.languagePair);
        break;
      case SetUpStep::Value:
        // Slot 0 belongs to the LanguageCodes step, so the two steps do not overwrite each other.
        TargetLanguageCodes[1] = value;
        break;
      case SetUpStep::Handle:
        SetTransHandle(handle);
        break;
      case SetUpStep::OwnResources:
        AfxSetResourceHandle(AfxGetInstanceHandle());
        break;
    }
  }
  return options;
}
