#pragma once
// The few file operations the table engine needs beyond the run time's streams. Names are
// wide Windows-form paths, mapped to native ones through the drive table.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace tablefiles {

// The file as it exists on disk: the name itself, else the file of its folder whose name
// matches it ignoring case; empty when there is none.
WideString FindExisting(std::u16string_view fileName);
// The file FindExisting finds, opened in Mode (found: its name); nullptr when there is none.
// The name itself is tried first, so a file found under it costs a single open. A file that
// is there but cannot be opened raises the stream's EFOpenError.
std::unique_ptr<TFileStream> OpenExisting(const WideString& fileName, uint16_t mode,
                                          WideString& found);
// Renames From over To; an existing To is replaced in one step, so a reader sees either the
// old or the new file, never none. False on failure.
bool RenameReplacing(std::u16string_view from, std::u16string_view to);
// A second name for the file's contents (a hard link, or a copy where links are not
// possible), replacing an existing To. False on failure.
bool KeepCopy(std::u16string_view from, std::u16string_view to);
// Removes the file when it is there; true when it is gone afterwards.
bool RemoveIfPresent(std::u16string_view fileName);

}  // namespace tablefiles
