#pragma once
// The baseline of the benchmarks: an entry's content read straight from the dictionary
// file with SQLite, as an expert who knows the engine's tables would read it, and written
// as a page or as entry XML with plain string appends.
//
// The tables (platform/hostlibs/lexstore): `lemma` maps a headword to its index text,
// records "key\x01sense" separated by '\x02'; `source` maps a key to its senses, records
// "sense\x01'lemma'\x01pos\x01..." separated by '\x02'; `transfer` maps a sense number to
// its translations, records "'lemma'\x01" "area\x01..." separated by '\x02'.

#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlibs/lexstore/lexcollation.h"

namespace benchdemo {

struct PlainSense {
  std::string number;
  std::string pos;
  std::vector<std::string> translations;
};

class PlainDictionary {
 public:
  explicit PlainDictionary(const char* path) {
    if (sqlite3_open_v2(path, &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open the dictionary");
    sqlite3_create_collation(db_, "LEXCOLL", SQLITE_UTF8, nullptr, &Collate);
    lemma_ = Prepare("SELECT idx FROM lemma WHERE headword = ?");
    source_ = Prepare("SELECT parts FROM source WHERE key = ?");
    transfer_ = Prepare("SELECT parts FROM transfer WHERE num = ?");
  }
  ~PlainDictionary() {
    sqlite3_finalize(lemma_);
    sqlite3_finalize(source_);
    sqlite3_finalize(transfer_);
    sqlite3_close(db_);
  }
  PlainDictionary(const PlainDictionary&) = delete;
  PlainDictionary& operator=(const PlainDictionary&) = delete;

  std::vector<PlainSense> Read(const std::string& headword) {
    std::vector<PlainSense> out;
    const std::string index = Lookup(lemma_, headword);
    std::map<std::string, std::string> sources;
    for (const std::string_view record : Split(index, '\x02')) {
      const std::vector<std::string_view> fields = Split(record, '\x01');
      if (fields.size() < 2) continue;
      const std::string key(fields[0]);
      auto found = sources.find(key);
      if (found == sources.end()) found = sources.emplace(key, Lookup(source_, key)).first;
      PlainSense sense;
      sense.number = std::string(fields[1]);
      for (const std::string_view senseRecord : Split(found->second, '\x02')) {
        const std::vector<std::string_view> senseFields = Split(senseRecord, '\x01');
        if (senseFields.size() > 2 && senseFields[0] == sense.number)
          sense.pos = std::string(senseFields[2]);
      }
      sqlite3_bind_int(transfer_, 1, std::stoi(sense.number));
      const std::string transfers = Step(transfer_);
      for (const std::string_view translation : Split(transfers, '\x02')) {
        std::string_view lemma = Split(translation, '\x01').front();
        if (lemma.size() >= 2 && lemma.front() == '\'') lemma = lemma.substr(1, lemma.size() - 2);
        sense.translations.emplace_back(lemma);
      }
      out.push_back(std::move(sense));
    }
    return out;
  }

 private:
  static int Collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), lengthA,
                                      static_cast<const unsigned char*>(b), lengthB);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return statement;
  }
  static std::string Lookup(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_blob(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Step(statement);
  }
  // The first column of the first row ("" for none); the statement is reset.
  static std::string Step(sqlite3_stmt* statement) {
    std::string out;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      out.assign(data != nullptr ? data : "",
                 static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return out;
  }
  static std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = text.find(separator, start);
      out.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
      if (at == std::string_view::npos) return out;
      start = at + 1;
    }
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* lemma_ = nullptr;
  sqlite3_stmt* source_ = nullptr;
  sqlite3_stmt* transfer_ = nullptr;
};

inline void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// The page: head with the title, the headword, per sense its number and part of speech and
// its translations as links.
inline std::string PlainPage(const std::string& headword, const std::vector<PlainSense>& senses) {
  std::string out = "<html><head><title>VX Dictionary - ";
  AppendEscaped(out, headword);
  out += "</title></head><body><p class=\"headword\">";
  AppendEscaped(out, headword);
  out += "</p>\n";
  int place = 0;
  for (const PlainSense& sense : senses) {
    out += "<p class=\"source\">" + std::to_string(++place) + ". " + sense.pos + "</p>\n";
    int t = 0;
    for (const std::string& translation : sense.translations) {
      out += "<p class=\"trans\">&nbsp;&nbsp;<a href=\"T" + std::to_string(place) + "-" +
             std::to_string(++t) + "-\">";
      AppendEscaped(out, translation);
      out += "</a></p>\n";
    }
  }
  out += "</body></html>\n";
  return out;
}

// The entry XML document of one headword.
inline std::string PlainXml(const std::string& headword, const std::vector<PlainSense>& senses) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<dict xml:lang=\"DE\">\n"
      "<entry transdir=\"0-1\"><sourcelemma>";
  AppendEscaped(out, headword);
  out += "</sourcelemma>\n";
  int place = 0;
  for (const PlainSense& sense : senses) {
    ++place;
    out += "<sense sid=\"" + sense.number + "\">\n<entryid>" + std::to_string(place) +
           "</entryid>\n<pos>" + sense.pos + "</pos>\n";
    int t = 0;
    for (const std::string& translation : sense.translations) {
      ++t;
      out += "<trans tid=\"-" + std::to_string(t) + "-\">\n<entryid>" + std::to_string(place) +
             "." + std::to_string(t) + "</entryid>\n<targetlemma>";
      AppendEscaped(out, translation);
      out += "</targetlemma>\n</trans>\n";
    }
    out += "</sense>\n";
  }
  out += "</entry>\n</dict>\n";
  return out;
}

}  // namespace benchdemo
