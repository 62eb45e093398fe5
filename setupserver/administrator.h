#pragma once
// Whether the server runs with administrator rights. Here that is the effective user id 0:
// the rights the server needs are those of the superuser, and the group test of a Windows
// access token has no counterpart. Windows 9x answered true; that platform does not occur.
//
// Nothing in the environment turns the test off: a privileged server must not take its
// checks from whoever starts it. Tests that serve as an ordinary user run a test-only
// program that asks RunGantry to skip the test (serverprogram.h).

// True for effective user id 0.
bool IsAdministrator();
