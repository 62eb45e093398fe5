/*
 * Reads resource scripts into the tables of an rc::Script: strings, dialogs, menus, bitmaps and
 * icons. A Parser works on one script with a single token of lookahead: Next cuts a token from the
 * text, and the statement methods test the current one and append finished resources to the
 * caller's Script. Preprocessor lines are handled while white space is skipped, so the grammar
 * never sees them. ParseScript may run for several scripts on the same Script; SortAndCheck then
 * orders the tables and rejects numbers used twice. A malformed script ends in a ParseError that
 * starts with file and line.
 */
#include "resources/rcgen/rcparse.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/classlib/bmpimage.h"
#include "platform/classlib/icoimage.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/codepage.h"

namespace rc {
namespace {

// Braces have no kind of their own: the lexer turns them into the names BEGIN and END. End is also
// the kind of a fresh Token, so Next can simply return at the end of the text.
enum class Tok { End, Name, Number, Text, Comma, Bar, LParen, RParen, Minus };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // names and texts (texts already Windows-1252)
  long long number = 0;
  // The line where the token starts; Fail uses it unless it is given another.
  int line = 0;
};

// Built once, on the first call. The macro takes the spelling and the value from the same
// identifier, so the two cannot drift apart. A style that is not listed here stops the build as an
// unknown name, unless the script defines it.
const std::map<std::string, std::uint32_t>& StyleNames() {
  static const std::map<std::string, std::uint32_t> names = {
#define WF_STYLE(n) {#n, n}
      WF_STYLE(WS_OVERLAPPED),
      WF_STYLE(WS_POPUP),
      WF_STYLE(WS_CHILD),
      WF_STYLE(WS_MINIMIZE),
      WF_STYLE(WS_VISIBLE),
      WF_STYLE(WS_DISABLED),
      WF_STYLE(WS_CLIPSIBLINGS),
      WF_STYLE(WS_CLIPCHILDREN),
      WF_STYLE(WS_MAXIMIZE),
      WF_STYLE(WS_CAPTION),
      WF_STYLE(WS_BORDER),
      WF_STYLE(WS_DLGFRAME),
      WF_STYLE(WS_VSCROLL),
      WF_STYLE(WS_HSCROLL),
      WF_STYLE(WS_SYSMENU),
      WF_STYLE(WS_THICKFRAME),
      WF_STYLE(WS_GROUP),
      WF_STYLE(WS_TABSTOP),
      WF_STYLE(WS_MINIMIZEBOX),
      WF_STYLE(WS_MAXIMIZEBOX),
      WF_STYLE(WS_OVERLAPPEDWINDOW),
      WF_STYLE(WS_EX_DLGMODALFRAME),
      WF_STYLE(WS_EX_NOPARENTNOTIFY),
      WF_STYLE(WS_EX_TOPMOST),
      WF_STYLE(WS_EX_TRANSPARENT),
      WF_STYLE(WS_EX_TOOLWINDOW),
      WF_STYLE(WS_EX_CLIENTEDGE),
      WF_STYLE(WS_EX_CONTROLPARENT),
      WF_STYLE(WS_EX_STATICEDGE),
      WF_STYLE(DS_3DLOOK),
      WF_STYLE(DS_FIXEDSYS),
      WF_STYLE(DS_SETFONT),
      WF_STYLE(DS_MODALFRAME),
      WF_STYLE(DS_CONTROL),
      WF_STYLE(DS_CENTER),
      WF_STYLE(BS_PUSHBUTTON),
      WF_STYLE(BS_DEFPUSHBUTTON),
      WF_STYLE(BS_CHECKBOX),
      WF_STYLE(BS_AUTOCHECKBOX),
      WF_STYLE(BS_RADIOBUTTON),
      WF_STYLE(BS_3STATE),
      WF_STYLE(BS_AUTO3STATE),
      WF_STYLE(BS_GROUPBOX),
      WF_STYLE(BS_AUTORADIOBUTTON),
      WF_STYLE(BS_OWNERDRAW),
      WF_STYLE(BS_LEFTTEXT),
      WF_STYLE(BS_ICON),
      WF_STYLE(BS_BITMAP),
      WF_STYLE(BS_MULTILINE),
      WF_STYLE(BS_NOTIFY),
      WF_STYLE(BS_FLAT),
      WF_STYLE(ES_LEFT),
      WF_STYLE(ES_CENTER),
      WF_STYLE(ES_RIGHT),
      WF_STYLE(ES_MULTILINE),
      WF_STYLE(ES_UPPERCASE),
      WF_STYLE(ES_LOWERCASE),
      WF_STYLE(ES_PASSWORD),
      WF_STYLE(ES_AUTOVSCROLL),
      WF_STYLE(ES_AUTOHSCROLL),
      WF_STYLE(ES_NOHIDESEL),
      WF_STYLE(ES_OEMCONVERT),
      WF_STYLE(ES_READONLY),
      WF_STYLE(ES_WANTRETURN),
      WF_STYLE(ES_NUMBER),
      WF_STYLE(SS_LEFT),
      WF_STYLE(SS_CENTER),
      WF_STYLE(SS_RIGHT),
      WF_STYLE(SS_ICON),
      WF_STYLE(SS_BLACKRECT),
      WF_STYLE(SS_GRAYRECT),
      WF_STYLE(SS_WHITERECT),
      WF_STYLE(SS_BLACKFRAME),
      WF_STYLE(SS_LEFTNOWORDWRAP),
      WF_STYLE(SS_OWNERDRAW),
      WF_STYLE(SS_BITMAP),
      WF_STYLE(SS_ETCHEDFRAME),
      WF_STYLE(SS_NOPREFIX),
      WF_STYLE(SS_NOTIFY),
      WF_STYLE(SS_CENTERIMAGE),
      WF_STYLE(SS_SUNKEN),
      WF_STYLE(CBS_SIMPLE),
      WF_STYLE(CBS_DROPDOWN),
      WF_STYLE(CBS_DROPDOWNLIST),
      WF_STYLE(CBS_OWNERDRAWFIXED),
      WF_STYLE(CBS_OWNERDRAWVARIABLE),
      WF_STYLE(CBS_AUTOHSCROLL),
      WF_STYLE(CBS_OEMCONVERT),
      WF_STYLE(CBS_SORT),
      WF_STYLE(CBS_HASSTRINGS),
      WF_STYLE(CBS_NOINTEGRALHEIGHT),
      WF_STYLE(CBS_DISABLENOSCROLL),
      WF_STYLE(LBS_NOTIFY),
      WF_STYLE(LBS_SORT),
      WF_STYLE(LBS_NOREDRAW),
      WF_STYLE(LBS_MULTIPLESEL),
      WF_STYLE(LBS_OWNERDRAWFIXED),
      WF_STYLE(LBS_OWNERDRAWVARIABLE),
      WF_STYLE(LBS_HASSTRINGS),
      WF_STYLE(LBS_USETABSTOPS),
      WF_STYLE(LBS_NOINTEGRALHEIGHT),
      WF_STYLE(LBS_MULTICOLUMN),
      WF_STYLE(LBS_WANTKEYBOARDINPUT),
      WF_STYLE(LBS_EXTENDEDSEL),
      WF_STYLE(LBS_DISABLENOSCROLL),
      WF_STYLE(LBS_STANDARD),
#undef WF_STYLE
  };
  return names;
}

// Each grammar method starts with tok_ on its first token and leaves tok_ on the first token after
// what it read. A new method must keep this, or the next statement starts in the wrong place.
class Parser {
 public:
  // The dialog ids that scripts use without defining them are seeded here. A #define in the script
  // may replace one.
  Parser(const std::string& text, const std::string& file, Script& out)
      : src_(text), file_(file), out_(out) {
    defines_ = {{"IDOK", 1},  {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
                {"IDYES", 6}, {"IDNO", 7},     {"IDCLOSE", 8}, {"IDHELP", 9},  {"IDC_STATIC", -1}};
  }

  void Run() {
    // Loads the lookahead token; TopLevel relies on it being there.
    Next();
    while (tok_.kind != Tok::End) TopLevel();
  }

 private:
  [[noreturn]] void Fail(const std::string& what, int line = 0) const {
    throw ParseError(file_ + ":" + std::to_string(line ? line : tok_.line) + ": " + what);
  }

  // Kept with each resource, because duplicates are found after parsing, when the current position
  // no longer says anything about them.
  std::string Where() const { return file_ + ":" + std::to_string(tok_.line); }

  // ---- lexer ----
  void SkipSpaceAndComments() {
    // Goes round until neither space, comment nor directive follows, since each may be followed by
    // another. A #define may therefore stand even in the middle of a statement, and counts for the
    // names read after it.
    for (;;) {
      while (pos_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[pos_]))) {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (src_.compare(pos_, 2, "//") == 0) {
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      } else if (src_.compare(pos_, 2, "/*") == 0) {
        // tok_ is still the token before the comment, so the opening line is kept for the error
        // message.
        const int start = line_;
        pos_ += 2;
        while (pos_ < src_.size() && src_.compare(pos_, 2, "*/") != 0) {
          if (src_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ >= src_.size()) Fail("comment is not closed", start);
        pos_ += 2;
      } else if (pos_ < src_.size() && src_[pos_] == '#' && AtLineStart()) {
        // A '#' further along a line is not a directive; it reaches Next and fails there as an
        // unexpected character.
        Directive();
      } else {
        return;
      }
    }
  }

  // Walks back over blanks and tabs to a line break or the start of the text. Anything else before
  // the '#', even a closed comment, makes the answer false.
  bool AtLineStart() const {
    for (std::size_t i = pos_; i > 0; --i) {
      const char c = src_[i - 1];
      if (c == '\n') return true;
      if (c != ' ' && c != '\t') return false;
    }
    return true;
  }

  void Directive() {
    const std::size_t end = src_.find('\n', pos_);
    const std::string lineText = src_.substr(pos_, end == std::string::npos ? end : end - pos_);
    // Stops on the line break, not after it, so that SkipSpaceAndComments still counts the line.
    pos_ = end == std::string::npos ? src_.size() : end;
    std::size_t i = 1;
    // Gives the next run of non-space characters, or an empty text at the end of the line. A
    // carriage return counts as space, so CRLF scripts do not get one stuck to a value.
    auto word = [&]() {
      while (i < lineText.size() && std::isspace(static_cast<unsigned char>(lineText[i]))) ++i;
      const std::size_t s = i;
      while (i < lineText.size() && !std::isspace(static_cast<unsigned char>(lineText[i]))) ++i;
      return lineText.substr(s, i - s);
    };
    const std::string what = word();
    if (what == "pragma") return;
    // Lines such as #include or #if are errors rather than being skipped, so no condition or
    // definition is lost unnoticed.
    if (what != "define") Fail("unsupported directive #" + what, line_);
    const std::string name = word();
    const std::string value = word();
    if (name.empty() || !IsName(name)) Fail("#define needs a name", line_);
    // The value has to be one literal, such as 0x10 or -1. An expression or the name of an earlier
    // define is refused.
    const auto number = ParseNumber(value);
    if (!number) Fail("#define " + name + " needs a number", line_);
    // Anything left after the value is refused, a comment included.
    if (!word().empty()) Fail("#define " + name + " has more than one value", line_);
    // A later #define of the same name replaces the earlier value.
    defines_[name] = *number;
  }

  // Accepts the same shape that Next reads as one name, so a defined name can be matched by a
  // token later.
  static bool IsName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
  }

  // Answers nullopt for anything but a whole literal that fits in 32 bits, signed or unsigned:
  // -2147483648 to 4294967295.
  static std::optional<long long> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    std::size_t used = 0;
    long long v = 0;
    try {
      // Base 0 follows the C prefixes: 0x1F is 31 and 010 is 8. "08" stops after the 0, and the 8
      // left over makes it fail below.
      v = std::stoll(s, &used, 0);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // One suffix letter may follow the digits. For "12L", used is 2 and the L brings i to 3, the
    // whole length; "12UL" leaves a letter over and is refused.
    std::size_t i = used;
    if (i < s.size() && (s[i] == 'L' || s[i] == 'l' || s[i] == 'U' || s[i] == 'u')) ++i;
    if (i != s.size() || v > 0xFFFFFFFFLL || v < -0x80000000LL) return std::nullopt;
    return v;
  }

  // Replaces tok_ with the next token, so whatever is needed from the old one must be copied
  // before the call.
  void Next() {
    SkipSpaceAndComments();
    tok_ = Token{};
    tok_.line = line_;
    if (pos_ >= src_.size()) return;
    const char c = src_[pos_];
    if (c == '"') {
      ReadText();
      return;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      const std::size_t start = pos_;
      // Numbers and names are scanned alike and told apart by their first character. "12abc" is
      // thus one bad number, not 12 followed by a name.
      while (pos_ < src_.size() &&
             (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_'))
        ++pos_;
      tok_.text = src_.substr(start, pos_ - start);
      if (std::isdigit(static_cast<unsigned char>(c))) {
        const auto number = ParseNumber(tok_.text);
        if (!number) Fail("bad number " + tok_.text);
        tok_.kind = Tok::Number;
        tok_.number = *number;
      } else {
        tok_.kind = Tok::Name;
      }
      return;
    }
    ++pos_;
    switch (c) {
      case ',':
        tok_.kind = Tok::Comma;
        return;
      case '|':
        tok_.kind = Tok::Bar;
        return;
      case '(':
        tok_.kind = Tok::LParen;
        return;
      case ')':
        tok_.kind = Tok::RParen;
        return;
      case '-':
        tok_.kind = Tok::Minus;
        return;
      // Braces become the words they stand for, so the block methods test for BEGIN and END alone
      // and both spellings work.
      case '{':
        tok_.kind = Tok::Name;
        tok_.text = "BEGIN";
        return;
      case '}':
        tok_.kind = Tok::Name;
        tok_.text = "END";
        return;
      default:
        Fail(std::string("unexpected character '") + c + "'");
    }
  }

  // Reads a quoted text, which must end on its own line. Both a doubled quote and \" give one
  // quote character; an escape that is not listed is an error, so a file name with backslashes has
  // to double them.
  void ReadText() {
    ++pos_;
    std::string utf8;
    for (;;) {
      if (pos_ >= src_.size() || src_[pos_] == '\n') Fail("text is not closed");
      const char c = src_[pos_++];
      if (c == '"') {
        if (pos_ < src_.size() && src_[pos_] == '"') {
          utf8 += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == '\\') {
        if (pos_ >= src_.size()) Fail("text is not closed");
        const char e = src_[pos_++];
        switch (e) {
          case 'n':
            utf8 += '\n';
            break;
          case 'r':
            utf8 += '\r';
            break;
          case 't':
            utf8 += '\t';
            break;
          case '\\':
            utf8 += '\\';
            break;
          case '"':
            utf8 += '"';
            break;
          default:
            Fail(std::string("unknown escape \\") + e);
        }
        continue;
      }
      utf8 += c;
    }
    // The text is converted to Windows-1252 and back. A character that was lost or replaced on the
    // way makes the result differ from the source, which stops the build.
    std::string bytes = win::Utf8ToCp1252(utf8);
    if (win::Cp1252ToUtf8(bytes) != utf8)
      Fail("text holds a character without a Windows-1252 form (or is not UTF-8)");
    tok_.kind = Tok::Text;
    tok_.text = std::move(bytes);
  }

  // ---- grammar helpers ----
  bool IsWord(const char* w) const { return tok_.kind == Tok::Name && tok_.text == w; }

  // Words are compared exactly, so "begin" does not pass for BEGIN, and a quoted "BEGIN" is a
  // text, not a word.
  void ExpectWord(const char* w) {
    if (!IsWord(w)) Fail(std::string("expected ") + w);
    Next();
  }

  std::string ExpectText() {
    if (tok_.kind != Tok::Text) Fail("expected a quoted text");
    std::string t = tok_.text;
    Next();
    return t;
  }

  void ExpectComma() {
    if (tok_.kind != Tok::Comma) Fail("expected ','");
    Next();
  }

  // For optional parts: the answer tells the caller whether another field follows.
  bool SkipComma() {
    if (tok_.kind != Tok::Comma) return false;
    Next();
    return true;
  }

  // One operand: a number, a defined name, a style name, a group in parentheses, or any of these
  // with a minus sign before it. The sign binds tighter than '|', so -1 | 2 is (-1) | 2.
  long long Primary() {
    // Signs and parentheses nest; a runaway nesting is an error, not a stack overflow.
    struct Depth {
      // Refers to depth_ itself; the destructor lowers it again on every way out, a thrown error
      // included.
      int& d;
      explicit Depth(int& depth) : d(++depth) {}
      ~Depth() { --d; }
    } depth(depth_);
    // The operand itself counts as a level: a number in 63 pairs of parentheses reaches 64 and
    // passes, one more pair fails.
    if (depth_ > 64) Fail("expression nested too deeply");
    if (tok_.kind == Tok::Minus) {
      Next();
      return -Primary();
    }
    if (tok_.kind == Tok::LParen) {
      Next();
      const long long v = Expression();
      if (tok_.kind != Tok::RParen) Fail("expected ')'");
      Next();
      return v;
    }
    if (tok_.kind == Tok::Number) {
      const long long v = tok_.number;
      Next();
      return v;
    }
    if (tok_.kind == Tok::Name) {
      // Defines come before the style table, so a script that defines a style's name gets its own
      // value.
      if (auto it = defines_.find(tok_.text); it != defines_.end()) {
        Next();
        return it->second;
      }
      if (auto it = StyleNames().find(tok_.text); it != StyleNames().end()) {
        Next();
        return it->second;
      }
      Fail("unknown name " + tok_.text);
    }
    Fail("expected a number");
  }

  // '|' is the one operator between operands; 1 | 4 gives 5. A sum such as 1 + 4 fails, as the
  // lexer has no '+'.
  long long Expression() {
    long long v = Primary();
    while (tok_.kind == Tok::Bar) {
      Next();
      v |= Primary();
    }
    return v;
  }

  // Keeps the low 32 bits as a signed number, so an id written as 0xFFFFFFFF becomes -1, the value
  // of IDC_STATIC.
  int Number() { return static_cast<int>(Expression()); }

  // A style expression: '|'-joined bits added to `base`, "NOT x" removes x.
  std::uint32_t Last() const { return lastAdded_; }

  // With a base of WS_CHILD | WS_VISIBLE, "NOT WS_VISIBLE | WS_TABSTOP" gives WS_CHILD |
  // WS_TABSTOP. NOT clears bits of the base alone: a bit that the same expression also names
  // without NOT stays set.
  std::uint32_t Style(std::uint32_t base) {
    std::uint32_t add = 0;
    for (;;) {
      if (IsWord("NOT")) {
        Next();
        base &= ~static_cast<std::uint32_t>(Primary());
      } else {
        // Reads one operand, not a whole Expression, which would swallow the '|' and run into a
        // following NOT.
        add |= static_cast<std::uint32_t>(Primary());
      }
      if (tok_.kind != Tok::Bar) break;
      Next();
    }
    // Leaves out the base, so ControlStatement can tell the bits the script named from the
    // defaults.
    lastAdded_ = add;
    return base | add;
  }

  // Checks tok_.number without looking at the token's kind; TopLevel has to store the value there
  // first.
  unsigned ResourceNumber() {
    const long long v = tok_.number;
    if (v < 0 || v > 0xFFFF) Fail("resource number out of range 0..65535");
    Next();
    return static_cast<unsigned>(v);
  }

  // Skips optional memory options such as DISCARDABLE before a block.
  void SkipLoadOptions() {
    while (IsWord("DISCARDABLE") || IsWord("PRELOAD") || IsWord("LOADONCALL") ||
           IsWord("MOVEABLE") || IsWord("PURE") || IsWord("IMPURE") || IsWord("FIXED"))
      Next();
  }

  // ---- statements ----
  void TopLevel() {
    if (IsWord("LANGUAGE")) {
      // The two language numbers must be well formed, but nothing is kept of them.
      Next();
      Number();
      ExpectComma();
      Number();
      return;
    }
    if (IsWord("STRINGTABLE")) {
      Next();
      StringTable();
      return;
    }
    // A resource is numbered by a literal or a defined name; expressions and style names are not
    // taken here.
    const long long number = [&]() -> long long {
      if (tok_.kind == Tok::Number) return tok_.number;
      if (tok_.kind == Tok::Name) {
        if (auto it = defines_.find(tok_.text); it != defines_.end()) return it->second;
        Fail("unknown statement or name " + tok_.text);
      }
      Fail("expected a resource number");
    }();
    // Puts a defined name's value where ResourceNumber looks, so both forms go through the same
    // range check.
    tok_.number = number;
    // Taken before ResourceNumber moves on, as the next token may be on another line.
    const std::string where = Where();
    const unsigned id = ResourceNumber();
    if (IsWord("DIALOG") || IsWord("DIALOGEX")) {
      Next();
      DialogBlock(id, where);
    } else if (IsWord("MENU") || IsWord("MENUEX")) {
      Next();
      MenuBlock(id, where);
    } else if (IsWord("BITMAP")) {
      Next();
      BitmapStatement(id, where);
    } else if (IsWord("ICON")) {
      Next();
      IconStatement(id, where);
    } else {
      Fail("expected DIALOG, DIALOGEX, MENU, BITMAP or ICON after resource number " +
           std::to_string(id));
    }
  }

  void BitmapStatement(unsigned id, const std::string& where) {
    // Stores the bytes of the file as they are; the reader passed here decides which image type
    // ImageFile checks them against.
    out_.bitmaps.push_back(Bitmap{id, ImageFile("BITMAP", "bitmap", ReadBmp), where});
  }

  void IconStatement(unsigned id, const std::string& where) {
    out_.icons.push_back(Icon{id, ImageFile("ICON", "icon", ReadIco), where});
  }

  // The file a BITMAP or ICON statement names (relative to the script's folder), read whole
  // and checked with the reader the window layer uses, so an image that would not load stops
  // the build instead.
  template <class Image>
  std::string ImageFile(const char* statement, const char* kind,
                        bool (*read)(const unsigned char*, std::size_t, Image&, std::string&)) {
    SkipLoadOptions();
    // Reading the name moves tok_ on, so the line is kept for the errors about the file.
    const int line = tok_.line;
    const std::string name = ExpectText();
    if (name.empty()) Fail(std::string(statement) + " needs a file name", line);
    // For the script "res/app.rc", "logo.bmp" becomes "res/logo.bmp". An absolute name, or a
    // script name without a slash, leaves the name as it stands.
    const std::size_t slash = file_.find_last_of('/');
    const std::string path =
        name[0] == '/' || slash == std::string::npos ? name : file_.substr(0, slash + 1) + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(std::string(kind) + " " + path + " cannot be read", line);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    // Decoded for the check and then dropped; the caller gets the undecoded file.
    Image image;
    std::string error;
    if (!read(reinterpret_cast<const unsigned char*>(file.data()), file.size(), image, error))
      Fail(std::string(kind) + " " + path + ": " + error, line);
    // The rcgen program lists these paths in its depfile, so a changed image causes a rebuild.
    out_.filesRead.push_back(path);
    return file;
  }

  // Entries from all STRINGTABLE blocks go into one list. The comma between number and text is
  // optional, and the number may be an expression.
  void StringTable() {
    SkipLoadOptions();
    ExpectWord("BEGIN");
    while (!IsWord("END")) {
      if (tok_.kind == Tok::End) Fail("STRINGTABLE is not closed by END");
      String s;
      s.where = Where();
      const long long v = Expression();
      if (v < 0 || v > 0xFFFF) Fail("string number out of range 0..65535");
      s.id = static_cast<unsigned>(v);
      SkipComma();
      s.text = ExpectText();
      out_.strings.push_back(std::move(s));
    }
    Next();
  }

  void DialogBlock(unsigned id, const std::string& where) {
    Dialog d;
    d.id = id;
    d.where = where;
    // Holds when the dialog has no STYLE line; a STYLE line replaces it whole, since it starts
    // from a base of 0.
    d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    SkipLoadOptions();
    d.x = Number();
    ExpectComma();
    d.y = Number();
    ExpectComma();
    d.cx = Number();
    ExpectComma();
    d.cy = Number();
    if (SkipComma()) Number();  // help id of DIALOGEX
    bool hasCaption = false;
    // These lines may come in any order, or not at all. When STYLE or CAPTION is repeated, the
    // last one holds.
    for (;;) {
      if (IsWord("STYLE")) {
        Next();
        d.style = Style(0);
      } else if (IsWord("EXSTYLE")) {
        Next();
        // Parsed to get past it; the result is not stored in the dialog.
        Style(0);
      } else if (IsWord("CAPTION")) {
        Next();
        d.caption = ExpectText();
        hasCaption = true;
      } else if (IsWord("FONT")) {
        Next();
        // Size, face name and any further numbers are checked for form and dropped.
        Number();
        ExpectComma();
        ExpectText();
        while (SkipComma()) Number();
      } else if (IsWord("MENU") || IsWord("CLASS")) {
        Next();
        if (tok_.kind == Tok::Text)
          ExpectText();
        else
          Number();
      } else {
        break;
      }
    }
    if (hasCaption) d.style |= WS_CAPTION;  // whether STYLE comes before or after it
    ExpectWord("BEGIN");
    while (!IsWord("END")) {
      if (tok_.kind == Tok::End) Fail("dialog " + std::to_string(id) + " is not closed by END");
      d.controls.push_back(ControlStatement());
    }
    Next();
    out_.dialogs.push_back(std::move(d));
  }

  // One short control statement, such as LTEXT, with what it implies.
  struct Kind {
    const char* keyword;
    const char* className;
    std::uint32_t style;  // default bits besides WS_CHILD | WS_VISIBLE
    // Whether a text comes before the id; without one the statement starts with the id.
    bool hasText;
  };

  // Reads one of two layouts. CONTROL gives text, id, class, style, rectangle and an optional
  // extended style. The short forms give a text where they have one, then id, rectangle, and an
  // optional style and extended style.
  Control ControlStatement() {
    static const Kind kinds[] = {
        {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
        {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
        {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
        {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
        {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
        {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
        {"RADIOBUTTON", "Button", BS_RADIOBUTTON | WS_TABSTOP, true},
        {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
        {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
        {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
        {"GROUPBOX", "Button", BS_GROUPBOX, true},
        {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
        {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    };
    Control c;
    if (IsWord("CONTROL")) {
      Next();
      c.text = ExpectText();
      ExpectComma();
      c.id = Number();
      ExpectComma();
      c.className = ExpectText();
      ExpectComma();
      // Unlike the short forms, CONTROL gets no class defaults: a tab stop or border has to be
      // named in the script.
      c.style = Style(WS_CHILD | WS_VISIBLE);
      ExpectComma();
      Rect(c);
      if (SkipComma()) c.exStyle = Style(0);
      return c;
    }
    for (const Kind& k : kinds) {
      if (!IsWord(k.keyword)) continue;
      Next();
      c.className = k.className;
      if (k.hasText) {
        c.text = ExpectText();
        ExpectComma();
      }
      c.id = Number();
      ExpectComma();
      Rect(c);
      c.style = WS_CHILD | WS_VISIBLE | k.style;
      if (SkipComma()) {
        // The combo box kinds are numbers, not separate bits: simple 1, drop-down 2, drop-down
        // list 3. Adding CBS_DROPDOWN to the default CBS_SIMPLE gives 1 | 2 = 3, a list nobody
        // asked for; the named bits are 2, so the kind is set back to 2. Without a named drop-down
        // kind the default 1 stays.
        c.style = Style(c.style);
        // A combo box kind given in the statement replaces the default kind.
        if (c.className == "ComboBox" && (c.style & 0x3) == 0x3 &&
            (c.style & 0x3) != (Last() & 0x3))
          c.style = (c.style & ~0x3u) | (Last() & 0x3);
      }
      if (SkipComma()) c.exStyle = Style(0);
      return c;
    }
    if (tok_.kind == Tok::Name) Fail("unknown control statement " + tok_.text);
    Fail("expected a control statement or END");
  }

  // Stops after the height without taking a comma, because what may follow depends on the
  // statement.
  void Rect(Control& c) {
    c.x = Number();
    ExpectComma();
    c.y = Number();
    ExpectComma();
    c.cx = Number();
    ExpectComma();
    c.cy = Number();
  }

  void MenuBlock(unsigned id, const std::string& where) {
    Menu m;
    m.id = id;
    m.where = where;
    SkipLoadOptions();
    MenuItems(m.items);
    out_.menus.push_back(std::move(m));
  }

  // Options may be separated by commas or just by spaces. The first name that is no option, such
  // as MENUITEM, BEGIN or END, ends the list and stays in tok_ for the caller.
  std::uint32_t MenuOptions() {
    std::uint32_t flags = 0;
    while (SkipComma() || tok_.kind == Tok::Name) {
      if (IsWord("GRAYED"))
        flags |= MF_GRAYED;
      else if (IsWord("INACTIVE"))
        flags |= MF_DISABLED;
      else if (IsWord("CHECKED"))
        flags |= MF_CHECKED;
      else if (IsWord("MENUBREAK"))
        flags |= MF_MENUBREAK;
      else if (IsWord("MENUBARBREAK"))
        flags |= MF_MENUBARBREAK;
      else if (IsWord("HELP"))
        flags |= MF_HELP;
      else
        return flags;
      Next();
    }
    return flags;
  }

  // Reads one block from BEGIN past its matching END, and calls itself for each POPUP, so the
  // items form a tree.
  void MenuItems(std::vector<MenuItem>& items) {
    ExpectWord("BEGIN");
    while (!IsWord("END")) {
      if (tok_.kind == Tok::End) Fail("menu is not closed by END");
      MenuItem item;
      if (IsWord("MENUITEM")) {
        Next();
        // A separator takes neither text, number nor options.
        if (IsWord("SEPARATOR")) {
          Next();
          item.flags = MF_SEPARATOR;
        } else {
          item.text = ExpectText();
          ExpectComma();
          const long long v = Expression();
          if (v < 0 || v > 0xFFFF) Fail("command number out of range 0..65535");
          item.id = static_cast<unsigned>(v);
          item.flags = MenuOptions();
        }
      } else if (IsWord("POPUP")) {
        Next();
        item.text = ExpectText();
        item.flags = MF_POPUP | MenuOptions();
        // Fills the children before the item is moved into the list below.
        MenuItems(item.children);
      } else {
        Fail("expected MENUITEM, POPUP or END");
      }
      items.push_back(std::move(item));
    }
    Next();
  }

  // The text, the file name and the Script belong to the caller and must outlive the parser.
  const std::string& src_;
  const std::string& file_;
  Script& out_;
  // Starts anew with each Parser, so a #define does not carry over to the next script.
  std::map<std::string, long long> defines_;
  std::uint32_t lastAdded_ = 0;  // the bits the last style expression named
  int depth_ = 0;                // nesting of the expression being read
  // The next character to read; it never goes beyond the end of src_, which the compare calls in
  // the lexer depend on.
  std::size_t pos_ = 0;
  // The line of pos_, counted from 1. Every place that steps over a line break has to raise it, or
  // later errors name the wrong line.
  int line_ = 1;
  Token tok_;
};

// Works for any table whose entries have an id and a where.
template <typename T>
void SortTable(std::vector<T>& table, const char* what) {
  // Sorting puts equal numbers side by side, and the stable sort keeps them in reading order. Ids
  // 7, 3, 7 become 3, 7, 7, and the error stands at the second 7 and points back to the first.
  std::stable_sort(table.begin(), table.end(), [](const T& a, const T& b) { return a.id < b.id; });
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i].id == table[i - 1].id)
      throw ParseError(table[i].where + ": " + what + " " + std::to_string(table[i].id) +
                       " is already defined at " + table[i - 1].where);
  }
}

}  // namespace

// Adds to what is already in the Script. After an error, the resources read before it remain
// there.
void ParseScript(const std::string& text, const std::string& fileName, Script& into) {
  Parser(text, fileName, into).Run();
}

// To be called once all scripts are parsed, so that a number used in two files is found too. Each
// kind has its own table: a dialog and a menu may share a number.
void SortAndCheck(Script& script) {
  SortTable(script.strings, "string");
  SortTable(script.dialogs, "dialog");
  SortTable(script.menus, "menu");
  SortTable(script.bitmaps, "bitmap");
  SortTable(script.icons, "icon");
}

}  // namespace rc
