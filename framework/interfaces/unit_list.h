#pragma once
// Reading a course project's unit tree and options. The unit tree is a small line-oriented
// XML-like document, one element per line:
//
//   <?xml version="1.0"?>
//   <?project title="A &amp; B"?>        optional header line
//   <course id="1">
//   <unit id="2"/>
//   </course>
//
// The options are name="value" pairs. TPropertyList holds such pairs sorted by name
// (ignoring case); TUnitList is one node of the tree with its attributes and children.
//
// Errors: EUnitListError with "\"<?\" expected!" (and a hex dump of the first bytes),
// "\"<\" expected (%s)!", "Unit list document too short!", "Unbalanced closing tag (%s)!".
// Attribute text that cannot be read is skipped and reported to the caller as
// "Illegal property string: \"...\"" (never shown from here).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/lists.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

class TStream;

class EUnitListError : public Exception {
 public:
  using Exception::Exception;
};

// Entity bits of DecodeEntities, in the order they apply.
enum : uint8_t {
  kEntityAmp = 1,
  kEntityNbsp = 2,
  kEntityApos = 4,
  kEntityQuot = 8,
  kEntityLt = 16,
  kEntityGt = 32,
  kAllEntities = 63
};
// Replaces the entities whose bit is set: "&amp;" "&#xA0;" "&apos;" "&quot;" "&lt;" "&gt;".
// One level only: the text is read once from left to right and a replacement is never
// read again, so "&amp;lt;" gives "&lt;".
AnsiString DecodeEntities(const AnsiString& Text, uint8_t Mask);

struct TAttributeEntry : TObject {
  TAttributeEntry(AnsiString AName, AnsiString AValue);  // drops CR and LF from both
  AnsiString Name;
  AnsiString Value;
};

class TPropertyList : public TSortedObjectList {
 public:
  TPropertyList();
  ~TPropertyList() override { Clear(); }

  bool SkipEmptyValues = false;

  bool Exists(const AnsiString& Name) const;
  // The value of Name, empty when absent.
  AnsiString Value(const AnsiString& Name) const;
  void SetValue(const AnsiString& Name, const AnsiString& Value);
  void SetValueAt(int Index, const AnsiString& Value);
  TAttributeEntry* Entries(int Index) const { return static_cast<TAttributeEntry*>(Get(Index)); }
  // Adds every pair of an attribute text. Pairs that cannot be read are skipped; the
  // result holds one message per failure.
  std::vector<AnsiString> Parse(const AnsiString& Text);

  int Compare(const void* Key, const void* Item) const override;
  const void* KeyOf(const void* Item) const override;
  void FreeObject(void* Item) override;
};

class TUnitList : public TObject {
 public:
  TUnitList() = default;
  ~TUnitList() override = default;

  // Fills this node (the root) and its subtree from the stream's position on. Nodes built
  // before an error stay in the tree.
  void LoadFromStream(TStream& Stream);

  AnsiString Name;
  TPropertyList Header;      // the header line's properties (root only)
  TPropertyList Attributes;  // the element's attributes
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TUnitList& Child(int Index) const { return *children_.at(Index); }
  TUnitList& AddChild();
  // Attribute texts of the last load that could not be read (see TPropertyList::Parse).
  const std::vector<AnsiString>& Problems() const { return problems_; }

 private:
  void Parse(TPropertyList& Target, const AnsiString& Text);

  std::vector<std::unique_ptr<TUnitList>> children_;
  std::vector<AnsiString> problems_;
};
