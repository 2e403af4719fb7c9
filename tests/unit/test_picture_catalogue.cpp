// The rider and board picture catalogues: masks and duplicates, display
// names, the rebuild's clamping of the players' choices and its textures.
#include "game_state.h"
#include "menu.h"
#include "picture_catalogue.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> sFolder; // what the textures folder lists
std::vector<std::pair<int, std::string>> sTextures;

void FakeLister(const char* prefix, const char*, void (*visit)(const char*, void*), void* context)
{
    for (const std::string& name : sFolder)
        if (name.compare(0, strlen(prefix), prefix) == 0)
            visit(name.c_str(), context);
}

void RecordTexture(int id, const char* name)
{
    sTextures.emplace_back(id, name);
}

class Catalogue : public GameStateTest {
protected:
    void SetUp() override
    {
        sFolder.clear();
        sTextures.clear();
        SetCatalogueFolderLister(FakeLister);
        SetCatalogueTextureSetter(RecordTexture);
    }
    void TearDown() override
    {
        ClearCharacterImages();
        SetCatalogueFolderLister(nullptr);
        SetCatalogueTextureSetter(nullptr);
    }
    void Scan() { menu.ScanCharacterImages(); }
    Menu menu; // built before the hooks: its own scan sees the real (empty) folder
};

TEST_F(Catalogue, BuiltInsFirstThenTheFolderInItsOrder)
{
    sFolder = {"player_Zed.jpg", "board_Rocket.jpg", "player_Amy.jpg"};
    Scan();
    ASSERT_EQ(gNumPlayerImages, 4);
    EXPECT_STREQ(gPlayerImages[0]->baseName, "player_Kip");
    EXPECT_STREQ(gPlayerImages[1]->baseName, "player_Lorivanne");
    EXPECT_STREQ(gPlayerImages[2]->baseName, "player_Zed");
    EXPECT_STREQ(gPlayerImages[3]->baseName, "player_Amy");
    ASSERT_EQ(gNumBoardImages, 3);
    EXPECT_STREQ(gBoardImages[0]->baseName, "board_Jet_1");
    EXPECT_STREQ(gBoardImages[1]->displayName, "Jet 2");
    EXPECT_STREQ(gBoardImages[2]->baseName, "board_Rocket");
}

TEST_F(Catalogue, MasksAndDuplicatesAddNothing)
{
    // A camera's photo comes as .JPG, and its mask too.
    sFolder = {"player_Kip.jpg", "player_Kip_mask.jpg", "board_Jet_1_mask.jpg", "player_Kip_mask.JPG"};
    testing::internal::CaptureStdout();
    Scan();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gNumPlayerImages, 2);
    EXPECT_EQ(gNumBoardImages, 2);
    EXPECT_NE(out.find("found player image player_Kip.jpg\n"), std::string::npos);
    EXPECT_NE(out.find("found board image board_Jet_1.jpg\n"), std::string::npos);
    // The folder's player_Kip.jpg is a duplicate: only the built-in line.
    EXPECT_EQ(out.find("found player image player_Kip.jpg"), out.rfind("found player image player_Kip.jpg"));
}

TEST_F(Catalogue, NamesFromFileNames)
{
    struct Case {
        const char* file;
        const char* base;
        const char* display;
    };
    const Case cases[] = {
        {"player_Big_Red_Dog.jpg", "player_Big_Red_Dog", "Big Red Dog"},
        {"player_x.y.jpg", "player_x.y", "x.y"},
        {"playerNoUnderscore.jpg", "playerNoUnderscore", ""},
        {"player_Dot", "player_Dot", "Dot"},
        {"player_.jpg", "player_", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ClearCharacterImages();
        AddPlayerImage(c.file);
        ASSERT_EQ(gNumPlayerImages, 1);
        EXPECT_STREQ(gPlayerImages[0]->baseName, c.base);
        EXPECT_STREQ(gPlayerImages[0]->displayName, c.display);
    }
    // Comparison of base names is case-sensitive; "_mask" too, as the loader
    // looks a mask up (only the extension's case is free).
    ClearCharacterImages();
    AddPlayerImage("player_Kip.jpg");
    AddPlayerImage("player_kip.png");
    AddPlayerImage("player_Kip_MASK.jpg");
    AddPlayerImage("k.jpg"); // shorter than the mask suffix
    EXPECT_EQ(gNumPlayerImages, 4);
}

// The save file stores a picture by one word; names it could not hold back,
// and names that step out of the textures folder, are never entries.
TEST_F(Catalogue, NamesWithBlanksOrPathStepsAreSkippedWithALine)
{
    sFolder = {"player_Big Kip.jpg", "player_Tab\tKip.jpg", "board_../../Jet.jpg",
               "board_Back\\slash.jpg", "player_Ok.jpg"};
    testing::internal::CaptureStdout();
    Scan();
    AddPlayerImage(".");
    AddBoardImage("..");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(gNumPlayerImages, 3);
    EXPECT_STREQ(gPlayerImages[2]->baseName, "player_Ok");
    EXPECT_EQ(gNumBoardImages, 2);
    for (const char* line : {"picture name holds a blank, skipped: player_Big Kip.jpg\n",
                             "picture name holds a blank, skipped: player_Tab\tKip.jpg\n",
                             "picture name holds a path step, skipped: board_../../Jet.jpg\n",
                             "picture name holds a path step, skipped: board_Back\\slash.jpg\n",
                             "picture name holds a path step, skipped: .\n",
                             "picture name holds a path step, skipped: ..\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_EQ(out.find("found player image player_Big"), std::string::npos);
}

TEST_F(Catalogue, FullCatalogueAndLongNamesAreSkipped)
{
    ClearCharacterImages(); // the menu's own scan added the built-ins
    testing::internal::CaptureStdout();
    for (int i = 0; i < kMaxCharacterImages + 5; i++)
        AddBoardImage(("board_" + std::to_string(i) + ".jpg").c_str());
    EXPECT_EQ(gNumBoardImages, kMaxCharacterImages);
    EXPECT_STREQ(gBoardImages[kMaxCharacterImages - 1]->baseName, "board_999");
    AddPlayerImage(("player_" + std::string(248, 'a') + ".jpg").c_str()); // 259 characters
    EXPECT_EQ(gNumPlayerImages, 0);
    AddPlayerImage(("player_" + std::string(244, 'a') + ".jpg").c_str()); // 255 characters
    EXPECT_EQ(gNumPlayerImages, 1);
    testing::internal::GetCapturedStdout();
}

// Past a catalogue's size, every rebuild says in one line for that catalogue
// how many pictures it skipped, not one line for each.
TEST_F(Catalogue, PicturesBeyondTheCatalogueAreCountedInOneLine)
{
    for (int i = 0; i < kMaxCharacterImages + 5; i++) // with the two built-ins, 7 too many
        sFolder.push_back("player_" + std::to_string(i) + ".jpg");
    for (int i = 0; i < kMaxCharacterImages; i++)
        sFolder.push_back("board_" + std::to_string(i) + ".jpg");
    // A camera's twins of pictures already skipped, and of one in the
    // catalogue: a picture is one base name, counted once.
    for (const char* twin : {"player_1000.JPG", "player_5.JPG", "board_999.JPG"})
        sFolder.push_back(twin);
    // The lines that say "skipped", in their order.
    auto skippedLines = [](const std::string& out) {
        std::string lines;
        for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = out.substr(at, end + 1 - at);
            if (line.find("skipped") != std::string::npos)
                lines += line;
        }
        return lines;
    };
    for (int rebuild = 0; rebuild < 2; rebuild++) {
        SCOPED_TRACE(rebuild);
        testing::internal::CaptureStdout();
        Scan();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gNumPlayerImages, kMaxCharacterImages);
        EXPECT_EQ(gNumBoardImages, kMaxCharacterImages);
        EXPECT_EQ(skippedLines(out), "too many player pictures: 7 skipped, the catalogue holds 1000\n"
                                     "too many board pictures: 2 skipped, the catalogue holds 1000\n");
    }
    sFolder = {"player_Amy.jpg"};
    testing::internal::CaptureStdout();
    Scan();
    EXPECT_EQ(skippedLines(testing::internal::GetCapturedStdout()), "");
}

TEST_F(Catalogue, RebuildClampsChoicesAndReloadsTheirTextures)
{
    Player one, two;
    one.index = 0;
    two.index = 1;
    gPlayer1 = &one;
    gPlayer2 = &two;
    one.imageIndex = 5;
    one.boardIndex = 1;
    two.imageIndex = 2;
    two.boardIndex = 7;
    sFolder = {"player_Amy.jpg"}; // three player pictures, two boards
    testing::internal::CaptureStdout();
    Scan();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(one.imageIndex, 0); // 5 is past the three: index 0 mod 3
    EXPECT_EQ(two.imageIndex, 2); // valid, kept
    EXPECT_EQ(one.boardIndex, 1);
    EXPECT_EQ(two.boardIndex, 1); // index 1 mod 2
    EXPECT_STREQ(one.name, "Kip");
    EXPECT_STREQ(two.name, "Amy");
    // Both pictures reload; only the clamped board does.
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "player_Kip"}, {5, "player_Amy"}, {7, "board_Jet_2"}};
    EXPECT_EQ(sTextures, expected);

    // A damaged negative choice is clamped as well.
    one.imageIndex = -2;
    one.boardIndex = -1;
    sTextures.clear();
    testing::internal::CaptureStdout();
    Scan();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(one.imageIndex, 0);
    EXPECT_EQ(one.boardIndex, 0);
    gPlayer1 = gPlayer2 = nullptr;
}

} // namespace
