#pragma once
// Users and groups made for a test that runs as root (groupadd, useradd) and taken away at its
// end (userdel, groupdel).
//
//   std::string why;
//   if (!testsupport::MakeGroup("abc" + tag, &why)) GTEST_SKIP() << why;
//   if (!testsupport::MakeUser("abd" + tag, "abc" + tag, &why)) GTEST_SKIP() << why;
//   ...
//   testsupport::RemoveUser("abd" + tag);
//   testsupport::RemoveGroup("abc" + tag);
//
// The account tools refuse at once when another one holds the account files' lock (tests
// making users at once under ctest -j): such a refusal waits until the lock is let go (the
// lock file's close or removal, never a time) and tries again, a bounded number of times. Any
// other refusal is the answer, with the tool's message.
//
// Names carry the test process's number (and a prefix of the test), so tests running at once
// never share one; an account of that name already there is a leftover of a process that had
// the number before (killed before its clean-up) and is taken away first.

#include <string>

namespace testsupport {

// Runs one command line of the account tools; its exit status (0: done), with what it said
// in *message and how often it ran in *runs. A refusal for the lock is tried again as above.
int RunAccountTool(const std::string& command, std::string* message = nullptr, int* runs = nullptr);

// A group of that name; false with the reason in *why.
bool MakeGroup(const std::string& name, std::string* why);
// A user of that name without a home and a login shell, with a group of its own, and a member
// of supplementaryGroups (a comma-separated list, or "" for none); false with the reason.
bool MakeUser(const std::string& name, const std::string& supplementaryGroups, std::string* why);
// Take them away again (the user with its own group); nothing when they are not there.
void RemoveUser(const std::string& name);
void RemoveGroup(const std::string& name);

}  // namespace testsupport
