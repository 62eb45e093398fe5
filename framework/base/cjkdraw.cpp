/*
 * Draws and measures text that mixes East Asian and other characters by cutting it into runs and
 * switching fonts between them. The wrappers named after system calls ask UsesCjkPath first and
 * otherwise pass the call on unchanged. CjkDrawText splits a text into lines and sends each
 * through these wrappers, which end in CjkTextOut; that one gets its font from SelectCjkFont and
 * takes a null extent as the order to draw. The shared state is the set of installed flags, which
 * InitCjkFonts fills during static initialisation.
 */
#include "framework/base/cjkdraw.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/base/unicodeutils.h"

namespace {

constexpr char16_t kRunLimit = 0x2E80;

struct CjkFonts {
  const char16_t* newer;
  const char16_t* older;
};

// Null for every other code, traditional Chinese and NoLanguage included, so a caller must check
// the result unless it passes one of the three languages.
const CjkFonts* FontsOf(TLanguage language) {
  static constexpr CjkFonts kJapanese{u"Meiryo", u"MS UI Gothic"};
  static constexpr CjkFonts kKorean{u"Malgun Gothic", u"Gulim"};
  static constexpr CjkFonts kChinese{u"Microsoft YaHei", u"SimSun"};
  switch (language) {
    case LANG_JAPANESE:
      return &kJapanese;
    case LANG_KOREAN:
      return &kKorean;
    case LANG_CHINESE_SIMPLIFIED:
      return &kChinese;
    default:
      return nullptr;
  }
}

// Installed flags of the newer fonts: Japanese, Korean, Chinese.
std::array<bool, 3>& NewFontFlags() {
  // A local static is created on first use, so the array exists even though InitCjkFonts already
  // runs during static initialisation.
  static std::array<bool, 3> flags{};
  return flags;
}

// Any language but Japanese and Korean gives 2, so the result means something only for a language
// that FontsOf knows.
int FlagIndex(TLanguage language) {
  return language == LANG_JAPANESE ? 0 : language == LANG_KOREAN ? 1 : 2;
}

[[maybe_unused]] const bool kFontsReady = (InitCjkFonts(), true);

int LengthOf(const char16_t* text, int length) {
  if (length >= 0 || text == nullptr) return std::max(length, 0);
  int n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace

void InitCjkFonts() {
  for (TLanguage language : {LANG_JAPANESE, LANG_KOREAN, LANG_CHINESE_SIMPLIFIED}) {
    NewFontFlags()[FlagIndex(language)] = win::IsFontFamilyInstalled(FontsOf(language)->newer);
  }
}

bool NewCjkFontInstalled(TLanguage Language) {
  // The null check must come first: without it an unsupported language would read the Chinese
  // flag.
  return FontsOf(Language) != nullptr && NewFontFlags()[FlagIndex(Language)];
}

bool UsesCjkPath(TLanguage Language) {
  return Language == LANG_JAPANESE || Language == LANG_KOREAN ||
         Language == LANG_CHINESE_SIMPLIFIED || Language == NoLanguage;
}

TLanguage CjkLanguageOfText(const char16_t* Text, int Length, TLanguage Setting) {
  if (Setting != NoLanguage) return Setting;
  std::array<int, UnicodeBlockCount> counts{};
  const int n = LengthOf(Text, Length);
  for (int i = 0; i < n; ++i) counts[static_cast<size_t>(GetUnicodeBlock(Text[i]))]++;
  auto any = [&](std::initializer_list<int> blocks) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](int b) { return counts[static_cast<size_t>(b)] > 0; });
  };
  // The order decides mixed texts. Japanese mixes kana with ideographs, so kana are tested before
  // ideographs: ideographs with a single Hiragana character give Japanese, the same ideographs
  // alone give simplified Chinese.
  if (any({ubHangulSyllables, ubHangulJamo, ubHangulCompatibilityJamo})) return LANG_KOREAN;
  if (any({ubKatakana, ubHiragana})) return LANG_JAPANESE;
  if (any({ubCJKUnifiedIdeographs, ubCJKRadicalsSupplement, ubCJKSymbolsAndPunctuation,
           ubCJKCompatibility, ubCJKUnifiedIdeographsExtensionA, ubCJKCompatibilityIdeographs,
           ubCJKUnifiedIdeographsExtensionB})) {
    return LANG_CHINESE_SIMPLIFIED;
  }
  // Full-width forms also occur beside ideographs, so they count only when no earlier block
  // matched.
  if (any({ubHalfwidthAndFullwidthForms})) return LANG_JAPANESE;
  return LANG_NONE;
}

void SelectCjkFont(win::LOGFONTW& Font, const char16_t* Text, int Length, TLanguage Language) {
  const TLanguage chosen = CjkLanguageOfText(Text, Length, Language);
  const CjkFonts* fonts = FontsOf(chosen);
  // No East Asian font is needed, so the caller's face and height stay as they are.
  if (fonts == nullptr) return;
  if (PreferNewCjkFonts && NewCjkFontInstalled(chosen)) {
    win::SetFaceName(Font, fonts->newer);
    return;
  }
  win::SetFaceName(Font, fonts->older);
  // The older faces draw smaller: one step up.
  switch (Font.lfHeight) {
    // The steps do not chain: -11 becomes -12 and stops there. Heights not listed, positive ones
    // included, stay unchanged.
    case -11:
      Font.lfHeight = -12;
      break;
    case -12:
      Font.lfHeight = -13;
      break;
    case -13:
      Font.lfHeight = -15;
      break;
    default:
      break;
  }
}

int CjkTextOut(win::HDC DC, int X, int Y, win::SIZE* Extent, const char16_t* Text, int Length,
               TLanguage Language) {
  const int n = LengthOf(Text, Length);
  // Font and clip region change below; the matching RestoreDC gives the caller's state back.
  win::SaveDC(DC);
  const bool opaque = win::GetBkMode(DC) == win::OPAQUE;
  // TA_BASELINE shares a bit with TA_BOTTOM, so the whole mask is compared; a test for non-zero
  // would take bottom alignment for baseline.
  const bool baseline = (win::GetTextAlign(DC) & win::TA_BASELINE) == win::TA_BASELINE;
  win::TEXTMETRICW own{};
  win::GetTextMetricsW(DC, &own);

  const win::HGDIOBJ ownFont = win::GetCurrentObject(DC, win::OBJ_FONT);
  win::LOGFONTW log{};
  win::GetObjectW(ownFont, sizeof log, &log);
  log.lfWeight = 400;
  SelectCjkFont(log, Text, n, Language);
  const win::HFONT cjkFont = win::CreateFontIndirectW(&log);
  win::TEXTMETRICW cjk{};
  win::SelectObject(DC, cjkFont);
  win::GetTextMetricsW(DC, &cjk);
  win::SelectObject(DC, ownFont);

  int width = 0;
  if (Extent != nullptr) *Extent = win::SIZE{0, 0};
  int start = 0;
  while (start < n) {
    const bool upper = Text[start] > kRunLimit;
    int end = start + 1;
    while (end < n && (Text[end] > kRunLimit) == upper) ++end;
    win::SelectObject(DC, upper ? static_cast<win::HGDIOBJ>(cjkFont) : ownFont);
    if (Extent == nullptr) {
      // IntersectClipRect can only shrink the region, so the strip set for an earlier run has to
      // go before the next run is drawn.
      if (opaque) win::SelectClipRgn(DC, nullptr);
      int offset = 0;
      if (upper && !baseline) {
        // Puts both fonts on one baseline when Y is the top edge: with ascents of 12 and 14 the
        // East Asian run starts 2 units higher. The clip strip keeps its opaque background within
        // the line height of the device's font.
        offset = own.tmAscent - cjk.tmAscent;
        if (opaque) win::IntersectClipRect(DC, X + width, Y, 2048, Y + own.tmHeight);
      }
      win::ExtTextOutW(DC, X + width, Y + offset, 0, nullptr, Text + start,
                       static_cast<uint32_t>(end - start), nullptr);
    }
    win::SIZE run{};
    win::GetTextExtentPoint32W(DC, Text + start, end - start, &run);
    // The next run starts where this one ends: runs 30 and 24 wide are drawn at X and X + 30, and
    // the extent becomes 54.
    width += run.cx;
    start = end;
  }
  // GDI does not delete a font that is still selected, so the device's own font goes back in
  // first.
  win::SelectObject(DC, ownFont);
  win::DeleteObject(cjkFont);
  win::RestoreDC(DC, -1);
  if (Extent != nullptr) {
    win::SIZE first{};
    // RestoreDC has already run, so the height is that of the device's own font even if the text
    // was measured partly in the East Asian one.
    win::GetTextExtentPoint32W(DC, Text, std::min(n, 1), &first);
    *Extent = win::SIZE{width, first.cy};
  }
  return -1;
}

bool CjkGetTextExtentPoint32W(win::HDC DC, const char16_t* Text, int Length, win::SIZE* Size,
                              TLanguage Language) {
  if (!UsesCjkPath(Language)) return win::GetTextExtentPoint32W(DC, Text, Length, Size);
  // Size must not be null here: CjkTextOut would then draw at 0, 0 instead of measuring.
  CjkTextOut(DC, 0, 0, Size, Text, Length, Language);
  return true;
}

bool CjkExtTextOutW(win::HDC DC, int X, int Y, uint32_t Options, const win::RECT* Rect,
                    const char16_t* Text, uint32_t Count, const int* Dx, TLanguage Language) {
  if (!UsesCjkPath(Language)) return win::ExtTextOutW(DC, X, Y, Options, Rect, Text, Count, Dx);
  const uint32_t align = win::GetTextAlign(DC);
  // TA_CENTER contains the TA_RIGHT bit, so centring is tested first and on the full mask;
  // clearing TA_CENTER below removes both alignments.
  const bool centred = (align & win::TA_CENTER) == win::TA_CENTER;
  const bool right = !centred && (align & win::TA_RIGHT) == win::TA_RIGHT;
  if (centred || right) {
    win::SetTextAlign(DC, align & ~win::TA_CENTER);
    win::SIZE size{};
    CjkTextOut(DC, X, Y, &size, Text, static_cast<int>(Count), Language);
    // CjkTextOut places runs from left to right, so the start is worked out here and the text
    // drawn left-aligned. With X = 100 and a width of 54, centred text starts at 73 and
    // right-aligned text at 46.
    X -= centred ? size.cx / 2 : size.cx;
    CjkTextOut(DC, X, Y, nullptr, Text, static_cast<int>(Count), Language);
    win::SetTextAlign(DC, align);
  } else {
    CjkTextOut(DC, X, Y, nullptr, Text, static_cast<int>(Count), Language);
  }
  return true;
}

int CjkDrawTextW(win::HDC DC, const char16_t* Text, int Count, win::RECT* Rect, uint32_t Format,
                 TLanguage Language) {
  if (!UsesCjkPath(Language)) return win::DrawTextW(DC, Text, Count, Rect, Format);
  return CjkDrawText(DC, Text, Count, Rect, Format, Language);
}

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\v' || c == u'\r'; }

bool IsBreak(char16_t c) {
  return c == u' ' || c == u'\t' || IsLineBreak(c) || c == u'-' || c == 0x00AC;
}

// An East Asian character starts a word of its own, except the punctuation marks.
bool StartsOwnWord(char16_t c) {
  if (c < 0x2E80 || c > 0xFA2D) return false;
  switch (c) {
    // The ideographic comma and full stop join the word before them, so wrapping does not part
    // them from the character they follow.
    case 0x3001:
    case 0x3002:
      return false;
    default:
      return true;
  }
}

}  // namespace

int CjkDrawText(win::HDC DC, const char16_t* Text, int Count, win::RECT* Rect, uint32_t Format,
                TLanguage Language) {
  const int n = LengthOf(Text, Count);
  win::TEXTMETRICW tm{};
  win::GetTextMetricsW(DC, &tm);
  const int lineHeight = tm.tmHeight;
  const bool single = (Format & win::DT_SINGLELINE) != 0;
  const bool calc = (Format & win::DT_CALCRECT) != 0;
  const int width = Rect->right - Rect->left;
  win::RECT line =
      single ? *Rect : win::RECT{Rect->left, Rect->top, Rect->right, Rect->top + lineHeight};

  uint32_t options = (Format & win::DT_NOCLIP) ? 0 : win::ETO_CLIPPED;
  if (Format & win::DT_RTLREADING) options |= win::ETO_RTLREADING;
  int anchor = Rect->left;
  uint32_t align = win::TA_LEFT;
  if (Format & win::DT_RIGHT) {
    anchor = Rect->right;
    align = win::TA_RIGHT;
  } else if (Format & win::DT_CENTER) {
    anchor = (Rect->left + Rect->right) / 2;
    align = win::TA_CENTER;
  }
  win::SetTextAlign(DC, align);
  int top = Rect->top;
  // For a rectangle from 0 to 40 and a line height of 16 the text starts at 12. Several lines are
  // not centred vertically.
  if (single && (Format & win::DT_VCENTER)) top = (Rect->top + Rect->bottom - lineHeight) / 2;

  // Measuring takes the same language and font choice as drawing, so the widths used for wrapping
  // match the output.
  auto measure = [&](const char16_t* text, int length) {
    win::SIZE size{};
    CjkGetTextExtentPoint32W(DC, text, length, &size, Language);
    return size.cx;
  };
  auto draw = [&](const char16_t* text, int length) {
    CjkExtTextOutW(DC, anchor, top, options, &line, text, static_cast<uint32_t>(length), nullptr,
                   Language);
  };

  int widest = 0;
  if (single) {
    if (calc) {
      widest = measure(Text, n);
    } else if ((Format & win::DT_END_ELLIPSIS) && measure(Text, n) > width) {
      static constexpr char16_t kDots[] = u"...";
      const int dots = measure(kDots, 3);
      std::u16string shown = kDots;
      // Tries ever shorter prefixes and takes the first that fits together with the dots. If not
      // even one character fits, the dots are drawn alone.
      for (int k = n - 1; k >= 1; --k) {
        if (measure(Text, k) + dots <= width) {
          shown = std::u16string(Text, static_cast<size_t>(k)) + kDots;
          break;
        }
      }
      draw(shown.data(), static_cast<int>(shown.size()));
    } else {
      draw(Text, n);
    }
    top += lineHeight;
  } else {
    int p = 0;
    while (p < n && Text[p] != u'\0') {
      const int lineStart = p;
      int lineEnd = p;
      int pos = p;
      // Adds one word per pass: lineEnd is the end of the last word that fitted, pos the place to
      // go on from, and p the start of the next line. Blanks before a line break or the end of the
      // text stay outside the line.
      for (;;) {
        int q = pos;
        while (q < n && IsBreak(Text[q]) && !IsLineBreak(Text[q])) ++q;
        if (q >= n || Text[q] == u'\0' || IsLineBreak(Text[q])) {
          p = q;
          break;
        }
        int w = q + 1;
        while (w < n && Text[w] != u'\0' && !IsBreak(Text[w]) && !StartsOwnWord(Text[w])) ++w;
        // Without DT_WORDBREAK the width is never tested, and only line breaks in the text end a
        // line.
        if ((Format & win::DT_WORDBREAK) && measure(Text + lineStart, w - lineStart) > width) {
          p = q;
          while (p < n && (Text[p] == u' ' || Text[p] == u'\t')) ++p;
          break;
        }
        lineEnd = w;
        pos = w;
      }
      if (lineEnd == lineStart) {
        lineEnd = n;
        while (lineEnd > lineStart && Text[lineEnd - 1] == u'\0') --lineEnd;
        p = n;
      }
      if (calc) {
        widest = std::max(widest, measure(Text + lineStart, lineEnd - lineStart));
      } else {
        draw(Text + lineStart, lineEnd - lineStart);
      }
      top += lineHeight;
      line.top += lineHeight;
      line.bottom += lineHeight;
      while (p < n && IsLineBreak(Text[p])) ++p;
      // A line that starts above the bottom edge is still drawn: with height 40 and lines of 16,
      // lines start at 0, 16 and 32, then the loop ends. Measuring goes through the whole text.
      if (!calc && top >= Rect->bottom) break;
    }
  }
  // Counted from the rectangle's top, so a vertically centred line includes the space above it: 12
  // + 16 gives 28.
  const int height = top - Rect->top;
  if (calc) {
    // The rectangle shrinks or grows to the widest line; its left and top edges stay.
    Rect->right = Rect->left + widest;
    Rect->bottom = top;
  }
  return height;
}
