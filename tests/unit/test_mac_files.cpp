// The Mac program's start-up check, application folder and file access, run
// against a folder laid out as Game/KipsGame.app/Contents/{MacOS,Resources}.
#include "archive.h"
#include "carbon.h"
#include "game_state.h"
#include "mac_files.h"
#include "mac_game.h"
#include "mac_services.h"
#include "mac_startup.h"
#include "startup.h"
#include "test_support.h"
#include "texture.h"
#include "platform/platform.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Each test starts from the game's state at load.
using MacFiles = GameStateTest;
using MacPlatform = GameStateTest;
using MacStartupTest = GameStateTest;

namespace {

void MakeFolder(const std::string& path)
{
    mkdir(path.c_str(), 0755);
}

std::string ReadOpen(FILE* file)
{
    std::string text;
    if (!file)
        return "<null>";
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

} // namespace

TEST_F(MacStartupTest, SystemVersionTestIsAtLeastTen)
{
    struct Case {
        int32_t version;
        bool passes;
    } cases[] = {{0x1000, true}, {0x0FFF, false}, {0x1049, true}, {0x0922, false},
                 {(int32_t)0x80001000, true}}; // read as an unsigned number
    for (const Case& c : cases) {
        SetGestaltSystemVersion(c.version);
        EXPECT_EQ(IsMacOSX(), c.passes) << std::hex << c.version;
    }
    SetGestaltSystemVersion(0x1049);
}

TEST_F(MacStartupTest, AnOlderSystemEndsTheProgramWithoutAWindow)
{
    MacGame mac;
    SetGestaltSystemVersion(0x0FFF);
    char name[] = "KipsGame";
    char* argv[] = {name, nullptr};
    EXPECT_FALSE(StartProgram(1, argv));
    EXPECT_EQ(gWindowId, -1);
    EXPECT_EQ(gAppFolderKnown, 0);
    SetGestaltSystemVersion(0x1049);
}

TEST_F(MacStartupTest, FindsTheFolderHoldingTheBundle)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    EXPECT_EQ(gAppFolderKnown, 1);
    char path[4096];
    ASSERT_TRUE(PlatformFilePath("options.txt", path, sizeof path));
    EXPECT_EQ(std::string(path), mac.game + "/options.txt");
    EXPECT_EQ(std::string((const char*)gBundleSpec.name + 1, gBundleSpec.name[0]), "KipsGame.app");
    EXPECT_EQ(std::string((const char*)gResourcesSpec.name + 1, gResourcesSpec.name[0]), "Resources");
    MacShutdown();
}

TEST_F(MacStartupTest, AProgramOutsideABundleUsesItsOwnFolder)
{
    MacGame mac(false);
    ASSERT_EQ(MacStartup(), 1);
    EXPECT_EQ(gAppFolderKnown, 1);
    EXPECT_EQ(std::string((const char*)gBundleSpec.name + 1, gBundleSpec.name[0]), "KipsGame");
    // The listing's folder is the program's own; files open in the folder
    // that holds the main bundle, which is then the program's folder itself.
    WriteWholeFile(mac.game + "/textures/a.jpg", "x");
    EXPECT_EQ(CountFolderItems("textures"), 1);
    WriteWholeFile(mac.dir.file("savegames.txt"), "saved");
    EXPECT_EQ(ReadOpen(OpenAppFile("savegames.txt", "r")), "saved");
    MacShutdown();
}

TEST_F(MacStartupTest, WithoutAResourcesFolderTheApplicationFolderStaysUnknown)
{
    MacGame mac;
    rmdir((mac.bundle + "/Contents/Resources").c_str());
    WriteWholeFile(mac.game + "/options.txt", "x");
    EXPECT_EQ(MacStartup(), 1);
    EXPECT_EQ(gAppFolderKnown, 0);
    EXPECT_EQ(OpenAppFile("options.txt", "r"), nullptr);
    char path[64];
    EXPECT_FALSE(PlatformFilePath("options.txt", path, sizeof path));
    MacShutdown();
}

TEST_F(MacFiles, OpenAppFileReadsAndCreatesBesideTheBundle)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    EXPECT_EQ(OpenAppFile("options.txt", "r"), nullptr);
    EXPECT_FALSE(FileExists(mac.game + "/options.txt")) << "a read created the file";

    FILE* file = OpenAppFile("options.txt", "w");
    ASSERT_NE(file, nullptr);
    fputs("gOptionWaves = 0\n", file);
    fclose(file);
    EXPECT_EQ(ReadWholeFile(mac.game + "/options.txt"), "gOptionWaves = 0\n");
    EXPECT_FALSE(FileExists(mac.bundle + "/Contents/MacOS/options.txt"));

    file = OpenAppFile("options.txt", "a");
    ASSERT_NE(file, nullptr);
    fputs("more\n", file);
    fclose(file);
    EXPECT_EQ(ReadOpen(OpenAppFile("options.txt", "rb")), "gOptionWaves = 0\nmore\n");
    MacShutdown();
}

TEST_F(MacFiles, RelativePathsAreUrlReferencesAgainstTheApplicationFolder)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    WriteWholeFile(mac.game + "/textures/player_kip.jpg", "kip");
    WriteWholeFile(mac.game + "/textures/my pic.jpg", "spaced");
    WriteWholeFile(mac.dir.file("outside.txt"), "outside");
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"textures/player_kip.jpg", "kip"},
        {"textures/my pic.jpg", "<null>"},   // nothing is escaped: not a URL
        {"textures/my%20pic.jpg", "spaced"}, // an escape in the path is the URL's own
        {"textures/player_kip.jpg?x#y", "kip"},
        {"textures/missing.jpg", "<null>"},
        {"textures/caf\xc3\xa9.jpg", "<null>"}, // not ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadOpen(OpenAppFile(c.path, "rb")), c.text) << c.path;
    MacShutdown();
}

TEST_F(MacFiles, CreatingASubFolderPathNamesOneFileInTheApplicationFolder)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    FILE* file = OpenAppFile("textures/new.txt", "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_FALSE(FileExists(mac.game + "/textures/new.txt"));
    // The Mac names the file "textures/new.txt"; its POSIX name has a colon.
    EXPECT_TRUE(FileExists(mac.game + "/textures:new.txt"));
    MacShutdown();
}

TEST_F(MacFiles, UnknownFolderGivesNothingButTheBundleResourceStillOpens)
{
    MacGame mac;
    WriteWholeFile(mac.game + "/options.txt", "beside");
    WriteWholeFile(mac.bundle + "/Contents/Resources/data.vrx", "inside");
    ASSERT_EQ(gAppFolderKnown, 0);
    EXPECT_EQ(OpenAppFile("options.txt", "r"), nullptr);
    EXPECT_EQ(OpenAppFile("new.txt", "w"), nullptr);
    EXPECT_FALSE(FileExists(mac.game + "/new.txt"));
    EXPECT_EQ(ReadOpen(OpenBundleResource("data.vrx", "rb")), "inside");
    EXPECT_EQ(ReadOpen(PlatformOpenArchive()), "inside");
    EXPECT_EQ(OpenBundleResource("missing.vrx", "rb"), nullptr);
}

TEST_F(MacFiles, TheArchiveBesideTheBundleComesFirst)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    EXPECT_EQ(PlatformOpenArchive(), nullptr);
    WriteWholeFile(mac.bundle + "/Contents/Resources/data.vrx", "inside");
    EXPECT_EQ(ReadOpen(PlatformOpenArchive()), "inside");
    WriteWholeFile(mac.game + "/data.vrx", "beside");
    EXPECT_EQ(ReadOpen(PlatformOpenArchive()), "beside");
    MacShutdown();
}

// With no archive beside the bundle or in it, the start-up names both places
// (only the bundle's while the application folder is unknown) and goes on.
TEST_F(MacFiles, WithoutAnArchiveTheStartUpSaysWhereItLooked)
{
    MacGame mac;
    const std::string tail = ": the loaders read loose files instead\n";
    testing::internal::CaptureStdout();
    OpenDataArchive();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "no usable data.vrx among the resources of its bundle " + mac.bundle + tail);
    ASSERT_EQ(MacStartup(), 1);
    testing::internal::CaptureStdout();
    OpenDataArchive();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no usable data.vrx at " + mac.game +
                  "/data.vrx beside the application, nor among the resources of its bundle " + mac.bundle + tail);
    EXPECT_EQ(gDataArchive, nullptr);
    MacShutdown();
}

// Only regular files open: a folder, a device or a FIFO beside the bundle or
// in it opens as missing, in every mode, and stays as it is. The FIFOs are
// held open both ways by the test, so no open of them can wait.
TEST_F(MacFiles, SpecialFilesOpenAsMissing)
{
    MacGame mac;
    MakeFolder(mac.game + "/textures/folder.jpg");
    // A device of the machine is only read; the write modes are tried on a
    // link to the FIFO made here.
    ASSERT_EQ(symlink("/dev/null", (mac.game + "/textures/null.jpg").c_str()), 0);
    ASSERT_EQ(symlink("../options.txt", (mac.game + "/textures/fifo.jpg").c_str()), 0);
    const std::string options = mac.game + "/options.txt";
    const std::string archive = mac.bundle + "/Contents/Resources/data.vrx";
    ASSERT_EQ(mkfifo(options.c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(archive.c_str(), 0644), 0);
    int held[] = {open(options.c_str(), O_RDWR | O_NONBLOCK), open(archive.c_str(), O_RDWR | O_NONBLOCK)};
    ASSERT_GE(held[0], 0);
    ASSERT_GE(held[1], 0);
    ASSERT_EQ(MacStartup(), 1);
    struct Case {
        const char* path;
        const char* mode;
    } cases[] = {{"textures/folder.jpg", "rb"}, {"textures/null.jpg", "rb"}, {"textures/fifo.jpg", "w"},
                 {"options.txt", "r"},          {"options.txt", "w"},        {"options.txt", "a"}};
    for (const Case& c : cases) {
        FILE* file = OpenAppFile(c.path, c.mode);
        EXPECT_EQ(file, nullptr) << c.path << " " << c.mode;
        if (file)
            fclose(file);
    }
    FILE* file = PlatformOpenArchive();
    EXPECT_EQ(file, nullptr);
    if (file)
        fclose(file);
    close(held[0]);
    close(held[1]);
    struct stat info;
    ASSERT_EQ(lstat(options.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    MacShutdown();
}

TEST_F(MacFiles, APathLongerThanThePathBufferOpensNothing)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    std::string relative, folder = mac.game;
    const std::string step(100, 'd');
    while (folder.size() < 2100) {
        folder += "/" + step;
        relative += step + "/";
        MakeFolder(folder);
    }
    WriteWholeFile(folder + "/deep.txt", "deep");
    if (!FileExists(folder + "/deep.txt"))
        GTEST_SKIP() << "the file system takes no path this long";
    EXPECT_EQ(OpenAppFile((relative + "deep.txt").c_str(), "r"), nullptr);
    MacShutdown();
}

TEST_F(MacFiles, FolderIdOfAnEmptyNameIsTheFolderAbove)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    // The program file's parent is MacOS; the folder above it is Contents.
    int32_t above = 0;
    ASSERT_EQ(FolderIdOf(gProcessAppSpec.vRefNum, gProcessAppSpec.parID, nullptr, &above), noErr);
    EXPECT_NE(above, gProcessAppSpec.parID);
    Str255 contents;
    CopyCStringToPascal("Contents", contents);
    FSSpec spec;
    int32_t bundleId = 0;
    ASSERT_EQ(FolderIdOfSpec(&gBundleSpec, &bundleId), noErr);
    ASSERT_EQ(FSMakeFSSpec(gBundleSpec.vRefNum, bundleId, contents, &spec), noErr);
    int32_t contentsId = 0;
    ASSERT_EQ(FolderIdOfSpec(&spec, &contentsId), noErr);
    EXPECT_EQ(above, contentsId);
    // A file is not a folder.
    EXPECT_EQ(FolderIdOfSpec(&gProcessAppSpec, &contentsId), dirNFErr);
    EXPECT_EQ(contentsId, 0);
    MacShutdown();
}

TEST_F(MacFiles, PascalHelpers)
{
    char buffer[256] = "textures";
    uint8_t* pascal = CToPascalInPlace(buffer);
    EXPECT_EQ(pascal[0], 8);
    EXPECT_EQ(std::string((const char*)pascal + 1, 8), "textures");
    Str255 source;
    CopyCStringToPascal(std::string(80, 'n').c_str(), source);
    Str63 bounded;
    CopyPascalBounded(source, bounded, 63);
    EXPECT_EQ(bounded[0], 63);
    uint32_t four = 0x01020304, out = 0;
    CopySized(&four, &out, 4);
    EXPECT_EQ(out, four);
    EXPECT_EQ(MinUnsigned(3, 0xFFFFFFFFu), 3u);
}

TEST_F(MacPlatform, TheSeamAnswersForTheMacProgram)
{
    EXPECT_EQ(PlatformDisplayMode(), 26u);
    EXPECT_FALSE(PlatformHasJoystick());
    EXPECT_FALSE(PlatformHasEngineSound());
    EXPECT_EQ(PlatformRgb8Format(), 0);
    EXPECT_TRUE(PlatformSoundServiceExists());
    // Rows asking for 24-bit RGB upload as GL_RGBA4; alpha rows keep theirs.
    EXPECT_EQ(TextureInternalFormat(0x870), GL_RGBA4);
    EXPECT_EQ(TextureInternalFormat(0x800), GL_RGBA4);
    EXPECT_EQ(TextureInternalFormat(0x461), GL_ALPHA8);
}
