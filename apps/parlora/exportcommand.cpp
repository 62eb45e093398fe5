// export --dialect plain|tei|tm WORD... --out FILE [--links FILE]: the entries in an
// exchange format. As the host does: parlora opens the streams, makes one call of the edit
// model per headword in the order given, and closes them; the link file's lines point at
// the output file by its name.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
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
  std::vector<std::string> words;
  for (const std::string& typed : invocation.words) words.push_back(ArgumentToWindows1252(typed));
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
      context.err << "parlora: no dictionary holds \"" << invocation.words[i] << "\"\n";
      continue;
    }
    if (result != 0) {
      throw CommandError("the entry of \"" + invocation.words[i] +
                         "\" did not load (engine result " + std::to_string(result) + ")");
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
  context.out << "Exported " << exported << " of " << words.size() << " entries to " << *out
              << "\n";
  if (exported == 0) return kExitFailure;  // the streams are removed unwritten
  output.Commit();
  if (linkOutput) linkOutput->Commit();
  return 0;
}

}  // namespace parlora
