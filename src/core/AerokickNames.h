// Team names count in characters (code points), so a character written as a surrogate pair (an
// emoji, say) is never cut in half.
#pragma once

#include <QString>

// Names are stored with at most this many characters.
constexpr int cMaxNameChars = 100;

inline int CodePointCount(const QString &s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

// The length in UTF-16 units of the first n characters of s.
inline qsizetype CodePointPrefix(const QString &s, int n)
{
    qsizetype i = 0;
    for (int chars = 0; i < s.size() && chars < n; ++chars)
        i += s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i;
}
