#pragma once
// Every name a process makes, looked at the moment it is made: the maker runs traced
// (ptrace, its threads and children too) and stands still at the return of each system call
// that makes a name (an open that may create, mkdir, link); while it stands there, probe
// runs on the name (as another user trying to open it for writing, say) and its answer is
// kept. So a file made wider than its mode and narrowed after is caught every time, not only
// when a racing process happens to be quick. An unnamed file (O_TMPFILE) is looked at when
// it is given its name.
//
//   const testsupport::MadeRun run = testsupport::WatchMaking(
//       [] { ::umask(0); }, [] { MakeTheFiles(); }, [](const testsupport::MadeName& made) {
//         return StrangerWrites(made.path) ? "written" : "";
//       });
//   for (const auto& made : run.made) EXPECT_EQ(made.probed, "") << made.path;

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct MadeName {
  std::string path;     // absolute, as the maker's descriptors show it
  bool folder = false;  // made by mkdir
  unsigned mode = 0;    // its permission bits at that moment
  std::string probed;   // what probe answered
};

struct MadeRun {
  bool traced = false;  // false: the maker could not be traced (see why)
  int status = -1;      // the maker's wait status
  std::string why;
  std::vector<MadeName> made;
};

using MadeProbe = std::function<std::string(const MadeName&)>;

// A child runs setup(), then act() traced, then ends (_exit(0)).
MadeRun WatchMaking(const std::function<void()>& setup, const std::function<void()>& act,
                    const MadeProbe& probe);

// A program (argv[0] its path) run in folder, after setup() in the child: environment
// "NAME=value" texts added, standard input from the file `input` of folder (/dev/null when
// empty), its output and errors to stdout.txt and stderr.txt of folder (made before it is
// traced).
MadeRun WatchProgramMaking(const std::vector<std::string>& argv, const std::string& folder,
                           const std::vector<std::string>& environment, const std::string& input,
                           const std::function<void()>& setup, const MadeProbe& probe);

// The settings a maker is tried under, a stranger (the other user, other_user.h) at hand:
// - umask 000;
// - umask 002, the maker's group the stranger's own (a primary group that holds others);
// - a default ACL on the folder things are made in giving the stranger write (umask 022).
struct MakerSetting {
  std::string what;
  mode_t umask = 022;
  bool strangersGroup = false;
  bool defaultAcl = false;
};
std::vector<MakerSetting> MakerSettings();
// In the maker's process, before it makes anything: its umask and group.
void EnterSetting(const MakerSetting& setting);
// On the folder things will be made in: the default ACL, when the setting has one; "" or why
// it could not be set.
std::string PrepareFolder(const MakerSetting& setting, const std::string& folder);
// As the stranger: "opened for writing" a file, "made a name in" a folder, or "" when
// refused.
std::string StrangerWrites(const MadeName& made);

}  // namespace testsupport
