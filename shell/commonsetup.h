#pragma once
// The set-up every window and rendering export performs before its work: read the host's options,
// fill the language globals, store the value and the engine handle. The exports differ only in
// which steps they take and in what order, so the steps are data: each export's row below
// is one line, and CommonSetUp runs a row.
//
//   SetUpOptions options = CommonSetUp(setup_rows::kStartMergeDlg, handle, 0);
//
// An export runs it inside its own module-state switch; CommonSetUp switches to the
// library's state as well (switches nest), so a row that makes the library's module the
// source of resources changes the library's state, never the caller's.

#include <span>

#include "lexicon/records/globals.h"
#include "shell/wordforge_api.h"

enum class SetUpStep {
  // 1: the options object (Prefdeck GetPOptionen): language pair and interface language.
  Options,
  // 1 as the look-up start takes it: also the edition number.
  OptionsWithEdition,
  // 2: SourceLanguageCode and TargetLanguageCodes[0] from GetLanguageCodes(pair).
  LanguageCodes,
  // 3: ReverseLanguagePair = GetReverseLanguagePair(pair).
  ReversePair,
  // 4: TargetLanguageCodes[1] = value.
  Value,
  // 5: SetTransHandle(handle).
  Handle,
  // The library's own module (its file "Wordforge.Dll") becomes the source of resources.
  OwnResources,
};

using SetUpRow = std::span<const SetUpStep>;

// The rows of the exports, steps in the order they run; one line each.
namespace setup_rows {
using enum SetUpStep;
// clang-format off
inline constexpr SetUpStep kStartDictDlgExt[] = {OptionsWithEdition, LanguageCodes, ReversePair, Value, Handle};
inline constexpr SetUpStep kStartImportDlg[]  = {Options, LanguageCodes, ReversePair, Value, Handle};
inline constexpr SetUpStep kStartMergeDlg[]   = {Options, Handle, LanguageCodes, ReversePair};
inline constexpr SetUpStep kStartExportDlg[]  = {Options, OwnResources, Handle, LanguageCodes, ReversePair};
inline constexpr SetUpStep kStartTranListDlg[] = {Options, LanguageCodes, Handle};
// The rendering and conversion exports (all but WrapListInXml and MakeEllipsisPath).
inline constexpr SetUpStep kRenderExport[]    = {Options, LanguageCodes, ReversePair, Value, Handle};
// GetTranslationsFromLemma takes no value and no handle; its codes are set before it loads,
// so that the entry is read with the language pair of the options.
inline constexpr SetUpStep kTranslationsFromLemma[] = {Options, LanguageCodes, ReversePair};
// clang-format on
}  // namespace setup_rows

// What step 1 read. Without an options object: pair 0, interface language 0, edition 0.
struct SetUpOptions {
  int languagePair = 0;
  int interfaceLanguage = 0;  // 0 German, 1 English, 4 French
  int edition = 0;            // read by OptionsWithEdition only
  // The offset of the interface's texts: 10000 for English, 0 otherwise.
  int InterfaceOffset() const { return interfaceLanguage == 1 ? 10000 : 0; }
  bool operator==(const SetUpOptions&) const = default;
};

// Runs the steps of a row in order. Exported for the tests of the rows (our own addition).
WORDFORGE_API SetUpOptions CommonSetUp(SetUpRow steps, TransHandleType handle, int value);
