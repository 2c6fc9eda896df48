#pragma once

#include "library/subtitles/VXSubtitle.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace helptest {

// A subtitle as a test expects it: its times in seconds, its text, whether it is forced.
struct ExpectedCue {
    double start;
    double end;
    const char *text;
    bool forced = false;
};

// The list holds exactly the expected subtitles, in order.
inline void expectSubtitles(const VXSubtitleList &subtitles, std::initializer_list<ExpectedCue> expected)
{
    ASSERT_EQ(subtitles.size(), qsizetype(expected.size()));
    qsizetype index = 0;
    for (const ExpectedCue &cue : expected) {
        const VXSubtitle &subtitle = *subtitles[index++];
        EXPECT_NEAR(subtitle.start(), cue.start, 1e-9) << index;
        EXPECT_NEAR(subtitle.end(), cue.end, 1e-9) << index;
        EXPECT_EQ(subtitle.string(), QString::fromUtf8(cue.text)) << index;
        EXPECT_EQ(subtitle.forced(), cue.forced) << index;
    }
}

}  // namespace helptest
