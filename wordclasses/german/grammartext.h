#pragma once
// What the German grammar files share about their texts: the size of the interface's
// buffers, the copy into one, and the marks of the segmenter's solutions.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "lexicon/text/textparts.h"

namespace germantext {

using lextext::EndsWith;
using lextext::Equal;
using lextext::StartsWith;

// Every text buffer of the grammar's interface holds this many bytes, the terminator included.
inline constexpr std::size_t kBuffer = 200;

// Copies text into a grammar buffer, cut to fit and terminated; a null out is left alone.
inline void Put(char* out, std::string_view text) { lextext::CopyCut(out, kBuffer, text); }
inline void Put(char* out, const char* text) { Put(out, std::string_view(text ? text : "")); }

// The eleven marks of a segmenter solution; all are dropped where the plain word is needed.
inline constexpr char kSolutionMarks[] = "#+\"<=()%~:_";
// The first seven of them: each starts a part of the solution.
inline constexpr char kPartStartMarks[] = "#+\"<=()";

inline bool IsSolutionMark(char c) { return c != '\0' && std::strchr(kSolutionMarks, c); }
inline bool StartsPart(char c) { return c != '\0' && std::strchr(kPartStartMarks, c); }

}  // namespace germantext
