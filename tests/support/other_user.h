#pragma once
// The other user of tests that need two (they run as root): nobody (65534), in a child
// process forked from the test, so nothing of the test's own state is shared afterwards.
//
//   EXPECT_EQ(testsupport::AsOtherUser([&] { return ::mkdir(...) == 0 ? 0 : 1; }), 0);
//   testsupport::Mover mover([&] { ::rename(a, b); ::rename(c, b); });  // until it goes
//
// A Mover repeats its move as the other user until the object goes; the constructor
// returns once the first move was made, so the race has begun when the test goes on.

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
  explicit Mover(const std::function<void()>& move);
  ~Mover();  // stops the child (SIGKILL, by its number) and reaps it
  Mover(const Mover&) = delete;
  Mover& operator=(const Mover&) = delete;

  bool Started() const { return m_pid > 0; }
  long Moves() const;  // how many moves were made so far

 private:
  pid_t m_pid = -1;
  long* m_count = nullptr;  // shared with the child
};

// Whether the other user can be become (the tests run as root).
bool CanActAsOtherUser();

}  // namespace testsupport
