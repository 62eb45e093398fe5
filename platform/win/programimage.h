#pragma once
// A program's bytes as a file the system can run and nobody can change: what runs is
// exactly the bytes the caller checked.
//
// The first road is a sealed memory file, asked for as runnable. Where the kernel forbids
// running memory files (vm.memfd_noexec 1 leaves a memory file that is not asked for as
// runnable unrunnable, 2 refuses one asked for), the bytes go into an unnamed file on a
// local file system that allows running programs: it has no name in any folder, cannot be
// given one, and is opened for reading only before it runs, so nobody but this process
// (and whoever may look into it, root or its own user) can reach it.

#include <cstdint>
#include <span>
#include <string>

#include "platform/files/heldfolder.h"

namespace win {

// A read-only, close-on-exec descriptor of a runnable file holding exactly Image.
// SystemError naming Name when neither road can hold it.
Descriptor HoldProgramImage(std::span<const uint8_t> Image, const std::string& Name);

// The folders the second road tries, in order: the user's runtime folder, the temporary
// folder, the shared memory folder and the system's temporary folders. A folder whose file
// system forbids running programs, or serves its bytes from elsewhere (network, FUSE), is
// passed over.
Descriptor HoldProgramImageUnnamed(std::span<const uint8_t> Image, const std::string& Name);

}  // namespace win
