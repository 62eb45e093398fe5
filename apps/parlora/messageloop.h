#pragma once
// The host's message loop. parlora has no event source of its own: the messages are the
// ones the windows post (the library's windows, the rich-text control), and the loop runs
// after each command until the queue is empty. Each message is first offered to the
// library's filter (FilterDllMsg), so that the keys of the library's modeless windows work
// inside the host's loop, and dispatched only when the filter did not take it.

namespace parlora {

// Runs until the queue is empty or WM_QUIT comes (which stays taken: the loop ends);
// answers the number of messages taken from the queue.
int RunMessageLoop();

}  // namespace parlora
