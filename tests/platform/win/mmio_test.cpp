/*
 * Checks four-character codes and how multimedia file names find their I/O procedure. Two fake
 * procedures stand in for real formats: one serves ten fixed digits, the other refuses to open. A
 * test installs them under a code, then opens, reads, seeks and closes through the library or asks
 * which procedure is found. Each of these tests takes its installations out again, so its code
 * ends up free.
 */
#include "platform/win/mmio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A procedure over a fixed text: the record's first extra word counts opens.
const char kText[] = "0123456789";

win::LRESULT TextProc(char* infoBytes, unsigned message, win::LPARAM p1, win::LPARAM p2) {
  auto* info = reinterpret_cast<win::MMIOINFO*>(infoBytes);
  switch (message) {
    case win::MMIOM_OPEN:
      info->adwInfo[0] += 1;
      info->lDiskOffset = 0;
      return std::strstr(reinterpret_cast<const char*>(p1), "refuse") != nullptr ? -1 : 0;
    // A read is cut to what is left: at offset 7 a request for 16 gives 3 bytes.
    case win::MMIOM_READ: {
      const int32_t left = 10 - info->lDiskOffset;
      const int32_t n = std::min<int32_t>(left, static_cast<int32_t>(p2));
      std::memcpy(reinterpret_cast<char*>(p1), kText + info->lDiskOffset, n);
      info->lDiskOffset += n;
      return n;
    }
    // The answer is 0, not the position; the new offset stays in lDiskOffset, 10 - 3 = 7 for a
    // seek of -3 from the end.
    case win::MMIOM_SEEK:
      info->lDiskOffset = static_cast<int32_t>(p2 == 2 ? 10 + p1 : p1);
      return 0;
    default:
      return 0;
  }
}

win::LRESULT OtherProc(char*, unsigned message, win::LPARAM, win::LPARAM) {
  return message == win::MMIOM_OPEN ? -1 : 0;
}

}  // namespace

TEST(Mmio, FourccPadsAndUpperCasesOnRequest) {
  EXPECT_EQ(win::mmioStringToFOURCCA("bag", 0), 0x20676162u);
  EXPECT_EQ(win::mmioStringToFOURCCA("bag", win::MMIO_TOUPPER), 0x20474142u);
  // Only the first four characters count, the first in the lowest byte: W is 0x57, E is 0x45.
  EXPECT_EQ(win::mmioStringToFOURCCA("WAVEFILE", 0), 0x45564157u);
  EXPECT_EQ(win::mmioStringToFOURCCA("", 0), 0x20202020u);
}

TEST(Mmio, CompoundNamesReachTheProcedureOfTheirExtension) {
  const win::FOURCC fcc = win::mmioStringToFOURCCA("TXQ ", 0);
  ASSERT_EQ(win::mmioInstallIOProcA(fcc, &TextProc, win::MMIO_INSTALLPROC), &TextProc);
  for (const char* name : {"C:\\dir\\a.TXQ+ITEM", "a.txq+item", "/x/y.Txq+z", "plain.txq"}) {
    std::string path = name;
    win::HMMIO file = win::mmioOpenA(path.data(), nullptr, win::MMIO_READ);
    ASSERT_NE(file, nullptr) << name;
    char buffer[16] = {};
    EXPECT_EQ(win::mmioRead(file, buffer, 4), 4);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(win::mmioSeek(file, -3, 2), 7);
    EXPECT_EQ(win::mmioRead(file, buffer, 16), 3);
    EXPECT_EQ(win::mmioClose(file, 0), 0u);
  }
  // The first name reaches TextProc, which refuses it; the second has no procedure for its
  // extension; in the third the dot belongs to the directory.
  for (const char* name : {"a.TXQ+refuse", "a.none+ITEM", "dir.TXQ\\noext+ITEM"}) {
    std::string path = name;
    win::MMIOINFO info;
    EXPECT_EQ(win::mmioOpenA(path.data(), &info, win::MMIO_READ), nullptr) << name;
    EXPECT_EQ(info.wErrorRet, win::MMIOERR_CANNOTOPEN) << name;
  }
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_REMOVEPROC), &TextProc);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_REMOVEPROC), nullptr);
}

TEST(Mmio, LaterInstallationHidesTheEarlierUntilRemoved) {
  const win::FOURCC fcc = win::mmioStringToFOURCCA("HID ", 0);
  win::mmioInstallIOProcA(fcc, &TextProc, win::MMIO_INSTALLPROC);
  win::mmioInstallIOProcA(fcc, &OtherProc, win::MMIO_INSTALLPROC);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_FINDPROC), &OtherProc);
  // Removal by code alone takes the latest installation, so TextProc shows again.
  win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_REMOVEPROC);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_FINDPROC), &TextProc);
  win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_REMOVEPROC);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_FINDPROC), nullptr);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_INSTALLPROC), nullptr);
}
