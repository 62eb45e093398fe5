// export --dialect plain|tei|tm WORD... --out FILE [--links FILE]: the entries in an
// exchange format. As the host does: parlora opens the streams, makes one call of the edit
// model per headword in the order given, and closes them; the link file's lines point at
// the output file by its name. A word no dictionary holds is named on standard error and
// makes the exit status 1; the others are still exported.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "editing/editlemma.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

enum class Dialect { Plain, Tei, Terminology };

Dialect ParseDialect(const std::optional<std::string>& name) {
  if (!name) throw UsageError("export: --dialect plain|tei|tm is needed");
  if (*name == "plain") return Dialect::Plain;
  if (*name == "tei") return Dialect::Tei;
  if (*name == "tm") return Dialect::Terminology;
  throw UsageError("export: unknown dialect \"" + *name + "\" (plain, tei or tm)");
}

constexpr unsigned kAllFields = 0xffff;

}  // namespace

int RunExport(CommandContext& context, const Invocation& invocation) {
  const Dialect dialect = ParseDialect(invocation.Value("--dialect"));
  const std::optional<std::string> out = invocation.Value("--out");
  if (!out) throw UsageError("export: --out FILE is needed");
  const std::optional<std::string> links = invocation.Value("--links");
  if (links && dialect != Dialect::Tei) throw UsageError("export: --links goes with --dialect tei");
  // One file cannot take both: each stream would overwrite the other's text.
  if (links && SamePath(*links, *out))
    throw UsageError("export: --out and --links name the same file");
  const std::vector<std::string> words = HeadwordArguments(invocation.words);
  const CString linkTarget(ArgumentToWindows1252(NameOf(*out)));

  OutputStream output(*out);
  std::optional<OutputStream> linkOutput;
  if (links) linkOutput.emplace(*links);
  int exported = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    int result = -1;
    CEditLemma entry(context.session.LanguagePair(), LEX_SET_ALL, word.data(), &result);
    if (result == LEX_NOT_FOUND) {
      context.err << NotFoundLine(invocation.words[i], words[i]);
      continue;
    }
    if (result != 0) {
      throw CommandError("the entry of \"" + invocation.words[i] +
                         "\" did not load: " + EngineResultText(result));
    }
    if (dialect == Dialect::Terminology) {
      entry.ExportTM(output.Get());
    } else {
      entry.ExportXML(output.Get(), linkOutput ? linkOutput->Get() : nullptr, linkTarget,
                      dialect == Dialect::Tei ? 1 : 0, kAllFields, kAllFields,
                      context.session.Value());
    }
    ++exported;
  }
  if (exported == 0) {
    context.out << "Exported 0 of " << words.size() << " entries\n";
    return kExitFailure;  // the streams are removed unwritten
  }
  output.Commit();
  if (linkOutput) linkOutput->Commit();
  context.out << "Exported " << exported << " of " << words.size() << " entries to " << *out
              << "\n";
  return exported == static_cast<int>(words.size()) ? 0 : kExitFailure;
}

}  // namespace parlora
