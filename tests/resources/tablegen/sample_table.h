#pragma once
// The tables that the build generates from sample.tsv.

struct SampleRow {
  const char* word;
  int number;
  char fixed[6];
};

inline constexpr int SampleRowCount = 5;
extern const SampleRow SampleRows[SampleRowCount];
extern const char* const SampleWords[];
