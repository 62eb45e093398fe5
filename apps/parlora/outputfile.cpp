#include "apps/parlora/outputfile.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "apps/parlora/filepaths.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/scratchsweeps.h"
#include "apps/parlora/usageerror.h"
#include "apps/parlora/writerefusal.h"
#include "platform/files/wholefile.h"
#include "platform/win/console.h"

namespace parlora {
namespace {

// What a failed append's folder is tried with: more than one block of any file system.
constexpr std::size_t kRoomTried = 1 << 16;

std::string CannotWrite(const std::string& target, const win::WholeFile& file) {
  const int error = file.Error();
  std::string text = "cannot write \"" + target + "\"" + WhyNotWritten(error, file.Refused());
  // The file is written whole beside its name and then put in its place, so a file one may
  // write in a folder one may not write cannot be replaced: the folder is the cause.
  if (error == EACCES) {
    const std::string folder = FolderOf(FullPath(target));
    if (!folder.empty() && FolderRefusesNames(folder))
      text += " (the folder \"" + folder +
              "\" may not be written, and the file is replaced by a new one made there)";
  }
  return text;
}

}  // namespace

OutputStream::OutputStream(std::string target, ScratchSweeps& sweeps,
                           const std::string& scratchWhenDirect)
    : m_target(std::move(target)) {
  if (m_target.empty() || NameOf(m_target).empty())
    throw CommandError("no file name given for the output");
  // Scratch files a killed run left where this one writes go first.
  sweeps.Sweep(FolderOf(FullPath(m_target)));
  win::WholeFile::Options options;
  options.scratchWhenDirect = scratchWhenDirect;
  m_file = std::make_unique<win::WholeFile>(m_target, options);
  if (!m_file->IsOpen()) throw CommandError(CannotWrite(m_target, *m_file));
  // What parlora printed before goes before the data.
  if (m_file->IsStandardOutput()) std::cout.flush();
}

OutputStream::~OutputStream() = default;

FILE* OutputStream::Get() const { return m_file->Stream(); }

const std::string& OutputStream::ScratchPath() const { return m_file->ScratchPath(); }

bool OutputStream::ToStandardOutput() const { return m_file->IsStandardOutput(); }

void OutputStream::Commit() {
  if (!m_file->Commit()) throw CommandError(CannotWrite(m_target, *m_file));
}

void OutputStream::CommitTogether(OutputStream& first, OutputStream& second) {
  // A target written straight (a pipe, standard output) cannot be taken back: it goes last.
  const bool swap = first.m_file->IsDirect() && !second.m_file->IsDirect();
  OutputStream& one = swap ? second : first;
  OutputStream& other = swap ? first : second;
  if (win::CommitTogether({one.m_file.get(), other.m_file.get()})) return;
  const OutputStream& failed = one.m_file->Error() != 0 ? one : other;
  throw CommandError(CannotWrite(failed.m_target, *failed.m_file));
}

void WriteWholeFile(const std::string& path, std::string_view bytes, ScratchSweeps& sweeps) {
  OutputStream out(path, sweeps);
  std::fwrite(bytes.data(), 1, bytes.size(), out.Get());
  out.Commit();
}

std::string CannotAppend(const std::string& path) {
  win::WholeFile::Options options;
  options.append = true;
  const win::WholeFile probe(path, options);  // never committed: its scratch goes with it
  std::string text = "cannot append to \"" + path + "\"";
  if (win::StopSignal() != 0) return text + ": stopped by a signal before anything was written";
  if (!probe.IsOpen()) return text + ": " + RefusalCause(probe.Error());
  if (probe.LockedByAnother())
    return text + ": the file is locked by another process, which kept it too long";
  // The file takes appends: it was the write that failed. Its folder's room is tried with
  // a file of this run's own, nameless and gone once closed (a full disk, a quota).
  if (std::FILE* room = win::OpenUnnamedScratchBeside(path, ".part")) {
    const std::string bytes(kRoomTried, '\0');
    errno = 0;
    const bool fits =
        std::fwrite(bytes.data(), 1, bytes.size(), room) == bytes.size() && std::fflush(room) == 0;
    const int error = errno;
    std::fclose(room);
    if (!fits && error != 0) text += ": " + RefusalCause(error);
  }
  return text;
}

}  // namespace parlora
