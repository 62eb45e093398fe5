#pragma once
// The vocabulary every edit object shares: the bits of the render flags and field masks
// that travel down each rendering, the kinds of fields, the answers of a field edit, the
// edit states of senses and translations and the flags of headword segments. Flag and mask
// arguments are plain ints that combine these bits.

// Bits of the flag word passed down every rendering.
enum RenderFlags : int {
  kRenderEditable = 1,         // fields are written with FieldText and get ids
  kRenderExtended = 2,         // extended coding: more fields shown and editable
  kRenderNoDictLine = 4,       // no dictionary line under the sense number
  kRenderTarget = 8,           // the word rendered is a translation's target word
  kRenderFirst = 0x10,         // the entry editor's first rendering of an entry
  kRenderAppend = 0x20,        // append after new lines instead of clearing the sink
  kRenderBroaderTerms = 0x40,  // broader terms may be a field (nouns, proper nouns)
  kRenderActiveOnly = 0x80,    // only senses of dictionary 0
};

// Bits of the source and target field masks: what a rendering shows.
enum FieldMask : int {
  kShowHeadword = 1,
  kShowNumber = 2,
  kShowInflection = 4,
  kShowSyntax = 8,
  kShowRegion = 0x10,
  kShowSubjectAreas = 0x20,
  kShowDescription = 0x40,  // on the target side also the conditions
  kShowPos = 0x80,
  kShowBroaderTerms = 0x100,
  kShowVariantLabel = 0x400,
};

// What a field id names (GetFieldKind and the look-ups of the sense and translation views).
enum FieldKind : int {
  kFieldNone = 0,
  kFieldSenseNumber = 1,
  kFieldTranslationNumber = 2,
  kFieldInflection = 3,
  kFieldSyntax = 4,
  kFieldHeadword = 5,
  kFieldSubjectAreas = 6,
  kFieldDescription = 7,
  kFieldRegion = 8,
};

// The answer of every EditField operation and of the word dialogs' openers.
enum EditResult : int {
  kEditNotMine = -1,   // the id belongs to another object: ask the next one
  kEditNumber = 1,     // a sense or translation number was clicked
  kEditChanged = 2,    // the word changed; render the entry again
  kEditUnchanged = 3,  // cancelled, or no dialog for the case
};

// The state of a sense or translation view.
enum EditState : int {
  kStateLoaded = 0,
  kStateChanged = 1,
  kStateNew = 2,
  kStateDeleted = 4,
  kStateNewDeleted = 5,  // new and deleted: never stored
  kStateMerged = 6,      // merged into another translation (XML export only)
};

// Flags of a headword segment (CMultiwordPart::m_Flags).
enum SegmentFlags : int {
  kSegHead = 1,
  kSegPlain = 2,
  kSegBehindLast = 4,  // moved behind the last segment when the lemma is composed
  kSegGlued = 8,       // no blank before the next segment
  kSegPreposition = 0x10,
  kSegArticle = 0x20,
  kSegEnding = 0x40,       // carries a split-off ending (m_Text3)
  kSegPlaceholder = 0x80,  // someone/something placeholder; the text is its case keyword
  kSegTrailing = 0x200,    // trailing punctuation or closing quote
  kSegPossessive = 0x400,  // "'s" or "'"
  kSegSeparator = 0x800,   // "-", "-/", "/", "&", "'"
  kSegOpening = 0x1000,    // opening bracket, sign or quote
  kSegNumber = 0x2000,
};
