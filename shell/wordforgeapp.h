#pragma once
// The library's application object: one instance, made when Wordforge is loaded and
// destroyed when it is unloaded. It belongs to Wordforge's own module state, which it names
// "Parlora". Loading it loads Formwell32 beside it (the templates of the subject-area name
// dialogs), as the host would; unloading unloads that too. It adds no other behaviour: its message
// map only routes the Help command to the class library's handler, and its message filter is the
// class library's walk from a message's window up through its parents, which FilterDllMsg relies
// on.

#include "platform/classlib/cwinapp.h"

class CWordforgeApp : public CWinApp {
 public:
  CWordforgeApp();
  ~CWordforgeApp() override;

  DECLARE_MESSAGE_MAP()
};

// The one instance (defined in wordforgeapp.cpp).
extern CWordforgeApp theApp;
