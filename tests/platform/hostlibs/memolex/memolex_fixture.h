#pragma once
// A stub dictionary for the entry-XML builder: a table of headwords and their entries that
// the installed writer answers from, a log of what the writer was asked, and the built
// document read back with libxml2.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/hostlibs/memolex/memolex.h"

namespace memolextest {

struct Asked {
  std::string headword;
  MemolexSettings settings;
};

inline std::vector<std::string> Words(const CStringList& list) {
  std::vector<std::string> out;
  POSITION pos = list.GetHeadPosition();
  while (pos != nullptr) out.push_back(list.GetNext(pos).str());
  return out;
}

inline CStringList& ListOf(CStringList& list, const std::vector<std::string>& words) {
  for (const std::string& word : words) list.AddTail(CString(word));
  return list;
}

inline std::vector<std::string> UnknownWords() {
  CStringList* list = nullptr;
  const int count = XMLGetUnknownWords(&list);
  EXPECT_NE(list, nullptr);
  if (list == nullptr) return {};
  EXPECT_EQ(count, list->GetCount());
  return Words(*list);
}

inline std::vector<std::string> FailedWords() {
  CStringList* list = nullptr;
  const int count = XMLGetFailedWords(&list);
  EXPECT_NE(list, nullptr);
  if (list == nullptr) return {};
  EXPECT_EQ(count, list->GetCount());
  return Words(*list);
}

// A parsed document and XPath questions about it.
class Parsed {
 public:
  // Parses the bytes as they are: the declaration names their code page.
  explicit Parsed(const CString& xml)
      : doc_(xmlReadMemory(xml.GetString(), xml.GetLength(), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {}
  bool Ok() const { return doc_ != nullptr; }
  // The string value of an XPath expression (UTF-8).
  std::string Text(const std::string& expression) const {
    return Eval("string(" + expression + ")");
  }
  double Number(const std::string& expression) const {
    return std::stod(Eval("number(" + expression + ")"));
  }

 private:
  struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  std::string Eval(const std::string& expression) const {
    if (doc_ == nullptr) return {};
    xmlXPathContext* context = xmlXPathNewContext(doc_.get());
    xmlXPathObject* result = xmlXPathEvalExpression(BAD_CAST expression.c_str(), context);
    std::string out;
    if (result != nullptr) {
      xmlChar* text = xmlXPathCastToString(result);
      out = reinterpret_cast<const char*>(text);
      xmlFree(text);
      xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(context);
    return out;
  }
  std::unique_ptr<xmlDoc, DocFree> doc_;
};

class MemolexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = MemolexSetEntryWriter({});
    XMLSetUp(0, 0, 0xffffff, 0xffffff, 0, 66, 1, 0);
    CString ignored;
    XMLBuild(nullptr, &ignored);  // empties the unknown list
  }
  void TearDown() override { MemolexSetEntryWriter(previous_); }

  // Installs a writer that answers from entries_ and notes every question in asked_.
  void InstallStub() {
    MemolexSetEntryWriter(
        [this](const CString& headword, const MemolexSettings& settings) -> std::optional<CString> {
          asked_.push_back({headword.str(), settings});
          const auto it = entries_.find(headword.str());
          if (it == entries_.end()) return std::nullopt;
          return CString(it->second);
        });
  }

  // The stub's entry of a headword: one sense with one translation.
  static std::string SimpleEntry(const std::string& headword, const std::string& translation) {
    return "<entry transdir=\"0-1\"><sourcelemma>" + headword +
           "</sourcelemma><sense sid=\"1\"><entryid>1</entryid><pos>Substantiv</pos>"
           "<trans tid=\"-1-\"><entryid>1.1</entryid><targetlemma>" +
           translation + "</targetlemma></trans></sense></entry>";
  }

  CString Build(const std::vector<std::string>& words, int expectFailed = 0) {
    CStringList list;
    CString result("left over");
    EXPECT_EQ(XMLBuild(&ListOf(list, words), &result), expectFailed);
    return result;
  }

  std::vector<std::string> AskedWords() const {
    std::vector<std::string> out;
    for (const Asked& a : asked_) out.push_back(a.headword);
    return out;
  }

  std::map<std::string, std::string> entries_;
  std::vector<Asked> asked_;

 private:
  MemolexEntryWriter previous_;
};

}  // namespace memolextest
