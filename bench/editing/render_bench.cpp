// Rendering and exporting one large entry through the edit model against writing the same
// text straight from plain data. The entry: a German headword with 20 noun senses of 10
// English translations each, built in memory through the edit model (nothing stored).
//   Model/Render:     CEditLemma::Render into the HTML writer as the HTML export calls it
//                     (flags 4, both masks 0xffff), the raised priorities included.
//   Model/ExportXML:  CEditLemma::ExportXML, plain dialect, into a temporary file.
//   Plain/Html, Plain/Xml: the same bytes built with std::string appends from the senses'
//                     texts read out once, the XML written to a temporary file in one go.
//                     Both write a sense's translations in the list's order, the order
//                     they were entered and are stored in, as every view of the entry does.
// Both sides are checked to give the same text before timing. At the end the CPU time per
// entry of each pair and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/entryhtmlwriter.h"
#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace {

constexpr int kGermanEnglish = 0;
constexpr int kSenses = 20;
constexpr int kTranslations = 10;
constexpr int kNoun = 1;

// --- The entry through the model.

class Session {
 public:
  Session() {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("render-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "user.lxd").string();
    int rc = LexCreateSession(&handle_);
    if (rc == 0) rc = DictCreateDB(handle_, path.c_str(), GetWhichDB());
    if (rc == 0) rc = LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE);
    if (rc != 0) std::fprintf(stderr, "engine session: result %d\n", rc);
    SetTransHandle(static_cast<TransHandleType>(handle_));
    InstallLanguageWords();
    InstallEnglishEditWords();
    InstallFrenchEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  }
  ~Session() {
    LexCloseSession(handle_);
    SetTransHandle(0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  std::filesystem::path folder_;
  long handle_ = 0;
};

// Translation texts of letters only, distinct within a sense (equal ones would be merged by
// the export).
std::string TranslationText(int sense, int translation) {
  std::string text = "dwelling";
  text += static_cast<char>('a' + sense);
  text += static_cast<char>('a' + translation);
  return text;
}

class Entry {
 public:
  Entry() {
    int result = 0;
    entry_ = std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
    for (int s = 0; s < kSenses; ++s) {
      CEditSense* sense =
          entry_->AddSense(0, 0, 1, kNoun, TranslationText(s, 0).c_str(), "", "", 0, "", "");
      for (int t = 1; t < kTranslations && sense != nullptr; ++t)
        sense->AddTransfer(1, kNoun, TranslationText(s, t).c_str(), "", 0, "");
    }
  }
  CEditLemma& get() { return *entry_; }

 private:
  const Session session_;
  std::unique_ptr<CEditLemma> entry_;
};

Entry& TheEntry() {
  static Entry entry;  // made once: the library runs each benchmark more than once
  return entry;
}

std::string ModelHtml(CEditLemma& entry) {
  CEntryHtmlWriter writer;
  entry.Render(&writer, 4, 0xffff, 0xffff, 0);
  return writer.GetOutput();
}

std::string ModelXml(CEditLemma& entry, FILE* file) {
  std::rewind(file);
  return entry.ExportXML(file, nullptr, "", 0, 0xffff, 0xffff, 0).str();
}

// --- The same texts without the model: what the rendering needs, read out once.

struct PlainSense {
  std::vector<std::string> translations;  // in list order
};
struct PlainEntry {
  std::string headword;
  std::string posLabel;  // "Substantiv" on both sides
  std::vector<PlainSense> senses;
};

PlainEntry ReadOut(CEditLemma& entry) {
  PlainEntry plain;
  plain.headword = entry.m_pLemma->m_Headword.str();
  plain.posLabel = "Substantiv";
  for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
    auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(s));
    PlainSense out;
    for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
      CString text;
      out.translations.push_back(
          static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t))->getTranslation(text).str());
    }
    plain.senses.push_back(std::move(out));
  }
  return plain;
}

void AppendEscaped(std::string& out, const std::string& text, bool html) {
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += html ? "&#39;" : "&apos;";
        break;
      default:
        out += c;
    }
  }
}

std::string PlainHtml(const PlainEntry& entry) {
  std::string out;
  out.reserve(16384);
  out += "<b>";
  AppendEscaped(out, entry.headword, true);
  out += "</b>";
  for (std::size_t s = 0; s < entry.senses.size(); ++s) {
    const std::string number = std::to_string(s + 1);
    out += "\n<br><b>" + number + ". </b><font color=\"#0000c8\">" + entry.posLabel + "</font>";
    const std::vector<std::string>& translations = entry.senses[s].translations;
    for (std::size_t i = 0; i < translations.size(); ++i) {
      out += "\n<br><b>" + number + "." + std::to_string(i + 1) + ". </b><b>";
      AppendEscaped(out, translations[i], true);
      out += "</b>";
    }
  }
  return out;
}

std::string PlainXml(const PlainEntry& entry, FILE* file) {
  std::string out;
  out.reserve(65536);
  out += "<entry transdir=\"0\">\n<sourcelemma>";
  AppendEscaped(out, entry.headword, false);
  out += "</sourcelemma>\n";
  for (std::size_t s = 0; s < entry.senses.size(); ++s) {
    const std::string number = std::to_string(s + 1);
    out +=
        "<sense sid=\"\">\n<entryid>" + number + "</entryid>\n<pos>" + entry.posLabel + "</pos>\n";
    const std::vector<std::string>& translations = entry.senses[s].translations;
    for (std::size_t i = 0; i < translations.size(); ++i) {
      out += "<trans tid=\"-f" + std::to_string(i) + "-\">\n<entryid>" + number + "." +
             std::to_string(i + 1) + "</entryid>\n<targetlemma>";
      AppendEscaped(out, translations[i], false);
      out += "</targetlemma>\n<pos>" + entry.posLabel + "</pos>\n</trans>\n";
    }
    out += "</sense>\n";
  }
  out += "</entry>\n";
  std::rewind(file);
  std::fwrite(out.data(), 1, out.size(), file);
  return out;
}

// --- Benchmarks.

// A temporary file for the XML, open for the life of the program.
FILE* XmlFile() {
  static FILE* file = std::tmpfile();
  return file;
}

void BM_Model_Render(benchmark::State& state) {
  CEditLemma& entry = TheEntry().get();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = ModelHtml(entry);
    bytes += html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Plain_Html(benchmark::State& state) {
  CEditLemma& entry = TheEntry().get();
  const PlainEntry plain = ReadOut(entry);
  if (PlainHtml(plain) != ModelHtml(entry)) {
    state.SkipWithError("the plain HTML differs from the model's");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = PlainHtml(plain);
    bytes += html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Model_ExportXML(benchmark::State& state) {
  CEditLemma& entry = TheEntry().get();
  FILE* file = XmlFile();
  if (file == nullptr) {
    state.SkipWithError("no temporary file");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string xml = ModelXml(entry, file);
    bytes += xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  std::fflush(file);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Plain_Xml(benchmark::State& state) {
  CEditLemma& entry = TheEntry().get();
  FILE* file = XmlFile();
  if (file == nullptr) {
    state.SkipWithError("no temporary file");
    return;
  }
  const PlainEntry plain = ReadOut(entry);
  if (PlainXml(plain, file) != ModelXml(entry, file)) {
    state.SkipWithError("the plain XML differs from the model's");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string xml = PlainXml(plain, file);
    bytes += xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  std::fflush(file);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Plain/Html", BM_Plain_Html)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Model/Render", BM_Model_Render)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Plain/Xml", BM_Plain_Xml)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Model/ExportXML", BM_Model_ExportXML)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per entry\n");
  benchsupport::PrintRatio("Render into the HTML writer", reporter, "Model/Render", "Plain/Html",
                           1e6, "us");
  benchsupport::PrintRatio("ExportXML", reporter, "Model/ExportXML", "Plain/Xml", 1e6, "us");
  benchmark::Shutdown();
  return 0;
}
