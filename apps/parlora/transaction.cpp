/*
 * Ties the engine's begin, end and abort calls to one object's lifetime, with m_open telling the
 * destructor whether an abort is still due.
 */
#include "apps/parlora/transaction.h"

#include <string>

#include "apps/parlora/usageerror.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

DictionaryTransaction::DictionaryTransaction(int handle, int dictionary)
    : m_handle(handle), m_dictionary(dictionary) {
  // A throw here leaves the object unconstructed, so its destructor never runs and no abort
  // follows a refused begin.
  if (const int result = DictBeginTransaction(m_handle, m_dictionary); result != 0)
    throw CommandError("the dictionary refused a transaction (engine result " +
                       std::to_string(result) + ")");
}

DictionaryTransaction::~DictionaryTransaction() {
  if (m_open) DictAbortTransaction(m_handle, m_dictionary);
}

int DictionaryTransaction::End() {
  // Cleared first, so the destructor does not abort a second time.
  m_open = false;
  const int result = DictEndTransaction(m_handle, m_dictionary);
  if (result != 0) DictAbortTransaction(m_handle, m_dictionary);
  return result;
}

}  // namespace parlora
