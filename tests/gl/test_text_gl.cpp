// Text drawn through OpenGL with the generated font sheet: glyphs land where
// the layout puts them with the sheet's pixels, and a page of each shipped
// language is rendered and saved as a screenshot to look at.
#include "font.h"
#include "game_state.h"
#include "gl_window.h"
#include "language.h"
#include "test_support.h"
#include "text_lines.h"
#include "text_renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Root of the data set: SetUp reads the font sheet from it and briefly makes it the working
// directory.
static const std::string kData = KIPS_DATA_DIR;

// Greyscale copy of the font sheet, one byte per pixel, with row y starting at offset y * width;
// width 0 marks a sheet that could not be opened.
struct Sheet {
    int width = 0, height = 0;
    std::vector<unsigned char> grey; // top row first
};

// Returns an empty sheet when the file cannot be opened; with libjpeg's standard error manager a
// corrupt file ends the process instead of returning.
static Sheet DecodeSheet(const std::string& path)
{
    Sheet sheet;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return sheet;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    sheet.width = (int)cinfo.output_width;
    sheet.height = (int)cinfo.output_height;
    int components = cinfo.output_components;
    std::vector<unsigned char> row((size_t)sheet.width * components);
    sheet.grey.resize((size_t)sheet.width * sheet.height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // The row index is taken before the read, because jpeg_read_scanlines advances
        // output_scanline.
        int y = (int)cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, rows, 1);
        // Only the first component of each pixel is kept: red for a colour JPEG, the only channel
        // for a greyscale one.
        for (int x = 0; x < sheet.width; x++)
            sheet.grey[(size_t)y * sheet.width + x] = row[(size_t)x * components];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(file);
    return sheet;
}

// Uploads the sheet the way the texture table does for the font row: alpha
// from red, colour white, rows bottom first.
static GLuint UploadSheet(const Sheet& sheet)
{
    // Texture row height - 1 - y takes sheet row y, so for a 256-row sheet the top row 0 goes to
    // texture row 255, matching GL's bottom-first rows.
    std::vector<unsigned char> rgba((size_t)sheet.width * sheet.height * 4);
    for (int y = 0; y < sheet.height; y++)
        for (int x = 0; x < sheet.width; x++) {
            unsigned char* p = &rgba[((size_t)(sheet.height - 1 - y) * sheet.width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = sheet.grey[(size_t)y * sheet.width + x];
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // GL_ALPHA8 keeps just the alpha, so under GL_MODULATE the fragment colour comes from the
    // current colour and its alpha is that colour's alpha times the sheet coverage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, sheet.width, sheet.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

class TextGl : public GameStateTest {
protected:
    void SetUp() override
    {
        EnsureGlWindow();
        sheet = DecodeSheet(kData + "/textures/font2Ar24000.jpg");
        // Checked before anything changes the working directory, so a missing sheet stops the test
        // with nothing to undo.
        ASSERT_GT(sheet.width, 0) << "the data set has no font sheet";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // LoadDefaultFont runs inside the data directory; the old directory is restored before its
        // result is asserted, so a failed load does not leave the process elsewhere.
        ASSERT_EQ(chdir(kData.c_str()), 0);
        renderer.reset(new TextRenderer);
        bool loaded = renderer->LoadDefaultFont();
        ASSERT_EQ(chdir(cwd), 0);
        ASSERT_TRUE(loaded);
        texture = UploadSheet(sheet);
        // The language lookup below reaches this renderer through the global; TearDown clears it
        // because the fixture's unique_ptr owns the renderer.
        gTextRenderer = renderer.get();
    }
    void TearDown() override
    {
        gTextRenderer = nullptr;
        glDeleteTextures(1, &texture);
    }

    // The overlay projection and the drawing state that Begin opens; the
    // texture table is not used here, so the sheet is bound directly.
    void OpenOverlay()
    {
        glViewport(0, 0, 640, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 480, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPushMatrix(); // End pops it
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        // Texels with zero coverage fail the alpha test and write nothing, so the background stays
        // exactly 0 around glyphs.
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The glyph boxes are read as sheet pixels in the test below, so the font is given the
        // decoded sheet's size.
        renderer->fonts[0].texW = sheet.width;
        renderer->fonts[0].texH = sheet.height;
        renderer->currentFont = 0;
        renderer->in2D = true;
    }

    // Grey value of overlay pixel (x, y), y down.
    static int Pixel(const std::vector<unsigned char>& shot, int x, int y)
    {
        // ReadPixels rows run bottom first with four bytes per pixel, so overlay (100, 50) is row
        // 429, byte (429 * 640 + 100) * 4; only red is returned, which equals the grey level for
        // white text.
        return shot[((size_t)(479 - y) * 640 + x) * 4];
    }

    void Save(const std::vector<unsigned char>& shot, const std::string& name)
    {
        std::string folder = std::string(KIPS_BINARY_DIR) + "/text-shots";
        // The result is ignored: an existing folder is fine, and a failure shows up at fopen.
        mkdir(folder.c_str(), 0755);
        std::string ppm = folder + "/" + name + ".ppm";
        FILE* out = fopen(ppm.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        fprintf(out, "P6\n640 480\n255\n");
        // Rows are written from GL row 479 down so the PPM is upright, three of every four bytes
        // per pixel.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                fwrite(&shot[((size_t)(479 - y) * 640 + x) * 4], 1, 3, out);
        fclose(out);
        std::string png = folder + "/" + name + ".png";
        std::string command = "convert '" + ppm + "' '" + png + "' 2>/dev/null";
        // The PPM is removed only when the convert command succeeded, so without that tool the PPM
        // is what remains.
        if (system(command.c_str()) == 0)
            remove(ppm.c_str());
    }

    Sheet sheet;
    std::unique_ptr<TextRenderer> renderer;
    GLuint texture = 0;
};

// A glyph drawn at scale 1 on whole pixels shows the sheet's own coverage.
TEST_F(TextGl, GlyphsShowTheirSheetPixels)
{
    const Font& font = renderer->fonts[0];
    std::vector<int> slots = {'A', 'g', 233, renderer->FindGlyphSlot(0x416)}; // e acute, Zhe
    // The last slot must lie past the first 256, so the test covers a glyph found through the
    // lookup rather than a byte value.
    ASSERT_GE(slots[3], 256);
    for (int slot : slots) {
        OpenOverlay();
        const Glyph& g = font.glyphs[slot];
        float x = 100 + g.xOffset; // the glyph's left edge lands on pixel 100
        renderer->SetPosition(x, 50);
        renderer->SetScale(1, 1, true);
        renderer->SetAlign(kTextAlignLeft);
        Vec4 white = {1, 1, 1, 1};
        renderer->SetColor(&white, nullptr);
        char text[8];
        // Slot 65 becomes "^065"; the test expects PrintText to draw exactly that slot's glyph.
        snprintf(text, sizeof text, "^%03d", slot);
        renderer->PrintText(text);
        // At scale 1 the cursor moves by the glyph's advance and nothing else.
        EXPECT_FLOAT_EQ(renderer->cursor.x, x + g.advance);
        renderer->End();
        std::vector<unsigned char> shot = ReadPixels(0, 0, 640, 480);
        int compared = 0, lit = 0;
        for (int j = 0; j < (int)g.h; j++)
            for (int i = 0; i < (int)g.w; i++) {
                // Sheet pixel (g.x + i, g.y + j) is compared with overlay pixel (100 + i, 50 + j);
                // the tolerance of 24 leaves room for linear filtering.
                int want = sheet.grey[(size_t)((int)g.y + j) * sheet.width + (int)g.x + i];
                int got = Pixel(shot, 100 + i, 50 + j);
                EXPECT_NEAR(got, want, 24) << "slot " << slot << " at " << i << ", " << j;
                compared++;
                lit += want > 128;
            }
        // Counting bright sheet pixels makes an empty glyph box fail instead of matching a black
        // screen.
        EXPECT_GT(lit, 10) << "slot " << slot;
        EXPECT_GT(compared, 100);
        // Nothing outside the glyph's box.
        EXPECT_EQ(Pixel(shot, 98, 60), 0);
        EXPECT_EQ(Pixel(shot, 100 + (int)g.w + 3, 60), 0);
    }
}

// One page of a language: title, help and fortune texts, button words.
static void DrawPage(TextRenderer* r)
{
    Vec4 white = {1, 1, 1, 1}, yellow = {1, 1, 0, 1}, cyan = {0.5f, 1, 1, 1}, blue = {0.5f, 0.5f, 1, 1};
    // The wide bound is reset before each centred group, since the two help columns narrow it in
    // between.
    r->SetBounds(100, 100, 640, 480);
    r->SetColor(&white, &blue);
    r->SetAlign(kTextAlignCentre);
    r->SetScale(1.25f, 1.5f, false);
    r->SetPosition(320, 8);
    r->PrintText(gTextLines[0]);
    r->SetScale(1, 1, false);
    r->SetPosition(320, 60);
    r->PrintText(gTextLines[15]);

    r->SetColor(&white, &cyan);
    r->SetAlign(kTextAlignLeft);
    r->SetScale(0.7f, 0.7f, false);
    // Right edge 300 is what the test checks: columns 303 to 327 must stay dark because wrapped
    // lines stop there and the fortune column starts at 330.
    r->SetBounds(20, 100, 300, 300);
    r->SetPosition(20, 100);
    r->PrintText(gTextLines[16]);
    r->SetScale(0.6f, 0.6f, false);
    r->SetBounds(330, 100, 630, 300);
    r->SetPosition(330, 100);
    r->PrintText(gTextLines[30]);

    r->SetBounds(100, 100, 640, 480);
    r->SetColor(&white, &yellow);
    r->SetAlign(kTextAlignCentre);
    r->SetScale(0.8f, 0.8f, false);
    r->SetPosition(320, 250);
    r->PrintText(gTextLines[5]);
    r->SetScale(0.6f, 0.6f, false);
    r->SetPosition(320, 310);
    r->PrintText(gTextLines[13]);
    r->SetPosition(320, 335);
    r->PrintText(gTextLines[68]);

    r->SetScale(1, 1, false);
    const int buttonWords[] = {76, 78, 82};
    for (int i = 0; i < 3; i++) {
        r->SetPosition(120 + 200 * i, 380);
        r->PrintText(gTextLines[buttonWords[i]]);
    }
    r->SetScale(0.5f, 0.5f, false);
    r->SetPosition(320, 420);
    r->PrintText(gTextLines[17]);
    r->SetPosition(320, 445);
    r->PrintText(gTextLines[54]);
}

TEST_F(TextGl, PageOfEachShippedLanguage)
{
    std::vector<std::vector<unsigned char>> shots;
    for (const char* name : {"English", "French", "Russian"}) {
        std::string text = ReadWholeFile(std::string(KIPS_SOURCE_DIR) + "/tools/languages/language_" + name + ".txt");
        ASSERT_FALSE(text.empty()) << name;
        struct Lookup {
            // Having no captures, the lookup reaches the renderer through gTextRenderer, which
            // SetUp set.
            static int Slot(int code) { return gTextRenderer->FindGlyphSlot(code); }
        };
        ASSERT_TRUE(ParseLanguageBytes(gTextLines, (const unsigned char*)text.data(), text.size(), Lookup::Slot));
        OpenOverlay();
        DrawPage(renderer.get());
        renderer->End();
        std::vector<unsigned char> shot = ReadPixels(0, 0, 640, 480);
        // Saved before any check so the picture is kept even when the page fails.
        Save(shot, std::string("page_") + name);
        size_t lit = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                lit += Pixel(shot, x, y) > 128;
        EXPECT_GT(lit, 8000u) << name;
        // The title row and the help text column both carry ink.
        size_t titleInk = 0, helpInk = 0;
        for (int x = 0; x < 640; x++)
            for (int y = 10; y < 50; y++)
                titleInk += Pixel(shot, x, y) > 128;
        for (int x = 20; x < 300; x++)
            for (int y = 100; y < 200; y++)
                helpInk += Pixel(shot, x, y) > 128;
        // Rows 10 to 49 hold the title drawn at y 8; x 20 to 299, y 100 to 199 is the top of the
        // help column.
        EXPECT_GT(titleInk, 300u) << name;
        EXPECT_GT(helpInk, 800u) << name;
        // Text wrapped at its bound: no ink right of the help column's edge.
        for (int y = 100; y < 200; y++)
            for (int x = 303; x < 328; x++)
                ASSERT_EQ(Pixel(shot, x, y), 0) << name << " at " << x << ", " << y;
        // Pages are kept so the languages can be compared once all three are drawn.
        shots.push_back(shot);
    }
    // Different languages must yield different pictures, which fails if parsing left gTextLines
    // unchanged.
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[1], shots[2]);
}
