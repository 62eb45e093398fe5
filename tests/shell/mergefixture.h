#pragma once
// The merge as a host runs it: StartMergeDlg over the session of exportfixture, a source
// dictionary file filled through slot kScratch, the merge dialog played by the UiDriver, and
// what a headword holds compared as a fingerprint of its translations.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "shell/merge/mergedlg.h"
#include "tests/shell/exportfixture.h"

namespace mergefixture {

using namespace exportfixture;

inline constexpr int kScratch = 5;  // the slot a source file is filled through

// Message texts as the library shows them (Windows-1252).
inline std::string Ansi(const char* utf8) { return win::Utf8ToCp1252(utf8); }
inline const std::string kCompleted = Ansi("Das Zusammenführen ist beendet.");

struct Sense {
  std::string headword;
  int pos;
  std::vector<const char*> translations;
};

// What a headword holds in one dictionary: per part of speech its translations, both
// sorted (the order of senses is the engine's business).
inline std::string Fingerprint(int dictionary, const std::string& headword) {
  std::string word = headword;
  int result = 0;
  CEditLemma entry(kGermanEnglish, dictionary, word.data(), &result);
  if (result != 0) return "-";
  int pos[64] = {};
  entry.getAllPos(pos);
  std::vector<int> parts(pos, std::find(pos, pos + 63, 0));
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  std::string text;
  for (const int part : parts) {
    std::vector<char> list(1 << 16);
    entry.GetTranslationList(part, list.data(), static_cast<int>(list.size()));
    std::vector<std::string> lines;
    std::string all = list.data();
    for (std::size_t at = 0, end; at < all.size(); at = end + 1) {
      end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      lines.push_back(all.substr(at, end - at));
    }
    std::sort(lines.begin(), lines.end());
    text += std::to_string(part) + ":";
    for (const auto& line : lines) text += line + ";";
    text += " ";
  }
  return text;
}

class MergeTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    ExportTest::TearDown();
  }

  // A source dictionary file with the senses, closed again.
  std::string MakeSource(const std::string& name, const std::vector<Sense>& senses) {
    const std::string path = temp_.Native(name);
    EXPECT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    EXPECT_EQ(LexAttachDictionary(handle_, kScratch, path.c_str(), LEX_OPEN_WRITE), 0);
    for (const Sense& s : senses) Store(kScratch, s.headword.c_str(), s.pos, s.translations);
    EXPECT_EQ(DictCloseDBEx(handle_, kScratch), 0);
    return path;
  }

  // Plays the merge dialog: source, compare-with item, mode radio, Merge.
  void ExpectMerge(const std::string& source, int modeButton, int subMode = 0,
                   const std::string& start = "") {
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [=](DialogPlayer& p) {
      p.Type(CMergeDlg::kSourceEdit, source);
      if (!start.empty()) p.Type(CMergeDlg::kStartEdit, start);
      p.Check(modeButton);
      if (subMode != 0) p.Check(subMode);
      p.Click(IDOK);
    });
  }

  std::map<std::string, std::string> Snapshot(int dictionary,
                                              const std::vector<std::string>& words) {
    std::map<std::string, std::string> out;
    for (const auto& w : words) out[w] = Fingerprint(dictionary, w);
    return out;
  }
};

}  // namespace mergefixture
