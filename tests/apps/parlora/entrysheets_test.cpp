// The entry XML of parlora's Memolex writer against Glossview's style sheets: for every
// entry of the demo dictionary, the page shows each translation of each sense as a
// translation link ("T" + the sense's place + the translation's tid) whose text is the
// translation. This ties the writer's XML to what the sheets read. In process, linked as
// the host links (the shared library, never its static parts).

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "display/xmlhelpers.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/win/codepage.h"

namespace {

// Two tests run over the demo dictionary through one open lexicon session. The first builds each
// headword's entry XML, reads the expected links out of it with libxml2, renders the same XML to
// HTML and searches the page for each link. The second frames the entries in one pass and by tree
// and compares the bytes. The fixture opens the session and installs the entry writer before a
// test, and puts the writer back before it closes the session.
struct SheetDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct Translation {
  std::string link;   // the href the page must have
  std::string lemma;  // Windows-1252
};

// A missing attribute and an empty one both give an empty string. The value is copied before
// libxml2's allocation is freed, and it stays in UTF-8, unlike the result of ChildText.
std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string out = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

// Takes the first direct child element of that name, with the text of everything below it, and
// gives an empty string if there is none. The conversion from libxml2's UTF-8 is needed because
// the lemma is later searched for in the page's bytes.
std::string ChildText(xmlNode* node, const char* name) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, BAD_CAST name) != 0) continue;
    xmlChar* text = xmlNodeGetContent(child);
    std::string out = reinterpret_cast<const char*>(text);
    xmlFree(text);
    return win::Utf8ToCp1252(out);
  }
  return "";
}

// Direct child elements in document order, which TranslationsOf relies on to number the senses.
// The pointers belong to the document and are valid only while it lives.
std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
      out.push_back(child);
  }
  return out;
}

// The translations the entry XML lists, with the link the sheets make of each.
std::vector<Translation> TranslationsOf(const std::string& xml) {
  std::vector<Translation> out;
  // The options keep the parser off the network and silent. Text that does not parse gives an
  // empty list, which the calling test reports as a failure of its own.
  const std::unique_ptr<xmlDoc, SheetDocFree> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) return out;
  for (xmlNode* entry : Children(xmlDocGetRootElement(doc.get()), "entry")) {
    int place = 0;
    for (xmlNode* sense : Children(entry, "sense")) {
      // Places start at 1 in each entry, and a sense without translations still takes one. A
      // translation with tid "-1-" in the second sense therefore gets the link "T2-1-".
      ++place;
      for (xmlNode* trans : Children(sense, "trans")) {
        out.push_back({"T" + std::to_string(place) + Attribute(trans, "tid"),
                       ChildText(trans, "targetlemma")});
      }
    }
  }
  return out;
}

// Quotes are left as they are. Each input character is looked at once, so the ampersand of an
// entity just written is not escaped again.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

class ParloraEntrySheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, LEX_DICT_SYSTEM, PARLORA_DEMO_DICTIONARY, LEX_OPEN_READ),
              0);
    SetGlobalVars(static_cast<int>(handle_), LEX_SET_ALL);
    previous_ = MemolexSetEntryWriter(&entrywriter::EditModelEntry);
  }
  // The writer is restored and the handle set to 0 while the session is still open; closing comes
  // last.
  void TearDown() override {
    MemolexSetEntryWriter(previous_);
    SetTransHandle(0);
    LexCloseSession(handle_);
  }

  // The index and headword buffers serve as the cursor: each call overwrites them and the next one
  // continues from there. Any nonzero result ends the walk, so an error looks like the end of the
  // dictionary; the tests therefore check the number of headwords.
  std::vector<std::string> Headwords() const {
    std::vector<std::string> out;
    char index[LEX_MAX_INDEX] = {};
    char headword[LEX_MAX_HEADWORD] = {};
    int result =
        DictGetLemmaIndexes(handle_, LEX_DICT_SYSTEM, "", LEX_MODE_AT_OR_AFTER, index, headword);
    while (result == 0) {
      out.emplace_back(headword);
      result = DictGetNextLemmaIndexes(handle_, LEX_DICT_SYSTEM, index, headword);
    }
    return out;
  }

  long handle_ = 0;
  MemolexEntryWriter previous_;
};

TEST_F(ParloraEntrySheetsTest, EveryTranslationOfEveryDemoEntryIsATranslationLink) {
  const std::vector<std::string> headwords = Headwords();
  ASSERT_GT(headwords.size(), 50u);
  XMLSetUp(0, 0, 0xffffff, 0xffffff, static_cast<int>(handle_), LEX_SET_ALL, 1, LEX_SET_ALL);
  int translations = 0;
  for (const std::string& headword : headwords) {
    CStringList words;
    words.AddTail(CString(headword));
    CString xml;
    ASSERT_EQ(XMLBuild(&words, &xml), 0) << headword;
    ASSERT_FALSE(xml.IsEmpty()) << headword;
    const std::vector<Translation> expected = TranslationsOf(xml.str());
    // Without this check an entry that yields no translations would pass, since the loop over them
    // would not run.
    EXPECT_FALSE(expected.empty()) << headword << "\n" << xml.str();

    XMLHelpers helpers;
    helpers.XMLEntry(xml);
    CString unused;
    helpers.XML2HTML(CString(), unused);
    const std::string html = helpers.m_html.str();
    for (const Translation& translation : expected) {
      // The whole anchor is searched for, so the right text under a wrong sense place or tid fails
      // too.
      const std::string link =
          "<a href=\"" + translation.link + "\">" + HtmlEscaped(translation.lemma) + "</a>";
      EXPECT_NE(html.find(link), std::string::npos) << headword << ": " << link << "\n" << html;
      ++translations;
    }
  }
  // More translations than headwords means that at least one entry contributed several, so more
  // than the simplest entries were covered.
  EXPECT_GT(translations, static_cast<int>(headwords.size()));
}

// The writer's frames go into every demo entry in one pass, with the bytes libxml2's tree
// gives, also when the senses name their dictionaries.
TEST_F(ParloraEntrySheetsTest, EveryDemoEntryIsFramedInOnePassAsLibxmlWritesIt) {
  const std::vector<std::string> headwords = Headwords();
  ASSERT_GT(headwords.size(), 50u);
  int framed = 0;
  // A copy for each round, because the constructor is handed a writable buffer.
  for (std::string headword : headwords) {
    // Starts at a failing value, so a constructor that leaves it untouched does not pass for
    // success.
    int result = -1;
    CEditLemma entry(0, LEX_SET_ALL, headword.data(), &result);
    ASSERT_EQ(result, 0) << headword;
    const std::vector<entrywriter::detail::SenseWords> words =
        entrywriter::detail::WrittenWords(entry);
    const std::string xml =
        "<entry transdir=\"0-1\">" + entry.ToXml(0, 0xffffff, 0xffffff, 0).str() + "</entry>";
    entrywriter::EntryFrames frames = entrywriter::detail::FramesOf(words);
    for (const bool names : {false, true}) {
      frames.namesDictionaries = names;
      const std::optional<std::string> onePass =
          entrywriter::detail::FramedEntryInOnePass(xml, frames);
      ASSERT_TRUE(onePass.has_value()) << headword << "\n" << xml;
      EXPECT_EQ(*onePass, entrywriter::detail::FramedEntryByTree(xml, frames).str()) << headword;
    }
    for (const entrywriter::SenseFrames& sense : frames.senses) framed += sense.source ? 1 : 0;
  }
  // Guards against agreement on nothing: with no source frame in any sense, the comparisons above
  // would hardly test framing.
  EXPECT_GT(framed, 0);
}

}  // namespace
