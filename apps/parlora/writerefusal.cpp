/*
 * Builds the tail of an error message from an errno value and the file layer's refusal record.
 * WhyNotWritten picks the wording by error number and asks CauseText for a cause only on EPERM.
 * Both return an empty string when there is nothing to say, which lets a caller append the result
 * unconditionally.
 */
#include "apps/parlora/writerefusal.h"

#include <cerrno>
#include <cstring>

#include "platform/files/refusal.h"

namespace parlora {
namespace {

// Gives a clause without capital or full stop, since the caller sets it in parentheses after the
// system's text.
std::string CauseText(const win::Refusal& refused) {
  using Cause = win::Refusal::Cause;
  const std::string where = "\"" + refused.where + "\"";
  switch (refused.cause) {
    // An EPERM without a recorded cause yields empty text, so the caller leaves out the
    // parentheses.
    case Cause::None:
      return {};
    case Cause::LinkInFolderOthersControl:
      return "the link " + where +
             " is not followed: its folder may be written by another user, who could change "
             "where it leads";
    case Cause::StrangersLinkInSticky:
      return "the link " + where +
             " is not followed: it belongs to another user, in a shared folder with the sticky "
             "bit";
    case Cause::FolderOthersMayExchange:
      return "the folder " + where +
             " is not entered: it sits in a folder other users may write, who could exchange it";
    case Cause::StrangersFileInSticky:
      return "the file " + where +
             " belongs to another user, in a folder with the sticky bit where only its owner "
             "may replace it";
    case Cause::OwnerNotKept:
      return "the file " + where +
             " belongs to another user, so it cannot be replaced keeping its owner";
    case Cause::GroupNotKept:
      return "the file " + where +
             " belongs to a group you are not in, so it cannot be replaced keeping its group";
    case Cause::StrangersSpecialFile:
      return where + " is another user's device or pipe";
    case Cause::ScratchNotOurs:
      return "the file made to be written, " + where + ", was taken over";
    case Cause::TargetChangedMeanwhile:
      return "the file " + where +
             " was made or replaced by someone else after the writing began; it is left as it "
             "stands";
    case Cause::AppendNoteTaken:
      return "the file " + where +
             " stands where the append notes where it began, and is another user's or one "
             "others may write; without that note a killed append could not be cut back, so "
             "nothing was appended: have it removed";
  }
  // Reached only by a value that matches no case above; it reads as no cause.
  return {};
}

}  // namespace

std::string WhyNotWritten(int error, const win::Refusal& refused) {
  if (error == 0) return {};
  // The file layer's own answers for a wait that ended: its lock's holder, or a stop.
  if (error == EAGAIN) return ": the file is locked by another process, which kept it too long";
  if (error == EINTR) return ": stopped by a signal before anything was written";
  // Copied into a string at once, because strerror's buffer may be overwritten by a later call.
  std::string text = std::string(": ") + std::strerror(error);
  // For other errors refused is not consulted: EACCES gives just the system's text. EPERM with
  // GroupNotKept and where a.txt gives that text, then in parentheses the clause that starts: the
  // file "a.txt" belongs to a group you are not in.
  if (error == EPERM) {
    const std::string cause = CauseText(refused);
    if (!cause.empty()) text += " (" + cause + ")";
  }
  return text;
}

}  // namespace parlora
