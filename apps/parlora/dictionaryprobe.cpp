/*
 * Opens one dictionary in a session that lives as long as the object.
 */
#include "apps/parlora/dictionaryprobe.h"

#include "apps/parlora/engineresult.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

DictionaryProbe::DictionaryProbe(const std::string& path, bool forWriting) {
  m_Session = LexCreateSession(&m_Handle) == 0;
  if (!m_Session) return;
  const int opened = LexAttachDictionary(m_Handle, kSlot, path.c_str(),
                                         forWriting ? LEX_OPEN_WRITE : LEX_OPEN_READ);
  m_Opened = opened == 0;
  // Worded at once, because OpenResultWords asks the engine about the open just made on this
  // thread.
  if (!m_Opened) m_Problem = OpenResultWords(opened, path);
}

DictionaryProbe::~DictionaryProbe() {
  // Also closes a session whose attach failed.
  if (m_Session) LexCloseSession(m_Handle);
}

}  // namespace parlora
