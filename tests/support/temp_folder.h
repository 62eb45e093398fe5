#pragma once
// A fresh folder for one test, removed with the object. It lies under $WF_TEST_TMP (the
// build tree's testtmp folder under ctest), else the system's temporary folder, and is
// named after the prefix, the running test and a random part, so tests running at once
// in several processes never share one.

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A name inside the folder (the folder itself for ""), as a native UTF-8 path ...
  std::string Native(std::string_view name = "") const;
  // ... as the same path in UTF-16, the form the wide file functions take ...
  std::u16string Wide(std::string_view name = "") const;
  // ... and in Windows form ("Z:\tmp\..."), through the stand-in's drive table.
  std::u16string Windows(std::string_view name = "") const;

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
