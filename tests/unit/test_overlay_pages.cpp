// The overlay pages' pure parts: the fortune typewriter and the thanks lists.
#include "game_state.h"
#include "overlay_pages.h"

#include <gtest/gtest.h>
#include <string>

// Each test starts from the game's state at load.
using ThanksLists = GameStateTest;
using Typewriter = GameStateTest;

namespace {

std::string Typed(const char* fortune, int count)
{
    char out[kFortuneTextSize + 2];
    TypewriterText(fortune, count, out, sizeof out);
    return out;
}

TEST_F(Typewriter, ShowsLettersAndEscapesThenTheWholeTextWithoutCursor)
{
    // A letter, a four-character glyph escape and a second letter: six characters.
    const char* fortune = "a^123b";
    struct Case {
        int count;
        const char* shown;
    } cases[] = {
        {-3, ""}, {-1, ""}, {0, "_"}, {1, "a_"}, {2, "a^123_"}, {3, "a^123b"},
        {4, "a^123b"}, {100, "a^123b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typed(fortune, c.count), c.shown) << "count " << c.count;
}

// A Russian text line holds each Cyrillic letter as a glyph escape: "Ты
// звезда." is 10 letters in 34 characters. The cursor goes with the last
// letter.
TEST_F(Typewriter, TheCursorGoesWithTheLastLetterOfARussianText)
{
    const char* fortune = "^210^251 ^231^226^229^231^228^224.";
    EXPECT_EQ(Typed(fortune, 9), "^210^251 ^231^226^229^231^228^224_");
    EXPECT_EQ(Typed(fortune, 10), fortune);
    EXPECT_EQ(Typed(fortune, 20), fortune);
}

TEST_F(Typewriter, ACaretNearTheEndStopsAtTheEnd)
{
    // "^1" is no escape: the renderer draws its two characters as two letters.
    EXPECT_EQ(Typed("ab^1", 3), "ab^_");
    EXPECT_EQ(Typed("ab^1", 4), "ab^1");
    EXPECT_EQ(Typed("^", 0), "_");
    EXPECT_EQ(Typed("^", 1), "^");
    EXPECT_EQ(Typed("", 0), "");
    EXPECT_EQ(Typed(nullptr, 5), "");
}

TEST_F(Typewriter, KeepsLineFeedsAndCutsLongFortunes)
{
    EXPECT_EQ(Typed("one\ntwo", 5), "one\nt_");
    std::string longText(5000, 'x');
    std::string whole = Typed(longText.c_str(), 99999);
    EXPECT_EQ(whole.size(), (size_t)(kFortuneTextSize - 1));
    std::string typing = Typed(longText.c_str(), 3000);
    EXPECT_EQ(typing.size(), (size_t)(kFortuneTextSize - 1)); // count above the cut length
    std::string part = Typed(longText.c_str(), 2046);
    EXPECT_EQ(part, std::string(2046, 'x') + "_");
    // A small output buffer is never overrun.
    char small[4];
    TypewriterText("abcdef", 5, small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST_F(ThanksLists, CountsAndPlacesOfTheBetaTestPages)
{
    int first, last;
    BetaTesterRange(2, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 135);
    BetaTesterRange(3, &first, &last);
    EXPECT_EQ(first, 135);
    EXPECT_EQ(last, 268); // 133 names, the last column holding 25
    EXPECT_EQ((last - 1 - first) / 27, 4);
    EXPECT_EQ((last - 1 - first) % 27, 24);
    BetaTesterRange(9, &first, &last); // never past the list
    EXPECT_EQ(first, 268);
    EXPECT_EQ(last, 268);
    for (int i = 0; i < kBetaTesterCount; i++)
        ASSERT_NE(gBetaTesters[i], nullptr) << i;
}

TEST_F(ThanksLists, BlocksRolesAndNamesHaveTheirShapes)
{
    auto lines = [](const char* t) {
        int n = 1;
        for (; *t; t++)
            n += *t == '\n';
        return n;
    };
    EXPECT_EQ(lines(gThanksBlocks[0]), 25);
    EXPECT_EQ(lines(gThanksBlocks[1]), 24);
    const char* roles[] = {"Character Art", "", "Sound Effects", "", "Macintosh Programming", "",
                           "Voice", "", "Translations"};
    for (int i = 0; i < kThanksRoleCount; i++)
        EXPECT_STREQ(gThanksRoles[i], roles[i]);
    EXPECT_EQ(gThanksRoles[kThanksRoleCount], nullptr);
    for (int i = 0; i < kThanksNameCount; i++) {
        ASSERT_NE(gThanksNames[i], nullptr);
        bool empty = gThanksNames[i][0] == '\0';
        EXPECT_EQ(empty, i == 1 || i == 3 || i == 5 || i == 7) << i;
    }
    EXPECT_EQ(gThanksNames[kThanksNameCount], nullptr);
}

} // namespace
