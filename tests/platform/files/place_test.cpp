// The place object against a table: each scope, each guard of the place's own folder, and a
// folder others may change put above the place, at it or below it.
#include "platform/files/place.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/heldfolder.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/temp_folder.h"

namespace placetest {

using testsupport::AclBytes;
using testsupport::kAclGroupObj, testsupport::kAclMask, testsupport::kAclNoId,
    testsupport::kAclOther, testsupport::kAclUser, testsupport::kAclUserObj;
using Cause = win::PlaceJudgement::Cause;

// The person acted for, a stranger, and a group the database does not know (anyone's).
constexpr uid_t kPerson = 4242;
constexpr uid_t kStranger = 4243;
constexpr gid_t kUnknownGroup = 4244;

const std::string kStrangerWrites = AclBytes({{kAclUserObj, 7, kAclNoId},
                                              {kAclUser, 7, kStranger},
                                              {kAclGroupObj, 5, kAclNoId},
                                              {kAclMask, 7, kAclNoId},
                                              {kAclOther, 5, kAclNoId}});

// What is done to one folder; false when this file system or machine cannot do it.
struct Situation {
  const char* name;
  std::function<bool(const std::string&)> put;
  Cause cause;  // what a folder judged with the names kept shows (None: under control)
};

const std::vector<Situation>& Situations() {
  static const std::vector<Situation> situations = {
      {"the person's own",
       [](const std::string& f) { return ::chown(f.c_str(), kPerson, -1) == 0; }, Cause::None},
      {"root's, sticky, anyone may write",
       [](const std::string& f) { return ::chmod(f.c_str(), 01777) == 0; }, Cause::None},
      {"a stranger's", [](const std::string& f) { return ::chown(f.c_str(), kStranger, -1) == 0; },
       Cause::StrangersFolder},
      {"others may write by mode",
       [](const std::string& f) { return ::chmod(f.c_str(), 0777) == 0; }, Cause::OthersMayChange},
      {"a group of anyone may write",
       [](const std::string& f) {
         return ::getgrgid(kUnknownGroup) == nullptr &&
                ::chown(f.c_str(), -1, kUnknownGroup) == 0 && ::chmod(f.c_str(), 0775) == 0;
       },
       Cause::OthersMayChange},
      {"an ACL entry lets a stranger write",
       [](const std::string& f) {
         return ::setxattr(f.c_str(), "system.posix_acl_access", kStrangerWrites.data(),
                           kStrangerWrites.size(), 0) == 0;
       },
       Cause::OthersMayChange},
      {"a default ACL lets a stranger write what is made",
       [](const std::string& f) {
         return ::setxattr(f.c_str(), "system.posix_acl_default", kStrangerWrites.data(),
                           kStrangerWrites.size(), 0) == 0;
       },
       Cause::DefaultAclOpens},
  };
  return situations;
}

enum class Where { Above, AtThePlace, Below };

// above/place/below, each root's 0755 but for the situation put on one of them.
struct Layout {
  Layout() {
    EXPECT_EQ(::chmod(tmp.Native().c_str(), 0755), 0);
    for (const char* name : {"above", "above/place", "above/place/below"})
      EXPECT_EQ(::mkdir(tmp.Native(name).c_str(), 0755), 0);
  }
  std::string PathOf(Where where) const {
    return tmp.Native(where == Where::Above        ? "above"
                      : where == Where::AtThePlace ? "above/place"
                                                   : "above/place/below");
  }
  // The judgement the scope gives: the place, and the folder below it where it counts.
  win::PlaceJudgement Judge(win::PlaceScope scope, win::PlaceGuard guard) const {
    const win::Descriptor place(::open(PathOf(Where::AtThePlace).c_str(), O_PATH | O_DIRECTORY));
    const win::Descriptor below(::open(PathOf(Where::Below).c_str(), O_PATH | O_DIRECTORY));
    struct stat status {};
    EXPECT_EQ(::fstat(place.Get(), &status), 0);
    const win::Place judged(place.Get(), status, scope, guard, kPerson);
    win::PlaceJudgement answer = judged.Judge();
    if (answer.UnderControl() && scope == win::PlaceScope::FolderAboveAndBelow)
      answer = judged.JudgeBelow(below.Get());
    return answer;
  }
  testsupport::TempFolder tmp{"place"};
};

// Each scope × each situation put above the place, at it and below it, the names kept.
TEST(Place, EachScopeJudgesItsFoldersAndNoOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders to other users";
  using win::PlaceScope;
  for (const Situation& situation : Situations()) {
    for (const Where where : {Where::Above, Where::AtThePlace, Where::Below}) {
      for (const PlaceScope scope :
           {PlaceScope::Folder, PlaceScope::FolderAndAbove, PlaceScope::FolderAboveAndBelow}) {
        SCOPED_TRACE(std::string(situation.name) + ", at " + std::to_string(int(where)) +
                     ", scope " + std::to_string(int(scope)));
        const Layout layout;
        if (!situation.put(layout.PathOf(where))) {
          std::printf("skipped %s: %s\n", situation.name, std::strerror(errno));
          continue;
        }
        const bool counts = where == Where::AtThePlace ||
                            (where == Where::Above && scope != PlaceScope::Folder) ||
                            (where == Where::Below && scope == PlaceScope::FolderAboveAndBelow);
        const win::PlaceJudgement judged = layout.Judge(scope, win::PlaceGuard::NamesKept);
        EXPECT_EQ(judged.cause, counts ? situation.cause : Cause::None) << judged.Words();
        if (counts && situation.cause != Cause::None) {
          EXPECT_EQ(judged.path, layout.PathOf(where));
          EXPECT_NE(judged.Words().find(layout.PathOf(where)), std::string::npos) << judged.Words();
        }
      }
    }
  }
}

// What the place's own folder must keep from strangers: its names from all but its owner,
// its names from every stranger, or also the making of new names (a shared sticky folder).
TEST(Place, TheGuardSaysWhatThePlacesOwnFolderMustKeep) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders to other users";
  using win::PlaceGuard;
  struct Row {
    const char* situation;
    PlaceGuard guard;
    Cause cause;
  };
  const Row rows[] = {
      {"the person's own", PlaceGuard::NoNewNames, Cause::None},
      {"a stranger's", PlaceGuard::NoExchange, Cause::None},
      {"a stranger's", PlaceGuard::NoNewNames, Cause::StrangersFolder},
      {"others may write by mode", PlaceGuard::NoExchange, Cause::OthersMayChange},
      {"root's, sticky, anyone may write", PlaceGuard::NoExchange, Cause::None},
      {"root's, sticky, anyone may write", PlaceGuard::NamesKept, Cause::None},
      {"root's, sticky, anyone may write", PlaceGuard::NoNewNames, Cause::OthersMayAddNames},
      {"a default ACL lets a stranger write what is made", PlaceGuard::NoExchange,
       Cause::DefaultAclOpens},
      {"a default ACL lets a stranger write what is made", PlaceGuard::NoNewNames,
       Cause::DefaultAclOpens},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.situation) + ", guard " + std::to_string(int(row.guard)));
    const Layout layout;
    for (const Situation& situation : Situations())
      if (situation.name == std::string(row.situation) &&
          !situation.put(layout.PathOf(Where::AtThePlace)))
        GTEST_SKIP() << situation.name << ": " << std::strerror(errno);
    EXPECT_EQ(layout.Judge(win::PlaceScope::Folder, row.guard).cause, row.cause);
  }
}

}  // namespace placetest
