/*
 * Writes a string's bytes to a stdio stream; WriteFileText's null test lets EmitFileText build
 * result without a file.
 */
#include "editing/filetext.h"

void WriteFileText(FILE* file, const CString& text) {
  if (file == nullptr || text.IsEmpty()) return;
  std::fwrite(text.GetString(), 1, static_cast<std::size_t>(text.GetLength()), file);
}

void EmitFileText(FILE* file, CString& result, const CString& piece) {
  WriteFileText(file, piece);
  result += piece;
}
