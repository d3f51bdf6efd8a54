// The positions of $window-chars: which decoration each character draws.
#pragma once

namespace jo::wchars {

inline constexpr int kModeFill = 0;         // mode-line fill of the current window
inline constexpr int kModeFillOther = 1;    // of the other windows
inline constexpr int kChanged = 3;          // %u: the buffer is changed
inline constexpr int kViewMode = 4;         // %u: the buffer is in view mode
inline constexpr int kBarOneColumn = 5;     // scroll-bar parts 0-6 of a one-column bar
inline constexpr int kBarTwoColumns = 12;   // two characters for each part of a two-column bar
inline constexpr int kScrollBarMark = 26;   // %s
inline constexpr int kVisibleSources = 54;  // tab, line end, space: copied to kVisibleTab.. by $system
inline constexpr int kTruncatedLeft = 57;
inline constexpr int kTruncatedRight = 58;
inline constexpr int kSettable = 60;  // a write to $window-chars replaces at most this many
inline constexpr int kVisibleTab = 61;
inline constexpr int kVisibleLineEnd = 62;
inline constexpr int kVisibleSpace = 63;
inline constexpr int kCount = 64;

}  // namespace jo::wchars
