// Which answers carry the command's code, so that another code makes them wrong answers.
#include "link/AnswerEcho.h"
#include "link/CommandLayer.h"

#include <gtest/gtest.h>

using modRozkazy::AnswerCarriesEcho;

// Runs AnswerCarriesEcho over a table of frame kinds and compares its verdict with the expected
// one. In these rows an echo is expected only for 8-byte frames sent neither raw nor through the
// tunnel, and not for commands 12, 13 and 14.
TEST(AnswerEcho, OneRuleForEveryKindOfFrame) {
    // Related rows show what decides. Command 17 with the same lengths carries an echo normally
    // but not as a raw frame, and command 0 carries one in an 8-byte frame but not in a 5-byte
    // one. A memory page of length 8 still has none, so the answer's length alone is not enough.
    struct Case {
        const char* name;
        std::uint8_t command;
        int expected;
        int frameLength;
        bool tunnel;
        bool rawFrame;
        bool echo;
    } cases[] = {
        {"cell read", 17, 8, 8, false, false, true},
        {"identify", 9, 8, 8, false, false, true},
        {"control", 0, 8, 8, false, false, true},
        {"whole-cell write", 19, 8, 8, false, false, true},
        {"memory page", 12, 256, 8, false, false, false},
        {"memory page of length 8", 12, 8, 8, false, false, false},
        {"display/recorder identify", 13, 8, 8, false, false, false},
        {"display/recorder clock, 16 bytes", 13, 16, 8, false, false, false},
        {"display/recorder screen", 13, 2048, 8, false, false, false},
        {"plain command-14 probe", 14, 8, 8, false, false, false},
        {"analogue-output probe, direct", 0, 5, 5, false, false, false},
        {"analogue-output read, direct", 5, 5, 5, false, false, false},
        {"analogue-output lock, tunnelled", 1, 5, 5, true, false, false},
        {"analogue-output read, tunnelled", 5, 5, 5, true, false, false},
        {"raw frame", 17, 8, 8, false, true, false},
        {"raw frame, unknown code", 3, 8, 8, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswerCarriesEcho(c.command, c.expected, c.frameLength, c.tunnel, c.rawFrame), c.echo)
            << c.name;
}
