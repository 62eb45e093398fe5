/*
 * Keeps device contexts that draw nothing: each text call is stored as a record together with the
 * font, alignment, background mode and clip in force at that moment. Text is measured by plain
 * arithmetic on the font height, so the results do not depend on real fonts. Fonts are shared
 * between devices and carry a count of the states that use them, which SelectObject, SaveDC,
 * RestoreDC and DeleteDC adjust and DeleteObject obeys. The set of living fonts and the list of
 * installed faces are one state for the whole process, behind a mutex.
 */
#include "platform/win/gdi.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace win {

// A font counts once for each device state that points to it, saved states included, so a font
// that RestoreDC may bring back cannot be deleted meanwhile.
struct Font {
  LOGFONTW log;
  int selections = 0;  // devices that have it selected
  bool deleteWhenFree = false;
};

namespace {

// The set holds what CreateFontIndirectW made and DeleteObject has not yet removed. While
// installed is unset, the built-in list of faces applies.
struct State {
  std::mutex mutex;
  std::set<Font*> fonts;
  std::optional<std::vector<std::u16string>> installed;
};

State& TheState() {
  static State state;
  return state;
}

char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c; }

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameFace(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

bool IsEastAsianFace(std::u16string_view face) {
  for (std::u16string_view f :
       {u"Meiryo", u"MS UI Gothic", u"Malgun Gothic", u"Gulim", u"Microsoft YaHei", u"SimSun"}) {
    if (SameFace(f, face)) return true;
  }
  return false;
}

// The sign of lfHeight is dropped, so -11 and 11 both give 11; a height of 0 becomes 13.
int32_t HeightOf(const LOGFONTW& log) {
  const int32_t h = log.lfHeight < 0 ? -log.lfHeight : log.lfHeight;
  return h == 0 ? 13 : h;
}

// Characters above 0x2E80 are as wide as the font is high, the others half of that, rounded up: at
// height 11 they take 11 and 6.
int32_t CharWidth(const LOGFONTW& log, char16_t c) {
  const int32_t h = HeightOf(log);
  return c > 0x2E80 ? h : (h + 1) / 2;
}

// This font is not entered in the set of living fonts, which alone makes DeleteObject refuse it.
Font* DefaultFont() {
  static Font* font = [] {
    auto* f = new Font;
    f->log.lfHeight = -11;
    SetFaceName(f->log, u"MS Sans Serif");
    f->selections = 1;  // a stock object is never deleted
    return f;
  }();
  return font;
}

}  // namespace

struct DeviceContext {
  struct DcState {
    Font* font;
    int bkMode;
    uint32_t align;
    std::optional<RECT> clip;
  };
  DcState state{DefaultFont(), OPAQUE, TA_LEFT | TA_TOP, std::nullopt};
  std::vector<DcState> saved;
  std::vector<TextOutRecord> records;

  // Face, height and weight are copied out of the font, so a record stays valid after the font is
  // deleted.
  void Record(TextOutRecord::Kind kind, int x, int y, uint32_t options, const RECT* rect,
              std::u16string text) {
    records.push_back(
        TextOutRecord{kind, x, y, options, rect ? std::optional<RECT>(*rect) : std::nullopt,
                      std::move(text), FaceName(state.font->log), state.font->log.lfHeight,
                      state.font->log.lfWeight, state.align, state.bkMode, state.clip});
  }
};

// The search stops at the end of the array, so a name that fills it without a terminator is read
// correctly too.
std::u16string FaceName(const LOGFONTW& font) {
  const char16_t* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0');
  return std::u16string(font.lfFaceName, end);
}

// Longer names are cut to LF_FACESIZE - 1 characters; the zeros filled in first then always leave
// a terminator.
void SetFaceName(LOGFONTW& font, std::u16string_view face) {
  const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  std::fill(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0');
  std::copy_n(face.begin(), n, font.lfFaceName);
}

HDC CreateRecordingDC() { return new DeviceContext; }

void DeleteDC(HDC dc) {
  if (dc == nullptr) return;
  // The current state and the saved ones each give back their count; otherwise their fonts could
  // never be deleted.
  dc->state.font->selections--;
  for (auto& s : dc->saved) s.font->selections--;
  delete dc;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr) return nullptr;
  auto* f = new Font{*font, 0, false};
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.fonts.insert(f);
  return f;
}

bool DeleteObject(HGDIOBJ object) {
  auto* font = static_cast<Font*>(object);
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // The pointer is looked up before it is read, so null or a font already deleted gives false
  // without being touched.
  if (s.fonts.count(font) == 0) return false;
  if (font->selections > 0) return false;
  s.fonts.erase(font);
  delete font;
  return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto* font = static_cast<Font*>(object);
  if (dc == nullptr || font == nullptr) return nullptr;
  Font* previous = dc->state.font;
  // Selecting the font that is already current lowers and raises the same count, which leaves it
  // unchanged.
  previous->selections--;
  font->selections++;
  dc->state.font = font;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, int type) {
  return dc != nullptr && type == OBJ_FONT ? dc->state.font : nullptr;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  if (object == nullptr || out == nullptr || size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  *static_cast<LOGFONTW*>(out) = static_cast<Font*>(object)->log;
  return sizeof(LOGFONTW);
}

int SaveDC(HDC dc) {
  dc->saved.push_back(dc->state);
  dc->state.font->selections++;
  // The number returned is the new depth, counted from 1, and is what RestoreDC takes to come back
  // to this state.
  return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC dc, int saved) {
  const int count = static_cast<int>(dc->saved.size());
  // A negative number counts back from the newest state, a positive one from the oldest. With
  // three saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
  const int index = saved < 0 ? count + saved : saved - 1;
  if (index < 0 || index >= count) return false;
  dc->state.font->selections--;
  dc->state = dc->saved[static_cast<size_t>(index)];
  // The states above the restored one are dropped and give back their counts. The restored state
  // keeps its count, which now stands for the current state.
  for (int i = index + 1; i < count; ++i) dc->saved[static_cast<size_t>(i)].font->selections--;
  dc->saved.resize(static_cast<size_t>(index));
  return true;
}

int GetBkMode(HDC dc) { return dc->state.bkMode; }

int SetBkMode(HDC dc, int mode) {
  const int previous = dc->state.bkMode;
  dc->state.bkMode = mode;
  return previous;
}

uint32_t GetTextAlign(HDC dc) { return dc->state.align; }

uint32_t SetTextAlign(HDC dc, uint32_t align) {
  const uint32_t previous = dc->state.align;
  dc->state.align = align;
  return previous;
}

bool GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  if (dc == nullptr || metrics == nullptr) return false;
  const LOGFONTW& log = dc->state.font->log;
  const int32_t h = HeightOf(log);
  // The ascent leaves an eighth of the height below the baseline for the East Asian faces and a
  // fifth for others: at height 16 that is 14 and 2, or 13 and 3.
  const int32_t ascent = IsEastAsianFace(FaceName(log)) ? h - h / 8 : h - h / 5;
  *metrics = TEXTMETRICW{h, ascent, h - ascent, 0, 0, (h + 1) / 2, h, log.lfWeight};
  return true;
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
    return false;
  }
  int32_t width = 0;
  for (int i = 0; i < count; ++i) width += CharWidth(dc->state.font->log, text[i]);
  *size = SIZE{width, HeightOf(dc->state.font->log)};
  return true;
}

int SelectClipRgn(HDC dc, HRGN region) {
  // Only a null region is accepted; it removes the clip altogether.
  if (region != nullptr) return ERROR_REGION;
  dc->state.clip.reset();
  return NULLREGION;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  RECT r{left, top, right, bottom};
  if (dc->state.clip) {
    const RECT& c = *dc->state.clip;
    // Rectangles that do not meet leave left beyond right, or top beyond bottom: 0 to 10 with 20
    // to 30 gives 20 to 10. That is kept as the clip and reported as NULLREGION.
    r = RECT{std::max(c.left, left), std::max(c.top, top), std::min(c.right, right),
             std::min(c.bottom, bottom)};
  }
  dc->state.clip = r;
  return (r.left >= r.right || r.top >= r.bottom) ? NULLREGION : SIMPLEREGION;
}

bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char16_t* text,
                 uint32_t count, const int*) {
  if (dc == nullptr || (text == nullptr && count > 0)) return false;
  dc->Record(TextOutRecord::ExtTextOut, x, y, options, rect,
             count > 0 ? std::u16string(text, count) : std::u16string());
  return true;
}

int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, uint32_t format) {
  if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0)) return 0;
  std::u16string s;
  if (count < 0) {
    for (const char16_t* p = text; *p != u'\0'; ++p) s.push_back(*p);
  } else if (count > 0) {
    s.assign(text, static_cast<size_t>(count));
  }
  const LOGFONTW& log = dc->state.font->log;
  const int32_t lineHeight = HeightOf(log);
  auto widthOf = [&](std::u16string_view t) {
    int32_t w = 0;
    for (char16_t c : t) w += CharWidth(log, c);
    return w;
  };
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(s);
  } else {
    size_t start = 0;
    // The test includes the end of the text, so "a\n" gives two lines, the second empty, and an
    // empty text gives one.
    while (start <= s.size()) {
      size_t end = s.find(u'\n', start);
      if (end == std::u16string::npos) end = s.size();
      std::u16string_view para(s.data() + start, end - start);
      if (!para.empty() && para.back() == u'\r') para.remove_suffix(1);
      if (!(format & DT_WORDBREAK)) {
        lines.emplace_back(para);
      } else {
        // Greedy breaking at blanks; a word longer than the width stands alone.
        std::u16string line;
        size_t p = 0;
        while (p < para.size()) {
          size_t q = para.find(u' ', p);
          if (q == std::u16string_view::npos) q = para.size();
          const std::u16string word(para.substr(p, q - p));
          const std::u16string candidate = line.empty() ? word : line + u" " + word;
          // At font height 11 "ab cd" measures 30, so a width of 25 breaks it into two lines of 12
          // each. The first word of a line is taken without a test.
          if (!line.empty() && widthOf(candidate) > rect->right - rect->left) {
            lines.push_back(line);
            line = word;
          } else {
            line = candidate;
          }
          p = q + 1;
        }
        lines.push_back(line);
      }
      if (end == s.size()) break;
      start = end + 1;
    }
  }
  int32_t widest = 0;
  for (const auto& l : lines) widest = std::max(widest, widthOf(l));
  const int32_t height = lineHeight * static_cast<int32_t>(lines.size());
  // Recorded before DT_CALCRECT changes the rectangle, so the record shows it as the caller passed
  // it. Calls that only measure are recorded too.
  dc->Record(TextOutRecord::DrawText, rect->left, rect->top, format, rect, s);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
    // Measured from the top of the rectangle to the bottom of the centred line: a rectangle 40
    // high and a line of 20 give 10 + 20 = 30.
    return (rect->bottom - rect->top - lineHeight) / 2 + lineHeight;
  }
  if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) return rect->bottom - rect->top;
  return height;
}

std::vector<TextOutRecord> Recorded(HDC dc) { return dc->records; }
void ClearRecorded(HDC dc) { dc->records.clear(); }

bool IsFontFamilyInstalled(std::u16string_view face) {
  static const std::vector<std::u16string> kDefault = {
      u"Arial",       u"Tahoma",       u"MS Sans Serif", u"Segoe UI", u"Times New Roman",
      u"Courier New", u"MS UI Gothic", u"Gulim",         u"SimSun"};
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // The reference points into the shared state, so the lock must be held until the search is done.
  const auto& faces = s.installed ? *s.installed : kDefault;
  return std::any_of(faces.begin(), faces.end(),
                     [&](const std::u16string& f) { return SameFace(f, face); });
}

// An empty list means that no face is installed, while nullopt brings the built-in list back.
void SetInstalledFonts(std::optional<std::vector<std::u16string>> faces) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.installed = std::move(faces);
}

}  // namespace win
