#pragma once
// A transaction of one dictionary of the engine, held for a scope: begun by the
// constructor, ended by End, and aborted by the destructor when it was not ended, so that
// a failure or an early return rolls every change back (and drops the entry locks).

namespace parlora {

class DictionaryTransaction {
 public:
  DictionaryTransaction(int handle, int dictionary);  // throws CommandError
  ~DictionaryTransaction();
  DictionaryTransaction(const DictionaryTransaction&) = delete;
  DictionaryTransaction& operator=(const DictionaryTransaction&) = delete;

  // Commits; answers the engine's result (the transaction is over either way).
  int End();

 private:
  int m_handle;
  int m_dictionary;
  bool m_open = true;
};

}  // namespace parlora
