#pragma once
// The other user of tests that need two (they run as root): nobody (65534), in a child
// process forked from the test, so nothing of the test's own state is shared afterwards.
//
//   EXPECT_EQ(testsupport::AsOtherUser([&] { return ::mkdir(...) == 0 ? 0 : 1; }), 0);
//   testsupport::Mover mover([&] { ::rename(a, b); ::rename(c, b); });  // until it goes
//   mover.WhileStill([&] { ... });  // the mover stands between two moves meanwhile
//
// A Mover repeats its move as the other user (or the user given) until the object goes;
// the constructor returns once the first move was made, so the race has begun when the
// test goes on. A race's "and sometimes it works" half waits for its moment with
// WhileStill instead of hoping the scheduler brings it.

#include <sys/types.h>

#include <functional>

namespace testsupport {

inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// work's answer as the exit status of the child running it as the other user; -1 when it
// did not end normally, 120 when it could not become the other user.
int AsOtherUser(const std::function<int()>& work);

class Mover {
 public:
  // Moves as `user` (its group the same number); the test's own user stays as it is.
  explicit Mover(const std::function<void()>& move, uid_t user = kOtherUser);
  ~Mover();  // stops the child (SIGKILL, by its number) and reaps it
  Mover(const Mover&) = delete;
  Mover& operator=(const Mover&) = delete;

  bool Started() const { return m_pid > 0; }
  long Moves() const;  // how many moves were made so far

  // Waits until the mover stands between two moves, runs act while it stands, then lets
  // it go on; false (act not run) when the mover has ended.
  bool WhileStill(const std::function<void()>& act);

 private:
  struct Shared;
  pid_t m_pid = -1;
  Shared* m_shared = nullptr;  // mapped, shared with the child
  int m_stood = -1;            // the child's word that it stands still
  int m_go = -1;               // the test's word that it may go on
};

// Whether the other user can be become (the tests run as root).
bool CanActAsOtherUser();

}  // namespace testsupport
