// list [PREFIX] [--count N]: the headwords of every dictionary in the engine's order, from
// the first at or after PREFIX, one a line. A headword whose lemma-index row (in any
// dictionary that holds it) reads as damaged is named on standard error where it stands,
// and the run fails: the walk hands each row out with its headword, and it is judged by the
// rule every reader of an entry applies to it, without reading the entry's other records
// (an empty index, damage only beside parts filed under the headword, has that one entry's
// records read). Damage in the other records is named by every command that reads them
// (look, edit, xml, words and the exports); reading them here would cost a list several
// times its walk.

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/wordarguments.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

constexpr std::size_t kDefaultCount = 20;
constexpr std::size_t kMaxCount = 100000;

std::size_t ParseCount(const std::optional<std::string>& text) {
  if (!text) return kDefaultCount;
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
  if (error != std::errc() || end != text->data() + text->size() || count == 0 ||
      count > kMaxCount) {
    throw UsageError("list: --count takes a number from 1 to " + std::to_string(kMaxCount));
  }
  return count;
}

// The dictionaries of the session read as one snapshot while it lives: the headwords and
// what is judged of them as they stood together, and the read locks taken once for the
// whole list.
class OneSnapshot {
 public:
  explicit OneSnapshot(long handle) : m_handle(handle), m_held(LexBeginReads(handle) == 0) {}
  ~OneSnapshot() {
    if (m_held) LexEndReads(m_handle);
  }
  OneSnapshot(const OneSnapshot&) = delete;
  OneSnapshot& operator=(const OneSnapshot&) = delete;

 private:
  long m_handle;
  bool m_held;
};

}  // namespace

int RunList(CommandContext& context, const Invocation& invocation) {
  const std::size_t count = ParseCount(invocation.Value("--count"));
  const std::string start =
      invocation.words.empty() ? std::string() : HeadwordArgument(invocation.words.front());
  const OneSnapshot snapshot(context.session.Handle());
  const std::vector<ListedHeadword> headwords = JudgedHeadwordsFrom(start, count);
  if (headwords.empty()) {
    if (invocation.words.empty())
      context.err << "parlora: the dictionaries hold no headwords\n";
    else
      context.err << "parlora: no headword comes at or after \"" << invocation.words.front()
                  << "\"\n";
    return kExitFailure;
  }
  int status = 0;
  for (const ListedHeadword& listed : headwords) {
    context.out << ForTerminal(listed.headword) << "\n";
    if (ListedEntryDamaged(context.session, listed)) {
      context.out.flush();  // the line names the headword just listed
      context.err << DamagedEntryLine(context.session.Handle(), listed.headword);
      status = kExitFailure;
    }
  }
  return status;
}

}  // namespace parlora
