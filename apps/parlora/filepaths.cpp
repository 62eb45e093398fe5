/*
 * Answers questions about paths and prepares folders, widening UTF-8 names to UTF-16 for the run
 * time's routines or handing them to the held-folder layer. The refusal checks return 0 or an
 * errno value, and two of them try the operation itself: one makes and removes a scratch file, the
 * other opens and closes the file. Comparing and tidying work on the text of the full path alone,
 * while splitting and joining take a path as given.
 */
#include "apps/parlora/filepaths.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>
#include "apps/parlora/scratchsweeps.h"

#include "platform/files/heldfolder.h"
#include "platform/files/scratchname.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/codepage.h"

namespace parlora {
namespace {

std::u16string Wide(std::string_view path) { return win::Utf8ToUtf16(path); }

// A full path with its "." and ".." steps taken and its separators single.
std::string Tidy(const std::string& full) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  // The bound includes full.size(), so a path ending in "/" gives one last empty step, which is
  // dropped; start then passes the size and the loop ends.
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string step = full.substr(start, end - start);
    if (step == "..") {
      // A ".." with no step left to take back is ignored, so "/../a/./b//../c" becomes "/a/c".
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& step : steps) out += "/" + step;
  return out.empty() ? "/" : out;
}

}  // namespace

bool FileExists(std::string_view path) { return WideFileExists(Wide(path)); }

bool IsSpecialFile(std::string_view path) {
  // A negative size from an existing file is what marks it as special.
  return WideFileExists(Wide(path)) && WideFileSize(Wide(path)) < 0;
}

bool FolderExists(std::string_view folder) {
  // An empty folder, which FolderOf gives for a bare name, stands for the current folder and
  // counts as existing.
  return folder.empty() || WideDirectoryExists(Wide(folder));
}

int MakeFolders(std::string_view folder) { return folder.empty() ? 0 : win::MakeFolders(folder); }

int MakeSettingsFolders(std::string_view folder) {
  return folder.empty() ? 0 : win::MakeFolders(folder, win::kMadePrivateFolderMode);
}

int WalkRefusal(std::string_view path) { return win::HeldFolder(path, true).Error(); }

int NameRefusal(std::string_view path, ScratchSweeps& sweeps) {
  // Named as every scratch file, so that a later run finds one a kill left.
  sweeps.Sweep(FolderOf(FullPath(path)));
  const win::HeldFolder folder(path, true);
  if (!folder.IsOpen()) return folder.Error();
  std::string made;
  // Making a file is the test itself, so the reason returned is the one the system gave for this
  // folder.
  const win::Descriptor probe = folder.CreateScratch(folder.Name(), ".part", made);
  if (!probe) return errno != 0 ? errno : EIO;
  folder.RemoveScratch(made, probe.Get());
  return 0;
}

int LogRefusal(std::string_view path) { return WideBeginFileRefusal(Wide(path)); }

bool FolderRefusesNames(std::string_view folder) { return WideFolderRefusesNames(Wide(folder)); }

int CannotRead(std::string_view path) {
  // This must come before the folder test, because FolderExists takes an empty path as existing
  // and the answer would be EISDIR.
  if (path.empty()) return ENOENT;
  if (FolderExists(path)) return EISDIR;
  // Opening a pipe waits for a writer, and a device may never end: neither is opened.
  if (IsSpecialFile(path)) return EINVAL;
  // Cleared so that an older error is not reported as the reason; EIO stands in when the failed
  // open sets none, since 0 would mean readable.
  errno = 0;
  std::FILE* file = std::fopen(std::string(path).c_str(), "rb");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  std::fclose(file);
  return 0;
}

std::string FullPath(std::string_view path) {
  return win::Utf16ToUtf8(WideFullNativeName(Wide(path)));
}

std::string TidyFullPath(std::string_view path) {
  const std::string full = FullPath(path);
  // Tidy turns an empty string into "/", so a path that could not be made full is returned empty
  // before it gets there.
  return full.empty() ? full : Tidy(full);
}

bool SamePath(std::string_view a, std::string_view b) {
  const std::string fullA = FullPath(a);
  const std::string fullB = FullPath(b);
  return !fullA.empty() && Tidy(fullA) == Tidy(fullB);
}

std::string FolderOf(std::string_view path) {
  const std::size_t at = path.find_last_of('/');
  if (at == std::string_view::npos) return "";
  // A separator at position 0 is kept, so "/a" gives "/" and not the empty string that means a
  // bare name.
  return std::string(path.substr(0, at == 0 ? 1 : at));
}

std::string NameOf(std::string_view path) {
  const std::size_t at = path.find_last_of('/');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  return out + std::string(name);
}

std::string LogNameFor(std::string_view dictionary) {
  const std::size_t slash = dictionary.find_last_of('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = dictionary.find_last_of('.');
  // The dot must come after the name's first character: "/d.x/words" and "/d/.words" keep their
  // whole names, while "/d/a.b.dic" becomes "/d/a.b.prt".
  const bool cut = dot != std::string_view::npos && dot > start;
  return std::string(dictionary.substr(0, cut ? dot : dictionary.size())) + ".prt";
}

}  // namespace parlora
