/*
 * Checks the conversion of text to integers, the text that exceptions carry, and the folding of
 * upper and lower case. Narrow text is taken as Windows-1252 throughout, while what() gives UTF-8,
 * so one letter can be one byte going in and two coming out.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "tests/support/expect_error.h"

namespace {

TEST(SysUtils, StrToIntAcceptsDecimalAndHexAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Both $ and 0x mark hex, so $1F is 16 + 15 = 31. The whole text has to be the number: a blank
  // in front or a letter behind fails, and so does 2147483648, one more than 32 bits with a sign
  // can hold.
  const Case cases[] = {{"42", true, 42},
                        {"-7", true, -7},
                        {"$1F", true, 31},
                        {"0x10", true, 16},
                        {"2147483647", true, 2147483647},
                        {"2147483648", false, 0},
                        {"", false, 0},
                        {" 1", false, 0},
                        {"1a", false, 0},
                        {"-", false, 0}};
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    } else {
      EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
      // No case has the value -99, so it can only be the default.
      EXPECT_EQ(StrToIntDef(c.text, -99), -99) << c.text;
    }
  }
  EXPECT_EQ(testsupport::ErrorMessage<EConvertError>([] { StrToInt("x"); }),
            "'x' is not a valid integer value");
}

TEST(SysUtils, ExceptionMessagesKeepWindows1252AndUnicode) {
  const Exception narrow("Gr\xFC\xDF");  // Grüß in Windows-1252
  EXPECT_EQ(narrow.Message(), u"Gr\u00FC\u00DF");
  EXPECT_STREQ(narrow.what(), "Gr\xC3\xBC\xC3\x9F");
  const Exception wide(u"\u65E5");
  // This character has no place in Windows-1252, so a question mark replaces it.
  EXPECT_EQ(wide.MessageAnsi(), "?");
}

TEST(SysUtils, OSErrorCarriesCodeAndSystemText) {
  try {
    RaiseLastOSError(2);
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode(), 2);
    // Tests the beginning only, since the system's own text follows it and can differ.
    EXPECT_EQ(std::string(e.what()).rfind("System Error.  Code: 2.\r\n", 0), 0u) << e.what();
  }
}

TEST(TextCase, FoldsLatinGreekCyrillic) {
  // The capital of U+00FF is U+0178, outside the Latin-1 block, so adding a fixed distance would
  // not do.
  EXPECT_EQ(WideUpperCase(u"a\u00E9\u00FF\u0101\u03B1\u0436\u0451"),
            u"A\u00C9\u0178\u0100\u0391\u0416\u0401");
  EXPECT_EQ(WideLowerCase(u"A\u00C9\u0178\u0100\u0391\u0416\u0401"),
            u"a\u00E9\u00FF\u0101\u03B1\u0436\u0451");
  EXPECT_EQ(AnsiCompareText("\x8A", "\x9A"), 0);  // Š and š
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_NE(CompareText("\xE4", "\xC4"), 0);  // the ASCII-only form leaves ä alone
}

}  // namespace
