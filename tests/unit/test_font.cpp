// Bitmap fonts: the FONTRAST reader, slot placement, loading from the working
// folder, and the generated default font of the data set.
#include "../fixtures/filled_fifo.h"
#include "file_bytes.h"
#include "font.h"
#include "game_state.h"
#include "language.h"
#include "test_support.h"
#include "text_lines.h"
#include "text_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static const std::string kFixtureDir = std::string(KIPS_SOURCE_DIR) + "/tests/fixtures/text/";

static std::unique_ptr<Font> NewFont()
{
    return std::unique_ptr<Font>(new Font);
}

// Parses from a heap copy without a terminating zero, so that any read past
// the end shows under AddressSanitizer.
static bool ParseExact(Font* font, const std::string& text)
{
    std::vector<char> bytes(text.begin(), text.end());
    return ParseFontDescription(font, bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

// Each test starts from the game's state at load.
using Fonts = GameStateTest;

TEST_F(Fonts, NewSlotHasEmptyNameAndDefaultPictureSize)
{
    auto font = NewFont();
    EXPECT_STREQ(font->name, "");
    EXPECT_EQ(font->texW, 128);
    EXPECT_EQ(font->texH, 128);
}

TEST_F(Fonts, FixtureFillsSlotsInFileOrder)
{
    auto font = NewFont();
    ASSERT_TRUE(ParseExact(font.get(), ReadWholeFile(kFixtureDir + "font_fixture.txt")));
    EXPECT_EQ(font->glyphCount, 6);
    EXPECT_EQ(font->lineHeight, 24);

    const Glyph& a = font->glyphs[65];
    EXPECT_EQ(a.code, 65);
    EXPECT_EQ(a.unused, 7);
    EXPECT_FLOAT_EQ(a.x, 10);
    EXPECT_FLOAT_EQ(a.y, 20);
    EXPECT_FLOAT_EQ(a.w, 12);
    EXPECT_FLOAT_EQ(a.h, 24);
    EXPECT_FLOAT_EQ(a.xOffset, 1);
    EXPECT_FLOAT_EQ(a.advance, 14);

    EXPECT_EQ(font->glyphs[256].code, 1040);
    EXPECT_EQ(font->glyphs[257].code, 1041);
    EXPECT_EQ(font->glyphs[258].code, 8364);
    EXPECT_FLOAT_EQ(font->glyphs[258].x, 70);
    EXPECT_EQ(FindGlyphSlotInFont(font.get(), 1041), 257);
    EXPECT_EQ(FindGlyphSlotInFont(font.get(), 8364), 258);
    EXPECT_EQ(FindGlyphSlotInFont(font.get(), 9999), 0);

    // An advance below the width is raised to the width.
    EXPECT_FLOAT_EQ(font->glyphs[66].advance, 15);
    EXPECT_FLOAT_EQ(font->glyphs[66].xOffset, -2);
    // The negative code has no slot and wrote nothing.
    EXPECT_EQ(font->glyphs[259].code, 0);
    for (const Glyph& g : font->glyphs)
        EXPECT_NE(g.w, 99);
}

TEST_F(Fonts, BadHeadersAreRefusedAndLeaveTheGlyphs)
{
    const char* const cases[] = {
        "FONTRASTX 1 1 0 0 0 24\n\n\n65 0 1 1 1 1 0 1\n",  // magic word not exact
        "fontrast 1 1 0 0 0 24\n\n\n65 0 1 1 1 1 0 1\n",   // case matters
        "FONTRAST 2 1 0 0 0 24\n\n\n65 0 1 1 1 1 0 1\n",   // version 2
        "FONTRAST 1 1 0 0\n",                              // header cut short
        "FONTRAST",                                        // magic word only
        "",                                                // empty
    };
    for (const char* text : cases) {
        auto font = NewFont();
        ASSERT_TRUE(ParseExact(font.get(), "FONTRAST 1 1\n0 0 0\n30\n70 0 5 6 7 8 0 9\n"));
        EXPECT_FALSE(ParseExact(font.get(), text)) << text;
        EXPECT_EQ(font->glyphs[70].code, 70) << text;
        EXPECT_EQ(font->lineHeight, 30) << text;
        EXPECT_EQ(font->glyphs[65].code, 0) << text;
    }
}

TEST_F(Fonts, ReloadClearsEverySlotFirst)
{
    auto font = NewFont();
    ASSERT_TRUE(ParseExact(font.get(), ReadWholeFile(kFixtureDir + "font_fixture.txt")));
    ASSERT_TRUE(ParseExact(font.get(), "FONTRAST 1 1\n0 0 0\n20\n67 0 1 2 3 4 0 5\n"));
    EXPECT_EQ(font->glyphs[65].code, 0);
    EXPECT_EQ(font->glyphs[256].code, 0);
    EXPECT_EQ(font->glyphs[67].code, 67);
    EXPECT_EQ(font->lineHeight, 20);
}

// Damaged descriptions: each keeps the glyphs read before the damage and
// reads nothing past the end of the text.
TEST_F(Fonts, DamagedDescriptionsStopAtTheEnd)
{
    struct Case {
        const char* text;
        int expectSlot;   // a slot that must hold its code
        int missingSlot;  // a slot that must stay empty (0: none)
    };
    const Case cases[] = {
        {"FONTRAST 1 5\n0 0 0\n20\n65 0 1 2 3 4 0 5\n66 0 1 2 3 4 0 5\n", 66, 67},  // fewer lines than count
        {"FONTRAST 1 2\n0 0 0\n20\n65 0 1 2 3 4 0 5\n66 0 1 2 3 4 0 5", 66, 0},      // no final line feed
        {"FONTRAST 1 2\n0 0 0\n20\n65 0 1 2 3 4 0 5\n66 0 1 2", 66, 0},             // last line cut short
        {"FONTRAST 1 3\n0 0 0\n20\n-1 0 1 2 3 4 0 5\n65 0 1 2 3 4 0 5\n", 65, 0},   // negative code skipped
        {"FONTRAST 1 3\n0 0 0\n20\n\n65 0 1 2 3 4 0 5\n", 65, 0},                   // blank glyph line
        {"FONTRAST 1 2000000000\n0 0 0\n20\n65 0 1 2 3 4 0 5\n", 65, 0},            // huge count
        {"FONTRAST 1 1 0 0 0 20", 0, 65},                                          // no line feeds at all
    };
    for (const Case& c : cases) {
        auto font = NewFont();
        EXPECT_TRUE(ParseExact(font.get(), c.text)) << c.text;
        if (c.expectSlot) {
            EXPECT_EQ(font->glyphs[c.expectSlot].code, c.expectSlot) << c.text;
        }
        if (c.missingSlot) {
            EXPECT_EQ(font->glyphs[c.missingSlot].code, 0) << c.text;
        }
    }
    auto font = NewFont();
    ASSERT_TRUE(ParseExact(font.get(), "FONTRAST 1 2\n0 0 0\n20\n66 0 1 2"));
    EXPECT_FLOAT_EQ(font->glyphs[66].y, 2);
    EXPECT_FLOAT_EQ(font->glyphs[66].w, 0);
}

TEST_F(Fonts, WideCodesBeyondTheTableShareTheLastSlot)
{
    std::string text = "FONTRAST 1 800\n0 0 0\n20\n";
    for (int i = 0; i < 800; i++)
        text += std::to_string(1000 + i) + " 0 " + std::to_string(i) + " 0 1 1 0 1\n";
    auto font = NewFont();
    ASSERT_TRUE(ParseExact(font.get(), text));
    EXPECT_EQ(font->glyphs[256].code, 1000);
    EXPECT_EQ(font->glyphs[998].code, 1000 + 742);
    EXPECT_EQ(font->glyphs[999].code, 1799); // overwritten by every later code
    for (int slot = 0; slot < 256; slot++)
        EXPECT_EQ(font->glyphs[slot].code, 0);
}

TEST_F(Fonts, PathHasTwoSlashesAndLongNamesAreRefused)
{
    char path[300];
    ASSERT_TRUE(BuildFontPath("font2Ar24", path, sizeof path));
    EXPECT_STREQ(path, "textures//font2Ar24.txt");
    std::string longest(255, 'a');
    EXPECT_TRUE(BuildFontPath(longest.c_str(), path, sizeof path));
    std::string tooLong(256, 'a');
    EXPECT_FALSE(BuildFontPath(tooLong.c_str(), path, sizeof path));
    EXPECT_FALSE(BuildFontPath("font2Ar24", path, 10));
}

TEST_F(Fonts, LoadFontReadsTheLooseFileOfTheWorkingFolder)
{
    TempDir dir(true);
    mkdir(dir.file("textures").c_str(), 0755);
    WriteWholeFile(dir.file("textures/fixture.txt"), ReadWholeFile(kFixtureDir + "font_fixture.txt"));
    std::unique_ptr<TextRenderer> renderer(new TextRenderer);
    ASSERT_TRUE(renderer->LoadFont(1, "fixture", 42));
    EXPECT_STREQ(renderer->fonts[1].name, "fixture");
    EXPECT_EQ(renderer->fonts[1].textureId, 42);
    EXPECT_EQ(renderer->fonts[1].glyphs[257].code, 1041);
    EXPECT_EQ(renderer->fonts[0].glyphs[257].code, 0);

    // A missing file: false, the slot takes the new name and id and keeps its glyphs.
    EXPECT_FALSE(renderer->LoadFont(1, "missing", 43));
    EXPECT_STREQ(renderer->fonts[1].name, "missing");
    EXPECT_EQ(renderer->fonts[1].textureId, 43);
    EXPECT_EQ(renderer->fonts[1].glyphs[257].code, 1041);

    // Too long a name is refused before the slot changes; bad slots too.
    std::string tooLong(300, 'x');
    EXPECT_FALSE(renderer->LoadFont(1, tooLong.c_str(), 44));
    EXPECT_EQ(renderer->fonts[1].textureId, 43);
    EXPECT_FALSE(renderer->LoadFont(2, "fixture", 44));
    EXPECT_FALSE(renderer->LoadFont(-1, "fixture", 44));
}

TEST_F(Fonts, SpecialFilesNamedLikeDescriptionsAreMissing)
{
    TempDir dir(true);
    mkdir(dir.file("textures").c_str(), 0755);
    ASSERT_EQ(symlink("/dev/zero", dir.file("textures/zero.txt").c_str()), 0);
    // Holds a description that parses: only the refusal of special files keeps it out.
    FilledFifo fifo(dir.file("textures/fifo.txt"), ReadWholeFile(kFixtureDir + "font_fixture.txt"));
    ASSERT_TRUE(fifo.ok());
    ASSERT_EQ(mkdir(dir.file("textures/folder.txt").c_str(), 0755), 0);
    std::unique_ptr<TextRenderer> renderer(new TextRenderer);
    for (const char* name : {"zero", "fifo", "folder"})
        EXPECT_FALSE(renderer->LoadFont(1, name, 42)) << name;
}

TEST_F(Fonts, DescriptionFarLargerThanAnyFontIsSkippedWithALine)
{
    TempDir dir(true);
    mkdir(dir.file("textures").c_str(), 0755);
    // A description that parses, made sparse far past the cap.
    std::string path = dir.file("textures/huge.txt");
    WriteWholeFile(path, ReadWholeFile(kFixtureDir + "font_fixture.txt"));
    ASSERT_EQ(truncate(path.c_str(), (off_t)kMaxFontFileBytes + 1), 0);
    std::unique_ptr<TextRenderer> renderer(new TextRenderer);
    testing::internal::CaptureStdout();
    bool loaded = renderer->LoadFont(0, "huge", 42);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded);
    EXPECT_NE(console.find("textures//huge.txt is larger than"), std::string::npos) << console;
    // At the cap it still loads.
    ASSERT_EQ(truncate(path.c_str(), (off_t)kMaxFontFileBytes), 0);
    EXPECT_TRUE(renderer->LoadFont(0, "huge", 42));
}

TEST_F(Fonts, DefaultFontIsNamedByTextLine73)
{
    TempDir dir(true);
    mkdir(dir.file("textures").c_str(), 0755);
    WriteWholeFile(dir.file("textures/font2Ar24.txt"), ReadWholeFile(kFixtureDir + "font_fixture.txt"));
    std::unique_ptr<TextRenderer> renderer(new TextRenderer);
    EXPECT_STREQ(gTextLines[73], "font2Ar24");
    ASSERT_TRUE(renderer->LoadDefaultFont());
    EXPECT_EQ(renderer->fonts[0].textureId, 88);
    EXPECT_EQ(renderer->FindGlyphSlot(1041), 257);
}

// The generated font of the data set: whole-line boxes inside the sheet that
// do not overlap, and a glyph for every character the shipped languages use.
TEST_F(Fonts, GeneratedFontCoversTheShippedLanguages)
{
    std::string text = ReadWholeFile(std::string(KIPS_DATA_DIR) + "/textures/font2Ar24.txt");
    ASSERT_FALSE(text.empty()) << "the data set has no font description";
    auto font = NewFont();
    ASSERT_TRUE(ParseExact(font.get(), text));
    ASSERT_GT(font->lineHeight, 20);
    int sheetW = font->unused[0], sheetH = font->unused[1];
    ASSERT_GE(sheetW, 512);
    ASSERT_GE(sheetH, 512);

    int used = 0;
    for (int slot = 0; slot < kFontSlotCount; slot++) {
        const Glyph& g = font->glyphs[slot];
        if (g.code == 0)
            continue;
        used++;
        EXPECT_FLOAT_EQ(g.h, (float)font->lineHeight) << "code " << g.code;
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.w, sheetW);
        EXPECT_LE(g.y + g.h, sheetH);
        for (int other = slot + 1; other < kFontSlotCount; other++) {
            const Glyph& o = font->glyphs[other];
            if (o.code == 0 || g.w == 0 || o.w == 0)
                continue;
            bool apart = g.x + g.w <= o.x || o.x + o.w <= g.x || g.y + g.h <= o.y || o.y + o.h <= g.y;
            EXPECT_TRUE(apart) << "codes " << g.code << " and " << o.code << " overlap";
        }
    }
    EXPECT_EQ(used, font->glyphCount);
    for (int code = 32; code <= 126; code++)
        EXPECT_EQ(font->glyphs[code].code, code);
    EXPECT_GT(font->glyphs[32].advance, 0);
    EXPECT_GT(font->glyphs[233].w, 0); // e acute

    std::string russian = ReadWholeFile(std::string(KIPS_SOURCE_DIR) + "/tools/languages/language_Russian.txt");
    ASSERT_GT(russian.size(), 2u);
    std::set<int> wide;
    for (size_t i = 2; i + 1 < russian.size(); i += 2) {
        int unit = (unsigned char)russian[i] | ((unsigned char)russian[i + 1] << 8);
        if (unit > 255)
            wide.insert(unit);
    }
    EXPECT_GT(wide.size(), 30u);
    for (int unit : wide) {
        int slot = FindGlyphSlotInFont(font.get(), unit);
        EXPECT_GE(slot, 256) << "no glyph for U+" << std::hex << unit;
        EXPECT_GT(font->glyphs[slot].w, 0);
    }
}
