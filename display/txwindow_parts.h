#pragma once
// What the files of the entry window (txwindow*.cpp) share; not part of its interface.

namespace txwindow {

// A collapsed field's link is its link behind this prefix.
inline constexpr char kCollapsedPrefix[] = "collapsed";
inline constexpr int kPrefixLength = 9;

// The colour table: the entries in use, by index; the rest stay black.
enum ColourIndex { kWordColour, kLabelColour, kUserTermDbColour, kAddedTermDbColour };

}  // namespace txwindow
