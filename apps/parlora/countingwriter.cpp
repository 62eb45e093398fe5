/*
 * Puts a counting writer in front of the installed entry writer to drive the progress bar.
 */
#include "apps/parlora/countingwriter.h"

#include <optional>

#include "apps/parlora/progressbar.h"

namespace parlora {

CountingEntryWriter::CountingEntryWriter(long total)
    : m_wrapped(MemolexSetEntryWriter(nullptr)), m_total(total) {
  MemolexSetEntryWriter([this](const CString& headword, const MemolexSettings& settings) {
    if (StopRequested()) return std::optional<CString>();
    std::optional<CString> entry = m_wrapped ? m_wrapped(headword, settings) : std::nullopt;
    // Counts the attempt even when the wrapped writer gave no entry, so progress keeps pace.
    DrawCurrentProgress(++m_built, m_total);
    return entry;
  });
}

CountingEntryWriter::~CountingEntryWriter() { MemolexSetEntryWriter(m_wrapped); }

}  // namespace parlora
