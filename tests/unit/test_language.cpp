// Language files: parsing into the text table, name extraction, listing of
// loose and archive files, selection, and the shipped files themselves; and
// the file-search stand-ins the Windows side lists them with.
#include "../fixtures/filled_fifo.h"
#include "file_bytes.h"
#include "font.h"
#include "game_state.h"
#include "language.h"
#include "test_support.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "win32_find.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Stands in for the game's text array, so the parser can write into a scratch table instead of
// gTextLines. Tests create it with new, and the shipped-file test fills it by copying gTextLines
// whole.
struct TextTable {
    char lines[kTextLineCount][kTextLineSize];
};

// Entries from..to-1 of an 8-bit file: "<prefix><slot>", the checkpoint at 75.
static std::string EntriesRange(int from, int to, const std::string& prefix = "new ")
{
    // Example: EntriesRange(74, 76) gives "74 [new 74]\n75 [----Checkpoint1----]\n". Slot 75
    // always gets the checkpoint text because the 8-bit parser refuses a file whose entry 75 is
    // not a checkpoint.
    std::string text;
    for (int i = from; i < to; i++)
        text += std::to_string(i) + " [" + (i == 75 ? "----Checkpoint1----" : prefix + std::to_string(i)) + "]\n";
    return text;
}

// The leading sentence has no brackets, so it exercises the parser's skipping of text before the
// first '['. Entries8(90) is the complete ninety-entry file most tests need.
static std::string Entries8(int count, const std::string& prefix = "new ")
{
    return "A comment before the entries.\n" + EntriesRange(0, count, prefix);
}

// UTF-16 little-endian with the byte-order mark, from 16-bit units.
static std::string Utf16(const std::u16string& units)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) {
        bytes += (char)(u & 0xFF);
        bytes += (char)(u >> 8);
    }
    return bytes;
}

static std::u16string Wide(const std::string& ascii)
{
    // Each char becomes one unit of the same value, so plain ASCII keeps its code points.
    return std::u16string(ascii.begin(), ascii.end());
}

// special is taken by value so operator[] can be used on it. The count() test comes first so that
// a missing index is not inserted and falls back to "wide N".
static std::u16string WideEntries(int count, std::map<int, std::u16string> special = {})
{
    std::u16string text;
    for (int i = 0; i < count; i++) {
        text += Wide(std::to_string(i) + " [");
        text += special.count(i) ? special[i] : Wide("wide " + std::to_string(i));
        text += Wide("]\n");
    }
    return text;
}

static int FakeGlyphSlot(int code)
{
    // Stands in for a font lookup: two code points get slots 256 and 257, and every other code
    // returns 0, which the parser writes as the missing-glyph escape ^000.
    return code == 0x416 ? 257 : code == 0x410 ? 256 : 0;
}

// A table holding "old N" in every slot and the checkpoint at 75.
static std::unique_ptr<TextTable> OldTable()
{
    // Every slot is filled first so a test can tell which slots a parse rewrote. Slot 75 keeps the
    // checkpoint text the 8-bit parser expects there.
    std::unique_ptr<TextTable> table(new TextTable);
    for (int i = 0; i < kTextLineCount; i++)
        snprintf(table->lines[i], kTextLineSize, "old %d", i);
    snprintf(table->lines[75], kTextLineSize, "----Checkpoint1----");
    return table;
}

// Parses from an exact-size heap copy, so reads past the end show under ASan.
static bool Parse(TextTable* table, const std::string& text, std::string* console = nullptr)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    // Stdout is captured around the call because the parser reports problems by printing. Tests
    // compare the exact text, including an empty string for a clean parse.
    CaptureStdout();
    // Only the byte count bounds the input and no terminator is added, so the parser has to stop
    // on its own at the end of the buffer.
    bool ok = ParseLanguageBytes(table->lines, bytes.data(), bytes.size(), FakeGlyphSlot);
    std::string out = GetCapturedStdout();
    if (console)
        *console = out;
    return ok;
}

// Each test starts from the game's state at load.
using FileSearch = GameStateTest;
using LanguageNames = GameStateTest;
using LanguageParse = GameStateTest;
using ShippedLanguages = GameStateTest;

TEST_F(LanguageParse, WholeEightBitFileReplacesEveryLine)
{
    auto table = OldTable();
    std::string console;
    // Ninety entries fill slots 0 to 89. Whatever follows the last ']' is not read as an entry and
    // prints nothing.
    ASSERT_TRUE(Parse(table.get(), Entries8(90) + "trailing text is ignored\n", &console));
    EXPECT_EQ(console, "");
    EXPECT_STREQ(table->lines[0], "new 0");
    EXPECT_STREQ(table->lines[89], "new 89");
    EXPECT_STREQ(table->lines[75], "----Checkpoint1----");
    // Multi-line entries and bytes above 127 are copied as they stand.
    ASSERT_TRUE(Parse(table.get(), "0 [line one\nline two] 1 [\xE9t\xE9]\n" + EntriesRange(2, 90)));
    EXPECT_STREQ(table->lines[0], "line one\nline two");
    EXPECT_STREQ(table->lines[1], "\xE9t\xE9");
    EXPECT_STREQ(table->lines[2], "new 2");
}

TEST_F(LanguageParse, FailuresLeaveLaterSlotsAsTheyWere)
{
    // Each case gives the console line the failure prints and how far the parse got before
    // stopping.
    struct Case {
        std::string text;
        std::string message;
        int lastNew; // slots 0 to lastNew hold new texts, the rest old ones
    };
    // Entries 0 to 74 are valid, then entry 75 holds plain text where the checkpoint belongs.
    std::string badCheckpoint = Entries8(75) + "75 [Checkpoint gone]\n76 [x]\n";
    // A bad checkpoint stops after slot 74. Eighty-nine entries run out one short of the ninety
    // needed. An empty text writes nothing. An entry with no closing bracket is still copied into
    // slot 10 before the failure.
    const Case cases[] = {
        {badCheckpoint, " language checkpoint line 75 failed.\n", 74},
        {Entries8(89), "Language error: early null\n", 88},
        {"", "Language error: early null\n", -1},
        {Entries8(10) + "10 [cut off", "Language error: early null\n", 10},
    };
    for (const Case& c : cases) {
        auto table = OldTable();
        std::string console;
        EXPECT_FALSE(Parse(table.get(), c.text, &console)) << c.message;
        EXPECT_EQ(console, c.message);
        for (int i = 0; i < kTextLineCount; i++) {
            // Slot 75 keeps the old checkpoint text in every case, so a failed checkpoint entry is
            // not left in it.
            std::string want = i == 75 ? "----Checkpoint1----"
                               : i <= c.lastNew ? "new " + std::to_string(i) : "old " + std::to_string(i);
            // The unclosed entry is the one slot whose text is neither "new N" nor "old N".
            if (i == 10 && c.lastNew == 10)
                want = "cut off";
            EXPECT_EQ(table->lines[i], want) << c.message << " slot " << i;
        }
    }
}

TEST_F(LanguageParse, WideTextBecomesBytesAndGlyphEscapes)
{
    auto table = OldTable();
    // Units above 255 become '^' plus a three-digit slot from the lookup, and units up to 255
    // become one byte. Here that gives A, slot 257, b, slot 256, the euro sign's 0, and 0xE9.
    std::u16string special = u"A\u0416b\u0410\u20AC\u00E9";
    std::string console;
    // Entry 75 is not a checkpoint: UTF-16 files are not checked that way.
    ASSERT_TRUE(Parse(table.get(), Utf16(WideEntries(90, {{5, special}, {75, u"no checkpoint"}})), &console));
    EXPECT_EQ(console, "");
    EXPECT_STREQ(table->lines[0], "wide 0");
    EXPECT_STREQ(table->lines[5], "A^257b^256^000\xE9"); // the euro sign is missing from the font
    EXPECT_STREQ(table->lines[75], "no checkpoint");
    EXPECT_STREQ(table->lines[89], "wide 89");
}

TEST_F(LanguageParse, LongEntriesAreCutAndEscapesFitWholeOrNotAtAll)
{
    struct Case {
        std::u16string entry;
        std::string want;
    };
    // Texts are cut to 4095 bytes, and an escape takes four bytes and is written only whole. After
    // 4091 bytes it fits (4095). After 4092 it would need 4096 and is dropped, yet later one-byte
    // units still fill the room left: 4092 + "yz" = 4094.
    const Case cases[] = {
        {std::u16string(5000, u'x'), std::string(4095, 'x')},
        {std::u16string(4091, u'x') + u"\u0416", std::string(4091, 'x') + "^257"},
        {std::u16string(4092, u'x') + u"\u0416", std::string(4092, 'x')},
        {std::u16string(4092, u'x') + u"\u0416yz", std::string(4092, 'x') + "yz"},
    };
    for (const Case& c : cases) {
        auto table = OldTable();
        ASSERT_TRUE(Parse(table.get(), Utf16(WideEntries(90, {{3, c.entry}}))));
        EXPECT_EQ(std::string(table->lines[3]), c.want);
        // Slot 4 still parses from its own '[', so the cut remainder of slot 3 was skipped up to
        // its ']'.
        EXPECT_STREQ(table->lines[4], "wide 4");
    }
    auto table = OldTable();
    // The same 4095-byte cut holds for 8-bit files.
    std::string longEntry = "0 [" + std::string(5000, 'y') + "]\n" + EntriesRange(1, 90);
    ASSERT_TRUE(Parse(table.get(), longEntry));
    EXPECT_EQ(std::string(table->lines[0]), std::string(4095, 'y'));
    EXPECT_STREQ(table->lines[1], "new 1");
}

TEST_F(LanguageParse, OpeningBracketInsideAnEntryIsKeptWithAMessage)
{
    auto table = OldTable();
    // Entry 3 holds a second '[' before its ']'.
    std::string text = Entries8(3) + "3 [a[b]\n" + EntriesRange(4, 90);
    std::string console;
    ASSERT_TRUE(Parse(table.get(), text, &console));
    // The parse still succeeds and the inner '[' stays in the text; only a console line reports
    // it.
    EXPECT_EQ(console, " language error: missing ']' near line 3\n");
    EXPECT_STREQ(table->lines[3], "a[b");
    EXPECT_STREQ(table->lines[4], "new 4");
}

TEST_F(LanguageParse, TextsWithoutTerminatorOrWithAnOddByteStayInBounds)
{
    auto table = OldTable();
    std::string odd = Utf16(WideEntries(90)) + "\x5B"; // a stray '[' byte at the end
    // The ninety wide entries end before the stray byte, so the half unit at the end is never
    // read.
    EXPECT_TRUE(Parse(table.get(), odd));
    EXPECT_STREQ(table->lines[89], "wide 89");
    std::string cut = Utf16(WideEntries(3)) + "\x5B";
    std::string console;
    // With only three entries the parse does reach the odd byte, which is not taken as a '[', and
    // the text runs out with the usual message.
    EXPECT_FALSE(Parse(table.get(), cut, &console));
    EXPECT_EQ(console, "Language error: early null\n");
    // An 8-bit entry that runs to the very last byte.
    EXPECT_FALSE(Parse(table.get(), "[abc", &console));
    EXPECT_STREQ(table->lines[0], "abc");
    // A zero byte ends the text like its end.
    EXPECT_FALSE(Parse(table.get(), std::string("[a]\0[b]", 7), &console));
    EXPECT_STREQ(table->lines[0], "a");
    // The table is reused across these parses. Slot 1 still holds "wide 1" from the first one,
    // which shows "[b]" after the zero byte was never read.
    EXPECT_STREQ(table->lines[1], "wide 1");
}

TEST_F(LanguageNames, NameIsBetweenTheLastUnderscoreAndTheLastDot)
{
    struct Case {
        const char* file;
        const char* name; // null: no name
    };
    // The name runs from just after the last '_' to just before the last '.'. Brazilian_Portuguese
    // keeps only Portuguese, A.b.txt keeps A.b, and an empty name is accepted. A missing '_' or
    // '.', or a '.' that comes before the last '_', gives no name.
    const Case cases[] = {
        {"language_English.txt", "English"},
        {"language_Brazilian_Portuguese.txt", "Portuguese"},
        {"language_A.b.txt", "A.b"},
        {"language_.txt", ""},
        {"languageEnglish.txt", nullptr},
        {"language_English", nullptr},
        {"my.language_X", nullptr},
    };
    for (const Case& c : cases) {
        char name[kLanguageNameSize];
        bool ok = LanguageNameFromFile(c.file, name, sizeof name);
        EXPECT_EQ(ok, c.name != nullptr) << c.file;
        // name is read only when the call succeeded; the rows with no name expect failure instead.
        if (ok && c.name) {
            EXPECT_STREQ(name, c.name) << c.file;
        }
    }
    // "English" needs eight bytes with its terminator, so a four-byte buffer makes the call fail.
    char small[4];
    EXPECT_FALSE(LanguageNameFromFile("language_English.txt", small, sizeof small));
}

// A fake archive for the listing tests.
static std::map<std::string, std::string>* sArchive = nullptr;

// Answers the language code's archive lookups from sArchive by exact name. A miss returns null
// with size 0. A hit returns the map string's bytes, which stay valid while that map entry lives.
static const unsigned char* FakeArchive(const char* name, int* size)
{
    auto it = sArchive->find(name);
    if (it == sArchive->end()) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = (int)it->second.size();
    return (const unsigned char*)it->second.data();
}

// Points at the fixture's list while a Languages test runs. RecordTexture appends every texture id
// and name the language code sets, in call order.
static std::vector<std::pair<int, std::string>>* sTextureCalls = nullptr;

static void RecordTexture(int id, const char* name)
{
    sTextureCalls->push_back({id, name});
}

// Each test gets an empty textures folder in a temporary directory, plus hooks into the fake
// archive and the texture recorder. The constructor installs the hooks before any scan runs, and
// the destructor removes them so the language code stops calling into this test's members.
class Languages : public GameStateTest {
protected:
    Languages() : dir(true)
    {
        mkdir(dir.file("textures").c_str(), 0755);
        sArchive = &archive;
        sTextureCalls = &textures;
        SetLanguageArchiveLookup(FakeArchive);
        SetLanguageTextureSetter(RecordTexture);
    }
    ~Languages() override
    {
        SetLanguageArchiveLookup(nullptr);
        SetLanguageTextureSetter(nullptr);
    }
    // Loose files go under textures/, the folder the listing searches.
    void Loose(const std::string& name, const std::string& text) { WriteWholeFile(dir.file("textures/" + name), text); }
    std::vector<std::string> Names() const
    {
        // Only the first gNumLanguages entries of gLanguageNames are live.
        return std::vector<std::string>(gLanguageNames, gLanguageNames + gNumLanguages);
    }
    // A loaded text carries its own length and need not end in a zero byte, so it is copied by
    // length.
    std::string Text(int i) const { return std::string((const char*)gLanguageTexts[i], gLanguageTextLengths[i]); }

    TempDir dir;
    std::map<std::string, std::string> archive;
    std::vector<std::pair<int, std::string>> textures;
};

TEST_F(Languages, LooseFilesComeFirstAndWinOverTheArchive)
{
    Loose("language_French.txt", "loose French");
    Loose("LANGUAGE_zulu.TXT", "loose zulu");
    Loose("language_English.txt", "loose English");
    Loose("language_Empty.txt", "");
    Loose("notes.txt", "not a language");
    mkdir(dir.file("textures/language_Folder.txt").c_str(), 0755);
    Loose("English_French_flag.jpg", "a picture");
    archive["textures/language_English.txt"] = "archive English";
    archive["textures/language_French.txt"] = "archive French";
    archive["textures/language_Russian.txt"] = "archive Russian";
    archive["textures/language_Klingon.txt"] = "not searched for";

    // Loose files are listed first, and the archive adds only names not yet listed: Russian is
    // new, while the archive's English and French go unused. Matching ignores case
    // (LANGUAGE_zulu.TXT) and leaves out the empty file, the folder, notes.txt and the picture.
    // Klingon is never listed.
    InitLanguages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "French", "zulu", "Russian"}));
    EXPECT_EQ(Text(0), "loose English");
    EXPECT_EQ(Text(1), "loose French");
    EXPECT_EQ(Text(3), "archive Russian"); // the whole entry, its last byte kept
    // Each listed language sets one flag texture, with ids counting up from 89 in list order.
    // French gets the current language's version, English_French_flag, because that file exists;
    // the others get plain <name>_flag.
    EXPECT_EQ(textures, (std::vector<std::pair<int, std::string>>{
                            {89, "English_flag"}, {90, "English_French_flag"}, {91, "zulu_flag"}, {92, "Russian_flag"}}));
    // With an English file present, English is current after the scan.
    EXPECT_STREQ(CurrentLanguageName(), "English");
}

TEST_F(Languages, SpecialFilesAreNotListed)
{
    Loose("language_English.txt", "loose English");
    // A symlink to a device that reads without end stands for a special file.
    ASSERT_EQ(symlink("/dev/zero", dir.file("textures/language_Zero.txt").c_str()), 0);
    // Holds a text that would be listed: only the refusal of special files keeps it out.
    FilledFifo fifo(dir.file("textures/language_Fifo.txt"), "[a language]");
    ASSERT_TRUE(fifo.ok());
    // A flag picture that is a FIFO is probed as missing too.
    ASSERT_EQ(mkfifo(dir.file("textures/English_English_flag.jpg").c_str(), 0644), 0);
    InitLanguages();
    // Only the plain English file is listed, and its flag falls back to English_flag because the
    // FIFO picture counts as missing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"English"}));
    EXPECT_EQ(textures, (std::vector<std::pair<int, std::string>>{{89, "English_flag"}}));
}

TEST_F(Languages, FileFarLargerThanAnyLanguageIsSkippedWithALine)
{
    Loose("language_Huge.txt", "[a language]");
    Loose("language_Big.txt", "[a language]");
    // truncate extends the files with zero bytes. Huge is one byte over kMaxLanguageFileBytes and
    // is skipped with a console line. Big is exactly at the limit and is listed.
    ASSERT_EQ(truncate(dir.file("textures/language_Huge.txt").c_str(), (off_t)kMaxLanguageFileBytes + 1), 0);
    ASSERT_EQ(truncate(dir.file("textures/language_Big.txt").c_str(), (off_t)kMaxLanguageFileBytes), 0);
    CaptureStdout();
    InitLanguages();
    std::string console = GetCapturedStdout();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Big"}));
    EXPECT_NE(console.find("textures/language_Huge.txt is larger than"), std::string::npos) << console;
}

TEST_F(Languages, ListStopsAtThirtyLanguages)
{
    // Files L100 to L130 are listed in that order, so the thirty-first, L130, is the one left out.
    for (int i = 0; i < 31; i++)
        Loose("language_L" + std::to_string(100 + i) + ".txt", "[x]");
    ScanLanguages();
    EXPECT_EQ(gNumLanguages, 30);
    EXPECT_STREQ(gLanguageNames[29], "L129");
    ASSERT_EQ(textures.size(), 30u);
    // Flag ids run from 89, so the thirtieth is 89 + 29 = 118.
    EXPECT_EQ(textures.back().first, 118);
    // A name longer than the name field is refused.
    std::string longName = "language_" + std::string(300, 'n') + ".txt";
    AddLanguage(longName.c_str(), false);
    EXPECT_EQ(gNumLanguages, 30);
}

TEST_F(Languages, SelectingReplacesTextsPicturesAndFont)
{
    Loose("language_English.txt", Entries8(90, "en "));
    Loose("language_French.txt", Entries8(90, "fr "));
    Loose("French_button_big_play.jpg", "a picture");
    gTextRenderer = new TextRenderer;
    ScanLanguages();
    // The scan's flag textures are cleared so only the selection's texture calls are compared.
    textures.clear();

    // English is first and current: choosing it changes nothing.
    CaptureStdout();
    // Choosing the current language returns true but reloads nothing: there is no console line,
    // and slot 0 keeps the built-in text rather than "en 0".
    EXPECT_TRUE(SelectLanguageByName("English"));
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_STREQ(gTextLines[0], "Kip's Game");
    EXPECT_TRUE(textures.empty());

    CaptureStdout();
    SelectLanguage(1);
    // A real change prints "-> <name>" and replaces the texts from the file.
    EXPECT_EQ(GetCapturedStdout(), "-> French\n");
    EXPECT_STREQ(gTextLines[0], "fr 0");
    EXPECT_STREQ(CurrentLanguageName(), "French");
    // The change flag is read once, because taking it clears it.
    EXPECT_TRUE(TakeLanguageChanged());
    EXPECT_FALSE(TakeLanguageChanged());
    // Texture 65 uses the French picture because French_button_big_play.jpg exists, and 66 and 85
    // keep their plain names. Texture 88 takes its name from text slot 74, which the French file
    // sets to "fr 74".
    EXPECT_EQ(textures, (std::vector<std::pair<int, std::string>>{{65, "French_button_big_play"},
                                                                  {66, "button_you_win"},
                                                                  {85, "button_donation"},
                                                                  {88, "fr 74"}}));
    CaptureStdout();
    // Reselecting the current language and indices outside 0..1 do nothing: no output and no
    // change flag.
    SelectLanguage(1);
    SelectLanguage(2);
    SelectLanguage(-1);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(TakeLanguageChanged());

    CaptureStdout();
    SelectLanguage(0);
    EXPECT_EQ(GetCapturedStdout(), "-> English\n");
    EXPECT_STREQ(gTextLines[0], "en 0");
    // Names are compared with case.
    EXPECT_FALSE(SelectLanguageByName("french"));
    EXPECT_TRUE(SelectLanguageByName("French"));
    EXPECT_FALSE(TakeLanguageChanged());
    EXPECT_STREQ(gTextLines[0], "fr 0");
}

TEST_F(Languages, WithoutAnEnglishFileTheFirstLanguageCanStillBeChosen)
{
    Loose("language_French.txt", Entries8(90, "fr "));
    ScanLanguages();
    ASSERT_EQ(gNumLanguages, 1);
    // French is the only language, yet the current name reads "English" until a selection is made;
    // French, at index 0, can still be chosen.
    EXPECT_STREQ(CurrentLanguageName(), "English");
    CaptureStdout();
    EXPECT_TRUE(SelectLanguageByName("French"));
    EXPECT_EQ(GetCapturedStdout(), "-> French\n");
    EXPECT_STREQ(gTextLines[0], "fr 0");
    EXPECT_STREQ(CurrentLanguageName(), "French");
}

TEST_F(Languages, RescanFindsTheCurrentLanguageByName)
{
    Loose("language_English.txt", Entries8(90, "en "));
    Loose("language_French.txt", Entries8(90, "fr "));
    // The archive's Russian is UTF-16, so a wide archive text is loaded by the selection at the
    // end.
    archive["textures/language_Russian.txt"] = Utf16(WideEntries(90));
    ScanLanguages();
    SelectLanguage(1);
    ASSERT_STREQ(CurrentLanguageName(), "French");
    Loose("language_Dutch.txt", Entries8(90, "nl "));
    Loose("language_French.txt", Entries8(90, "fr2 "));
    textures.clear();
    // Dutch is added and French rewritten before the rescan. English stays first, ahead of the
    // alphabetically earlier Dutch, then come the other loose names, then the archive.
    ScanLanguages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "Dutch", "French", "Russian"}));
    // The current index follows French by name from 1 to 2, and its text is reread from the
    // rewritten file.
    EXPECT_EQ(gCurrentLanguage, 2);
    EXPECT_STREQ(CurrentLanguageName(), "French");
    EXPECT_EQ(Text(2).substr(0, 40), Entries8(90, "fr2 ").substr(0, 40));
    // The flag probes used the language chosen before the scan.
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[0], std::make_pair(89, std::string("English_flag")));
    SelectLanguage(3);
    EXPECT_STREQ(gTextLines[0], "wide 0");
}

TEST_F(Languages, EastAsianLanguagesRaiseTheScaleFloor)
{
    Loose("language_Japanese.txt", Utf16(WideEntries(90)));
    Loose("language_French.txt", Entries8(90, "fr "));
    gTextRenderer = new TextRenderer;
    ScanLanguages();
    // Selecting Japanese sets a 0.75 scale floor and locks the aspect, so SetScale(0.5, 0.6) comes
    // out 0.75 on both axes. Selecting French puts the floor and the lock back.
    ASSERT_TRUE(SelectLanguageByName("Japanese"));
    EXPECT_FLOAT_EQ(gTextRenderer->minScale, 0.75f);
    EXPECT_TRUE(gTextRenderer->lockAspect);
    gTextRenderer->SetScale(0.5f, 0.6f, false);
    EXPECT_FLOAT_EQ(gTextRenderer->scale.x, 0.75f);
    EXPECT_FLOAT_EQ(gTextRenderer->scale.y, 0.75f);
    ASSERT_TRUE(SelectLanguageByName("French"));
    EXPECT_FLOAT_EQ(gTextRenderer->minScale, 0);
    EXPECT_FALSE(gTextRenderer->lockAspect);
}

// The shipped language files, read with the generated font: every entry
// parses, every character has a glyph, and English equals the built-in table.
TEST_F(ShippedLanguages, ParseCompletelyWithTheGeneratedFont)
{
    // The font is a function-level static so the local structs' static functions, which cannot
    // capture locals, can reach it.
    static std::unique_ptr<Font> font(new Font);
    std::string description = ReadWholeFile(std::string(KIPS_DATA_DIR) + "/textures/font2Ar24.txt");
    ASSERT_TRUE(ParseFontDescription(font.get(), description.data(), description.size()));
    // ParseLanguageBytes takes a plain function, so the lookup is a static member of a local
    // struct rather than a capturing lambda.
    struct Lookup {
        static int Slot(int code) { return FindGlyphSlotInFont(font.get(), code); }
    };
    // The text a UTF-16 word becomes with this font.
    struct Escape {
        // Mirrors the wide parser's rule: a unit up to 255 is one byte, and a larger one is '^'
        // plus the font's slot in three digits.
        static std::string Of(const std::u16string& word)
        {
            std::string out;
            for (char16_t c : word) {
                if (c <= 255) {
                    out += (char)c;
                } else {
                    char digits[8];
                    snprintf(digits, sizeof digits, "^%03d", FindGlyphSlotInFont(font.get(), c));
                    out += digits;
                }
            }
            return out;
        }
    };
    struct Shipped {
        const char* name;
        std::string play, win, thanks;
    };
    // Russian's expected words go through Escape because they depend on this font's slot numbers.
    // English and French are plain single-byte texts.
    const Shipped shipped[] = {
        {"English", "Play!", "You Win!", "Thank you!"},
        {"French", "Jouer !", "Gagn\xE9 !", "Merci !"},
        {"Russian", Escape::Of(u"Играть!"), Escape::Of(u"Победа!"), Escape::Of(u"Спасибо!")},
    };
    for (const Shipped& s : shipped) {
        std::string file = std::string(KIPS_SOURCE_DIR) + "/tools/languages/language_" + s.name + ".txt";
        std::string text = ReadWholeFile(file);
        ASSERT_FALSE(text.empty()) << file;
        std::unique_ptr<TextTable> table(new TextTable);
        // The table starts as a copy of the built-in texts, and a complete parse then writes every
        // slot.
        memcpy(table->lines, gTextLines, sizeof gTextLines);
        CaptureStdout();
        bool ok = ParseLanguageBytes(table->lines, (const unsigned char*)text.data(), text.size(), Lookup::Slot);
        EXPECT_EQ(GetCapturedStdout(), "") << s.name;
        ASSERT_TRUE(ok) << s.name;
        for (int i = 0; i < kTextLineCount; i++) {
            // ^000 in a text means a character the font lacks. Every slot must be non-empty, and
            // for English every slot must equal the built-in text.
            EXPECT_EQ(strstr(table->lines[i], "^000"), nullptr) << s.name << " slot " << i << " has a missing glyph";
            EXPECT_GT(strlen(table->lines[i]), 0u) << s.name << " slot " << i;
            if (strcmp(s.name, "English") == 0) {
                EXPECT_STREQ(table->lines[i], gTextLines[i]) << "slot " << i;
            }
        }
        // The barriers take ATTITUDE: the setbacks text names the third meter
        // of the meters text, as the language writes it, and not the first.
        std::string meters = table->lines[30];
        std::vector<std::string> names;
        for (size_t at = 0; names.size() < 3 && at < meters.size();) {
            size_t end = meters.find('\n', at);
            std::string line = meters.substr(at, end == std::string::npos ? std::string::npos : end - at);
            size_t colon = line.find(':');
            names.push_back(line.substr(0, line.find_last_not_of(' ', colon - 1) + 1));
            at = end == std::string::npos ? meters.size() : end + 1;
        }
        ASSERT_EQ(names.size(), 3u) << s.name;
        // The setbacks text in slot 32 must name the third meter and must not contain the first.
        EXPECT_NE(strstr(table->lines[32], names[2].c_str()), nullptr) << s.name << ": " << table->lines[32];
        EXPECT_EQ(strstr(table->lines[32], names[0].c_str()), nullptr) << s.name << ": " << table->lines[32];
        // Slots 73 and 74 must hold the same font names in every language, and slot 75 must still
        // start with the checkpoint text.
        EXPECT_STREQ(table->lines[73], "font2Ar24") << s.name;
        EXPECT_STREQ(table->lines[74], "font2Ar24000") << s.name;
        EXPECT_EQ(strncmp(table->lines[75], "----Checkpoint", 14), 0) << s.name;
        EXPECT_EQ(table->lines[76], s.thanks) << s.name;
        EXPECT_EQ(table->lines[78], s.play) << s.name;
        EXPECT_EQ(table->lines[82], s.win) << s.name;
        // The text in slot 79 must keep a line break in every language.
        EXPECT_EQ(std::string(table->lines[79]).find('\n') != std::string::npos, true) << s.name;
    }
}

// The English texts the game's screens quote word for word.
TEST_F(ShippedLanguages, BuiltInEnglishHoldsTheQuotedTexts)
{
    // Slot numbers and exact English texts the screens rely on; any change to the built-in table
    // must keep these.
    const std::pair<int, const char*> quoted[] = {
        {0, "Kip's Game"},          {1, "Great job - keep it up!"},
        {2, "You're a star."},      {15, "Welcome to Kip's Game!"},
        {18, "Find Seven Shields"}, {20, "Chicken Pox"},
        {21, "Fever"},              {22, "Bleeding"},
        {23, "Hair Loss"},          {24, "Barf"},
        {25, "Rash"},               {26, "Colds"},
        {27, "Defeat Monsters"},    {29, "Staying Healthy"},
        {31, "Setbacks"},           {33, "Weapons and Ammo"},
        {35, "Customize Kip's Game!"}, {37, "Brightkite"},
        {38, "How to Play"},        {39, "Thanks!"},
        {40, "Options"},            {41, "Message from Kip"},
        {42, "Quit"},               {43, "One Player"},
        {44, "Two Players"},        {45, "Go Back"},
        {46, "Play"},               {47, "Start a brand new game"},
        {48, "Continue where you left off"}, {49, "Yes, bye bye."},
        {50, "No, keep playing!"},  {51, "Next"},
        {52, "The Fernvale"},       {56, "Make a Donation"},
        {57, "Visit Brightkite"},   {58, "Kip's Game Page"},
        {59, "A Message From Kip!"}, {60, "Game Options"},
        {63, "Enable sound effects"}, {68, "Are you sure you\nwant to quit?"},
        {71, "New Game"},           {72, "Continue Game"},
        {73, "font2Ar24"},          {74, "font2Ar24000"},
        {75, "----Checkpoint1----"}, {76, "Thank you!"},
        {77, "COMPLETE"},           {78, "Play!"},
        {79, "PLAY\nEASY"},         {80, "PLAY\nMEDIUM"},
        {81, "PLAY\nHARD"},         {82, "You Win!"},
        {83, "Player 1"},           {84, "Player 2"},
        {85, "Move"},               {86, "Stop"},
        {87, "Fire"},               {88, "Switch Weapon"},
        {89, "Adjust Camera"},
    };
    for (const auto& q : quoted)
        EXPECT_STREQ(gTextLines[q.first], q.second) << "slot " << q.first;
    EXPECT_NE(strstr(gTextLines[17], "example.org"), nullptr);
    EXPECT_NE(strstr(gTextLines[70], "example.org"), nullptr);
    // Slot 67 must span more than one line.
    EXPECT_EQ(std::string(gTextLines[67]).find('\n') != std::string::npos, true);
    // Slot 13 is stored reversed: it ends with the capital its sentence starts with.
    std::string reversed = gTextLines[13];
    EXPECT_TRUE(reversed.back() >= 'A' && reversed.back() <= 'Z') << reversed;
}

TEST_F(FileSearch, ListsMatchingRegularFilesSortedWithoutRegardToCase)
{
    TempDir dir;
    // Of these, only A.TXT, b.txt, e.TxT and language_x.txt match *.txt; c.txt.bak and ftxt do
    // not. The folder d.txt is left out because only regular files are listed.
    for (const char* name : {"b.txt", "A.TXT", "c.txt.bak", "e.TxT", "ftxt", "language_x.txt"})
        WriteWholeFile(dir.file(name), "x");
    mkdir(dir.file("d.txt").c_str(), 0755);
    // A backslash separates folder and pattern here and a slash below; both forms are accepted.
    std::string pattern = dir.path() + "\\*.txt";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileExA(pattern.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    // A do/while is used because FindFirstFileExA already put the first match into found.
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    // Once the list is exhausted, further calls keep returning false.
    EXPECT_FALSE(FindNextFileA(search, &found));
    EXPECT_TRUE(FindClose(search));
    // The list is sorted without regard to case, so A.TXT comes before b.txt.
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt", "e.TxT", "language_x.txt"}));

    std::string none = dir.path() + "/*.jpg";
    // No match and a missing folder both give INVALID_HANDLE_VALUE rather than an empty search.
    EXPECT_EQ(FindFirstFileExA(none.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0),
              INVALID_HANDLE_VALUE);
    std::string missing = dir.path() + "/nowhere/*.txt";
    EXPECT_EQ(FindFirstFileExA(missing.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0),
              INVALID_HANDLE_VALUE);
    // Closing the invalid handle returns false.
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FileSearch, PatternsMatchLikeWindows)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // '*' matches any run, including none, and '?' matches exactly one character. Letters match
    // without regard to case, and the whole name must match, so a trailing .bak or a leading my_
    // fails. "*a*b" against xxaxxbxb needs the second '*' to pass the first b and stop at the
    // last.
    const Case cases[] = {
        {"language_*.txt", "language_English.txt", true},
        {"language_*.txt", "LANGUAGE_english.TXT", true},
        {"language_*.txt", "language_.txt", true},
        {"language_*.txt", "language_English.txt.bak", false},
        {"language_*.txt", "my_language_English.txt", false},
        {"player_*.jpg", "player_Kip_mask.jpg", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "anything", true},
        {"*a*b", "xxaxxbxb", true},
        {"*a*b", "xxaxxbxc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
