#pragma once
// What counts as a control byte in the system's narrow texts, for every reader, writer and
// check that asks. Windows-1252 keeps the C1 range for printable characters (the euro sign,
// quotes), so only the C0 range and DEL are controls here.

namespace win {

// A C0 control (below 0x20) or DEL: a byte that shows nothing and that a terminal may obey.
// A field of one line (a headword, a translation) holds none.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The control bytes a text of several lines holds as its layout: tab, line feed, carriage
// return.
constexpr bool IsLayoutByte(unsigned char byte) {
  return byte == '\t' || byte == '\n' || byte == '\r';
}

// A control byte that XML 1.0 cannot carry: C0 other than the layout bytes. Descriptions
// are stored, and exports written, by this rule. DEL stays out of it on purpose: XML carries
// it, and stored descriptions already hold it, so refusing it here would leave entries that
// no save could write back.
constexpr bool IsUncarriedControl(unsigned char byte) { return byte < 0x20 && !IsLayoutByte(byte); }

}  // namespace win
