// Text layout as a pure step from text to glyph quads and pen, on a fixture
// font with fixed advances; and the renderer's formatting, measuring and
// scale rules.
#include "game_state.h"
#include "text_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every printable slot: 8 wide, 20 high (the line height), advance 10, at
// x = slot in a 2048 x 256 sheet; space advances 5; slot 999 stays empty.
static std::unique_ptr<Font> FixedFont()
{
    std::unique_ptr<Font> font(new Font);
    font->lineHeight = 20;
    font->texW = 2048;
    font->texH = 256;
    for (int slot = 33; slot < 300; slot++) {
        Glyph& g = font->glyphs[slot];
        g.code = slot;
        g.x = (float)slot;
        g.y = 16;
        g.w = 8;
        g.h = 20;
        g.advance = 10;
    }
    font->glyphs[127].code = 0; // an empty slot inside the byte range
    font->glyphs[127].w = 0;
    font->glyphs[127].advance = 0;
    font->glyphs[32].code = 32;
    font->glyphs[32].advance = 5;
    return font;
}

static void Collect(void* context, const TextQuad* quad)
{
    ((std::vector<TextQuad>*)context)->push_back(*quad);
}

struct Laid {
    std::vector<TextQuad> quads;
    TextPen pen;
};

static Laid Layout(const Font* font, const std::string& text, float x, float y, int align = kTextAlignLeft,
                   float wrapX = 640, Vec2 scale = {1, 1})
{
    Laid out;
    out.pen = {{x, y}, {x, y}, scale, wrapX, align};
    LayoutText(font, &out.pen, (const unsigned char*)text.c_str(), Collect, &out.quads);
    return out;
}

// The glyph slot a quad shows, from its texture coordinate.
static int SlotOf(const TextQuad& q)
{
    return (int)(q.s0 * 2048 + 0.5f);
}

// Each test starts from the game's state at load.
using TextLayout = GameStateTest;

TEST_F(TextLayout, CentredAndRightAlignedLinesAlignEachLine)
{
    auto font = FixedFont();
    Laid centred = Layout(font.get(), "ABCDEFGHIJ\nABCD", 320, 50, kTextAlignCentre);
    ASSERT_EQ(centred.quads.size(), 14u);
    EXPECT_FLOAT_EQ(centred.quads[0].left, 270); // 100 wide
    EXPECT_FLOAT_EQ(centred.quads[0].top, 50);
    EXPECT_FLOAT_EQ(centred.quads[10].left, 300); // 40 wide, own centre
    EXPECT_FLOAT_EQ(centred.quads[10].top, 70);

    Laid right = Layout(font.get(), "ABC\nA", 200, 0, kTextAlignRight);
    EXPECT_FLOAT_EQ(right.quads[0].left, 170);
    EXPECT_FLOAT_EQ(right.quads[3].left, 190);
    EXPECT_FLOAT_EQ(right.pen.cursor.x, 200); // the pen ends at the right edge

    // Wider than the pen's x: starts at 0.
    EXPECT_FLOAT_EQ(Layout(font.get(), "ABCDEFGHIJ", 50, 0, kTextAlignRight).quads[0].left, 0);
    EXPECT_FLOAT_EQ(Layout(font.get(), "ABCDEFGHIJ", 30, 0, kTextAlignCentre).quads[0].left, 0);
    // Any other alignment value aligns left.
    EXPECT_FLOAT_EQ(Layout(font.get(), "ABC", 200, 0, 3).quads[0].left, 200);
}

TEST_F(TextLayout, WrapsAfterASpaceOnlyWhenTheNextWordPassesTheBound)
{
    auto font = FixedFont();
    // "AB CD": after the space the pen is at 25, and CD reaches 45.
    struct Case {
        float wrapX;
        bool wraps;
    };
    const Case cases[] = {{44, true}, {45, false}, {46, false}, {10, true}};
    for (const Case& c : cases) {
        Laid laid = Layout(font.get(), "AB CD", 0, 100, kTextAlignLeft, c.wrapX);
        ASSERT_EQ(laid.quads.size(), 4u);
        EXPECT_FLOAT_EQ(laid.quads[2].top, c.wraps ? 120 : 100) << c.wrapX;
        EXPECT_FLOAT_EQ(laid.quads[2].left, c.wraps ? 0 : 25) << c.wrapX;
    }
    // One word longer than the line is never broken.
    Laid word = Layout(font.get(), "ABCDEFGHIJKLMNOP", 0, 0, kTextAlignLeft, 50);
    for (const TextQuad& q : word.quads)
        EXPECT_FLOAT_EQ(q.top, 0);
    // A wrapped line of centred text starts at the pen's x, not re-aligned.
    Laid centred = Layout(font.get(), "AB CD", 320, 0, kTextAlignCentre, 330);
    EXPECT_FLOAT_EQ(centred.quads[0].left, 297.5f);
    EXPECT_FLOAT_EQ(centred.quads[2].left, 320);
    EXPECT_FLOAT_EQ(centred.quads[2].top, 20);
}

TEST_F(TextLayout, CaretEscapesPickSlots)
{
    auto font = FixedFont();
    struct Case {
        const char* text;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"^065", {65}},
        {"A^256B", {65, 256, 66}},
        {"^299", {299}},
        {"AB^0", {65, 66, '^', '0'}},       // escape reaching the end: a plain caret
        {"A^", {65, '^'}},
        {"^^065", {'^', 65}},               // the first caret's digits "^06" are out of range
        {"^A00", {'^', 65, '0', '0'}},      // value outside 0 to 999
        {"^0:0", {100}},                    // not digits, still in range
        {"\xE9\xFF\x80", {233, 255, 128}},  // bytes of 128 and above are slots, not negative
    };
    for (const Case& c : cases) {
        Laid laid = Layout(font.get(), c.text, 0, 0);
        ASSERT_EQ(laid.quads.size(), c.slots.size()) << c.text;
        for (size_t i = 0; i < c.slots.size(); i++)
            EXPECT_EQ(SlotOf(laid.quads[i]), c.slots[i]) << c.text << " glyph " << i;
    }
    // ^010 breaks the line and ^032 is a space.
    Laid breaks = Layout(font.get(), "A^010B^032C", 7, 3);
    ASSERT_EQ(breaks.quads.size(), 3u);
    EXPECT_FLOAT_EQ(breaks.quads[1].left, 7);
    EXPECT_FLOAT_EQ(breaks.quads[1].top, 23);
    EXPECT_FLOAT_EQ(breaks.quads[2].left, 7 + 10 + 5);
    // An empty slot draws a quad of zero size and does not move the pen.
    Laid empty = Layout(font.get(), "^999A\x7f" "B", 0, 0);
    ASSERT_EQ(empty.quads.size(), 4u);
    EXPECT_FLOAT_EQ(empty.quads[0].right - empty.quads[0].left, 0);
    EXPECT_FLOAT_EQ(empty.quads[1].left, 0);
    EXPECT_FLOAT_EQ(empty.quads[3].left, 10);
}

TEST_F(TextLayout, QuadsFollowScaleOffsetAndTextureRows)
{
    auto font = FixedFont();
    font->glyphs[70].xOffset = 3;
    Laid laid = Layout(font.get(), "AF\nA", 100, 10, kTextAlignLeft, 640, {2, 1.5f});
    ASSERT_EQ(laid.quads.size(), 3u);
    const TextQuad& a = laid.quads[0];
    EXPECT_FLOAT_EQ(a.left, 100);
    EXPECT_FLOAT_EQ(a.right, 116);
    EXPECT_FLOAT_EQ(a.top, 10);
    EXPECT_FLOAT_EQ(a.bottom, 40);
    EXPECT_FLOAT_EQ(a.s0, 65.0f / 2048);
    EXPECT_FLOAT_EQ(a.s1, 73.0f / 2048);
    EXPECT_FLOAT_EQ(a.t0, 1 - 16.0f / 256); // rows are stored bottom first
    EXPECT_FLOAT_EQ(a.t1, 1 - 36.0f / 256);
    EXPECT_FLOAT_EQ(laid.quads[1].left, 120 - 6); // moved left by xOffset x scale
    EXPECT_FLOAT_EQ(laid.quads[2].top, 40);       // line height x scale.y
    EXPECT_FLOAT_EQ(laid.pen.cursor.x, 120);
    EXPECT_FLOAT_EQ(laid.pen.cursor.y, 40);
}

TEST_F(TextLayout, WidthsStopAtRealLineFeedsAndSpacesOnly)
{
    auto font = FixedFont();
    const unsigned char* text = (const unsigned char*)"AB^010CD\nEF";
    EXPECT_FLOAT_EQ(MeasureGlyphRun(font.get(), 1, text, false), 40);
    EXPECT_FLOAT_EQ(MeasureGlyphRun(font.get(), 0.5f, text, false), 20);
    EXPECT_FLOAT_EQ(MeasureGlyphRun(font.get(), 1, (const unsigned char*)"AB^032CD EF", true), 45);
    EXPECT_FLOAT_EQ(MeasureGlyphRun(font.get(), 1, (const unsigned char*)"AB CD", true), 20);
}

class Renderer : public GameStateTest {
protected:
    void SetUp() override
    {
        renderer.reset(new TextRenderer);
        renderer->fonts[0] = *FixedFont();
    }
    std::unique_ptr<TextRenderer> renderer;
};

TEST_F(Renderer, StartsWithItsDefaults)
{
    TextRenderer& r = *renderer;
    EXPECT_FLOAT_EQ(r.scale.x, 1);
    EXPECT_FLOAT_EQ(r.scale.y, 1);
    EXPECT_FLOAT_EQ(r.bounds[1], 640); // x1
    EXPECT_EQ(r.align, kTextAlignLeft);
    EXPECT_FALSE(r.in2D);
    EXPECT_FLOAT_EQ(r.colourTop.w, 1);
    EXPECT_FLOAT_EQ(r.minScale, 0);
    EXPECT_FALSE(r.lockAspect);
}

TEST_F(Renderer, DataTextIsMeasuredAsDrawnAndCutAt2047)
{
    EXPECT_FLOAT_EQ(renderer->Measure("%s", "100%"), 40);
    EXPECT_FLOAT_EQ(renderer->MeasureText("100%"), 40);
    EXPECT_FLOAT_EQ(renderer->Measure("%d%%", 100), 40);
    EXPECT_FLOAT_EQ(renderer->Measure("%s", "AB\nCDE"), 20);
    std::string big(3000, 'A');
    EXPECT_FLOAT_EQ(renderer->Measure("%s", big.c_str()), 20470);
    EXPECT_FLOAT_EQ(renderer->MeasureText(big.c_str()), 20470);
    renderer->SetScale(0.5f, 1, true);
    EXPECT_FLOAT_EQ(renderer->MeasureWord("AB CD"), 10);
}

TEST_F(Renderer, PrintOutsideTheDrawingStateLeavesThePen)
{
    renderer->SetPosition(10, 20);
    renderer->Print("%s", "ABC");
    renderer->PrintText("ABC");
    EXPECT_FLOAT_EQ(renderer->cursor.x, 10);
    EXPECT_FLOAT_EQ(renderer->cursor.y, 20);
    // Begin with a font picture the texture table does not know stays closed.
    renderer->Begin(0);
    EXPECT_FALSE(renderer->in2D);
    renderer->End();
    EXPECT_FALSE(renderer->in2D);
}

TEST_F(Renderer, ScaleRespectsTheLanguageMinimumUnlessExact)
{
    struct Case {
        float minScale;
        bool lockAspect;
        float sx, sy;
        bool exact;
        float wantX, wantY;
    };
    const Case cases[] = {
        {0.75f, true, 0.5f, 0.5f, false, 0.75f, 0.75f},
        {0.75f, true, 0.5f, 0.5f, true, 0.5f, 0.5f},
        {0.75f, true, 1.25f, 1.5f, false, 1.5f, 1.5f},
        {0.75f, false, 0.5f, 1.0f, false, 0.75f, 1.0f},
        {0, false, 1.25f, 1.5f, false, 1.25f, 1.5f},
    };
    for (const Case& c : cases) {
        renderer->minScale = c.minScale;
        renderer->lockAspect = c.lockAspect;
        renderer->SetScale(c.sx, c.sy, c.exact);
        EXPECT_FLOAT_EQ(renderer->scale.x, c.wantX);
        EXPECT_FLOAT_EQ(renderer->scale.y, c.wantY);
    }
}

TEST_F(Renderer, SettersStoreWhatTheyAreGiven)
{
    renderer->SetBounds(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(renderer->bounds[0], 1);
    EXPECT_FLOAT_EQ(renderer->bounds[1], 3); // x1, the wrap bound
    EXPECT_FLOAT_EQ(renderer->bounds[2], 2);
    EXPECT_FLOAT_EQ(renderer->bounds[3], 4);

    Vec4 red = {1, 0, 0, 1}, blue = {0, 0, 1, 0.5f};
    renderer->SetColor(&red, &blue);
    EXPECT_FLOAT_EQ(renderer->colourBottom.z, 1);
    renderer->SetColor(nullptr, &red); // nothing
    EXPECT_FLOAT_EQ(renderer->colourTop.x, 1);
    EXPECT_FLOAT_EQ(renderer->colourBottom.z, 1);
    renderer->SetColor(&blue, nullptr); // bottom takes top
    EXPECT_FLOAT_EQ(renderer->colourBottom.w, 0.5f);
    EXPECT_FLOAT_EQ(renderer->colourTop.z, 1);

    renderer->SetPosition(5, 6);
    EXPECT_FLOAT_EQ(renderer->lineStart.x, 5);
    EXPECT_FLOAT_EQ(renderer->cursor.y, 6);
    EXPECT_EQ(renderer->GlyphIndexAt("^256"), 256);
    EXPECT_STREQ(renderer->NextGlyph("^256x"), "x");
    EXPECT_STREQ(renderer->NextGlyph("^25"), "25");
}
