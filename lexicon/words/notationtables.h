#pragma once
// Fixed tables of the word notation: the German contractions of a preposition and an
// article kept in one segment, and the semantic-type labels that combine into one type.

// {contraction, preposition, article}; ends with a row of empty texts.
struct ContractionRow {
  const char* contraction;
  const char* preposition;
  const char* article;
};
extern const ContractionRow kContractions[];

// The contraction row whose preposition and article are these; nullptr when none.
const ContractionRow* FindContractionByParts(const char* preposition, const char* article);
const ContractionRow* FindContraction(const char* contraction);

// Up to six labels of a language, each with its bit; the masks that combine and the code
// each gives. Languages without a table give nullptr.
struct SemTypeCombination {
  const char* labels[6];  // bits 0x1, 0x10, 0x100, 0x1000, 0x10000, 0x100000; null: none
  struct Row {
    int mask;
    const char* code;
  } rows[5];  // code null: the mask does not combine in this language
};
const SemTypeCombination* FindSemTypeCombination(int language);

// Region keyword of a region value; nullptr for 0 and every value that is no region.
const char* RegionKeyword(int region);
// Region value of a keyword; 0 when it is none.
int RegionFromKeyword(const char* keyword);
