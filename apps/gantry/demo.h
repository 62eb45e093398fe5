#pragma once
// A demonstration round: the server loop on one thread, a client of the channel's proxies
// on another, over channel objects of their own, a scratch registry and a scratch file.
// Prints each step; returns the exit code (0 when every step did what it should).

#include <iosfwd>

int RunDemoRound(std::ostream& out);
