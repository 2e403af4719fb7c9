// The overlay pages: their texts, fading in with the page, and their
// buttons flying to the page's layout, drawn over the current menu screen.
#include "overlay_pages.h"

#include "frame_timer.h"
#include "help_pages.h"
#include "hud.h"
#include "menu.h"
#include "menu_drawing.h"
#include "random.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/gl.h>
#include <cstring>

// Draws the overlay page chosen by gMenuPage over the current menu screen: DrawPage squares the
// page fade into a text alpha and hands it to one function per page. Text pages print through the
// shared text renderer between Begin and End, then move their buttons toward fixed layout spots
// and sizes with the Menu's animate calls and draw them. The fortune page adds one letter to
// gTypewriterCount each time a random timer runs out, and TypewriterText cuts the fortune to that
// many glyphs plus a cursor. The thanks page picks a sub-page from gThanksPageIndex, with
// BetaTesterRange slicing the beta-test list.
int32_t gTypewriterCount = 0;
float gTypeTimer = 0.0f;

const char* const gCharityAddress = "www.brightkite.example.org";

// Two blocks of 25 and 24 lines; the last lines are left empty so that the
// blocks end above the page's buttons.
const char* const gThanksBlocks[kThanksBlockCount] = {
    "Game Design\nThe Kip Team\n\nProgramming\nThe Kip Team\n\nArt Direction\nThe Kip Team\n\n"
    "Level Design\nThe Kip Team\n\nMusic and Sound\nThe Kip Team\n\nSpecial Thanks\n"
    "Every Brightkite family\n\n\n\n\n\n\n\n",
    "Brightkite Staff\nThe Brightkite Team\n\nMedical Advisors\nThe Brightkite Doctors\n\n"
    "Nursing Advice\nThe Brightkite Nurses\n\nStories and Ideas\nThe Kids of Brightkite\n\n"
    "Technology\nOpenGL, GLUT and libjpeg\n\nSounds\nOpenAL Soft\n\n\n\n\n\n\n",
};

// Drawn beside gThanksNames row by row: role i and name i share y 120 + 11 * i, so the empty
// strings keep the rows aligned, and the last role heads the run of names below it.
const char* const gThanksRoles[kThanksRoleCount + 1] = {
    "Character Art", "", "Sound Effects", "", "Macintosh Programming", "", "Voice", "",
    "Translations", nullptr,
};

// The null ends the drawing loop; empty strings are blank rows.
const char* const gThanksNames[kThanksNameCount + 1] = {
    "Rita Kay", "", "Sam Lowe", "", "Omar Fell", "", "Kip Brightkite", "",
    "Anna Berg", "Jonas Holm", "Marie Duval", "Pierre Noel", "Lucia Rossi", "Marco Bianchi",
    "Olga Petrova", "Ivan Sokolov", "Yuki Tanaka", "Hiro Sato", "Eva Novak", "Tomas Dvorak",
    "Ines Costa", "Joao Silva", "Sofia Garcia", "Pablo Ruiz", "Lea Wagner", nullptr,
};

// 268 names, drawn 135 per sub-page in columns of 27: sub-page 2 shows 0 to 134 and sub-page 3
// shows 135 to 267.
const char* const gBetaTesters[kBetaTesterCount] = {
    "Ada A.", "Ben A.", "Cleo A.", "Dev A.", "Elin A.", "Finn A.",
    "Gus A.", "Hana A.", "Ivo A.", "Juno A.", "Kai A.", "Lena A.",
    "Milo A.", "Nora A.", "Otto A.", "Pia A.", "Quin A.", "Rosa A.",
    "Sami A.", "Tess A.", "Uma A.", "Vic A.", "Wren A.", "Xia A.",
    "Yuri A.", "Zoe A.", "Ada B.", "Ben B.", "Cleo B.", "Dev B.",
    "Elin B.", "Finn B.", "Gus B.", "Hana B.", "Ivo B.", "Juno B.",
    "Kai B.", "Lena B.", "Milo B.", "Nora B.", "Otto B.", "Pia B.",
    "Quin B.", "Rosa B.", "Sami B.", "Tess B.", "Uma B.", "Vic B.",
    "Wren B.", "Xia B.", "Yuri B.", "Zoe B.", "Ada C.", "Ben C.",
    "Cleo C.", "Dev C.", "Elin C.", "Finn C.", "Gus C.", "Hana C.",
    "Ivo C.", "Juno C.", "Kai C.", "Lena C.", "Milo C.", "Nora C.",
    "Otto C.", "Pia C.", "Quin C.", "Rosa C.", "Sami C.", "Tess C.",
    "Uma C.", "Vic C.", "Wren C.", "Xia C.", "Yuri C.", "Zoe C.",
    "Ada D.", "Ben D.", "Cleo D.", "Dev D.", "Elin D.", "Finn D.",
    "Gus D.", "Hana D.", "Ivo D.", "Juno D.", "Kai D.", "Lena D.",
    "Milo D.", "Nora D.", "Otto D.", "Pia D.", "Quin D.", "Rosa D.",
    "Sami D.", "Tess D.", "Uma D.", "Vic D.", "Wren D.", "Xia D.",
    "Yuri D.", "Zoe D.", "Ada E.", "Ben E.", "Cleo E.", "Dev E.",
    "Elin E.", "Finn E.", "Gus E.", "Hana E.", "Ivo E.", "Juno E.",
    "Kai E.", "Lena E.", "Milo E.", "Nora E.", "Otto E.", "Pia E.",
    "Quin E.", "Rosa E.", "Sami E.", "Tess E.", "Uma E.", "Vic E.",
    "Wren E.", "Xia E.", "Yuri E.", "Zoe E.", "Ada F.", "Ben F.",
    "Cleo F.", "Dev F.", "Elin F.", "Finn F.", "Gus F.", "Hana F.",
    "Ivo F.", "Juno F.", "Kai F.", "Lena F.", "Milo F.", "Nora F.",
    "Otto F.", "Pia F.", "Quin F.", "Rosa F.", "Sami F.", "Tess F.",
    "Uma F.", "Vic F.", "Wren F.", "Xia F.", "Yuri F.", "Zoe F.",
    "Ada G.", "Ben G.", "Cleo G.", "Dev G.", "Elin G.", "Finn G.",
    "Gus G.", "Hana G.", "Ivo G.", "Juno G.", "Kai G.", "Lena G.",
    "Milo G.", "Nora G.", "Otto G.", "Pia G.", "Quin G.", "Rosa G.",
    "Sami G.", "Tess G.", "Uma G.", "Vic G.", "Wren G.", "Xia G.",
    "Yuri G.", "Zoe G.", "Ada H.", "Ben H.", "Cleo H.", "Dev H.",
    "Elin H.", "Finn H.", "Gus H.", "Hana H.", "Ivo H.", "Juno H.",
    "Kai H.", "Lena H.", "Milo H.", "Nora H.", "Otto H.", "Pia H.",
    "Quin H.", "Rosa H.", "Sami H.", "Tess H.", "Uma H.", "Vic H.",
    "Wren H.", "Xia H.", "Yuri H.", "Zoe H.", "Ada J.", "Ben J.",
    "Cleo J.", "Dev J.", "Elin J.", "Finn J.", "Gus J.", "Hana J.",
    "Ivo J.", "Juno J.", "Kai J.", "Lena J.", "Milo J.", "Nora J.",
    "Otto J.", "Pia J.", "Quin J.", "Rosa J.", "Sami J.", "Tess J.",
    "Uma J.", "Vic J.", "Wren J.", "Xia J.", "Yuri J.", "Zoe J.",
    "Ada K.", "Ben K.", "Cleo K.", "Dev K.", "Elin K.", "Finn K.",
    "Gus K.", "Hana K.", "Ivo K.", "Juno K.", "Kai K.", "Lena K.",
    "Milo K.", "Nora K.", "Otto K.", "Pia K.", "Quin K.", "Rosa K.",
    "Sami K.", "Tess K.", "Uma K.", "Vic K.", "Wren K.", "Xia K.",
    "Yuri K.", "Zoe K.", "Ada L.", "Ben L.", "Cleo L.", "Dev L.",
    "Elin L.", "Finn L.", "Gus L.", "Hana L.",
};

void TypewriterText(const char* fortune, int count, char* out, size_t outSize)
{
    // With no output buffer nothing is written.
    if (!out || outSize == 0)
        return;
    // The output is empty from here on, so a null fortune or a negative count shows nothing.
    out[0] = '\0';
    if (!fortune || count < 0)
        return;
    // A local copy cut to 2047 characters, so the glyph walk below never runs past a bound.
    char text[kFortuneTextSize + 1];
    size_t n = strlen(fortune);
    if (n > kFortuneTextSize - 1)
        n = kFortuneTextSize - 1;
    memcpy(text, fortune, n);
    text[n] = '\0';
    // Letters as the text renderer draws them: a glyph escape (the form a
    // letter beyond 8 bits takes in a text line) is one letter.
    const unsigned char* start = (const unsigned char*)text;
    const unsigned char* p = start;
    // Each step moves one glyph. For "Hi!" a count of 2 stops before '!' and gives "Hi_"; a count
    // of 3 or more reaches the end and gives "Hi!" with no cursor.
    for (int letter = 0; letter < count && *p != 0; letter++)
        p = NextGlyphAt(p);
    size_t end = (size_t)(p - start);
    bool cursor = *p != 0; // letters are still to come
    // One byte is kept for the terminator; the cursor is added only if a byte is still free after
    // the text.
    size_t room = outSize - 1;
    if (end > room)
        end = room;
    memcpy(out, text, end);
    if (cursor && end < room)
        out[end++] = '_';
    out[end] = '\0';
}

void BetaTesterRange(int thanksPage, int* first, int* last)
{
    // Sub-pages below 2 are treated as sub-page 2.
    int p = thanksPage - 2;
    if (p < 0)
        p = 0;
    *first = 135 * p;
    *last = *first + 135;
    // Both ends are clamped to the list. Page 3 gives 135 to 268, which is 133 names; from page 4
    // on, both ends become 268 and the range is empty.
    if (*first > kBetaTesterCount)
        *first = kBetaTesterCount;
    if (*last > kBetaTesterCount)
        *last = kBetaTesterCount;
}

// The page texts' pen: colours, scale, alignment and place, then the text.
static void Colours(float tr, float tg, float tb, float br, float bg, float bb, float a)
{
    // Both colours carry the same alpha, so a whole line fades with the page.
    const Vec4 top = {tr, tg, tb, a};
    const Vec4 bottom = {br, bg, bb, a};
    gTextRenderer->SetColor(&top, &bottom);
}

static void At(const char* text, float x, float y)
{
    // A null text, such as an unset text line, draws nothing.
    if (!text)
        return;
    gTextRenderer->SetPosition(x, y);
    gTextRenderer->PrintText(text);
}

// Animates a page button to its place and size, then draws it.
static void PageButton(Menu* m, int id, float x, float y, float posSpeed, float size,
                       float sizeSpeed)
{
    // Width and height get the same size, so page buttons stay square. The button is drawn after
    // this frame's animation step.
    m->AnimateButtonPosition(id, x, y, posSpeed);
    m->AnimateButtonSize(id, size, size, sizeSpeed);
    m->DrawButton(id, false);
}

static void DrawCharityPage(Menu* m, float a)
{
    TextRenderer* tr = gTextRenderer;
    tr->Begin(0);
    tr->SetBounds(100.0f, 100.0f, 640.0f, 480.0f);
    Colours(1, 1, 1, 0.5f, 0.5f, 1, a);
    tr->SetAlign(kTextAlignCentre);
    tr->SetScale(1.0f, 1.0f, false);
    At(gTextLines[52], 320.0f, 20.0f);
    tr->SetScale(1.25f, 1.5f, false);
    At(gTextLines[53], 320.0f, 40.0f);
    tr->SetScale(0.6f, 0.6f, false);
    Colours(1, 1, 1, 0.7f, 0.7f, 0.7f, a);
    At(gCharityAddress, 320.0f, 80.0f);
    Colours(1, 1, 1, 0.5f, 0.5f, 1, a);
    tr->SetScale(0.6f, 0.6f, false);
    tr->SetAlign(kTextAlignLeft);
    // Narrower bounds for the left-aligned body paragraph. The full bounds come back before the
    // centred captions.
    tr->SetBounds(100.0f, 100.0f, 540.0f, 380.0f);
    At(gTextLines[54], 100.0f, 100.0f);
    tr->SetBounds(100.0f, 100.0f, 640.0f, 480.0f);
    tr->SetAlign(kTextAlignCentre);
    tr->SetScale(0.5f, 0.5f, false);
    Colours(1, 1, 1, 1, 1, 0.5f, a);
    At(gTextLines[55], 320.0f, 245.0f);
    At(gTextLines[56], 320.0f, 365.0f);
    At(gTextLines[57], 200.0f, 355.0f);
    At(gTextLines[58], 440.0f, 355.0f);
    tr->End();

    // The text pass has ended, so this icon quad is drawn with plain GL, untinted, from texture
    // 40.
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    BindTexture(40, false);
    DrawQuad(470.0f, 40.0f, 16.0f, 16.0f);

    // Button 64 takes the same bottom-centre spot, (320, 440), on every page except quit.
    PageButton(m, 67, 320.0f, 320.0f, 500.0f, 96.0f, 200.0f);
    PageButton(m, 69, 200.0f, 320.0f, 500.0f, 64.0f, 200.0f);
    PageButton(m, 68, 440.0f, 320.0f, 500.0f, 64.0f, 200.0f);
    PageButton(m, 64, 320.0f, 440.0f, 500.0f, 64.0f, 200.0f);
}

static void DrawHelp(Menu* m)
{
    // The help page's content is drawn by Menu::DrawHelpPage with the layout for gHelpPageIndex.
    // It gets no fade alpha.
    m->DrawHelpPage(HelpLayoutAt(gHelpPageIndex));
    PageButton(m, 65, 440.0f, 340.0f, 500.0f, 64.0f, 500.0f);
    PageButton(m, 64, 320.0f, 440.0f, 500.0f, 96.0f, 200.0f);
}

static void DrawThanks(Menu* m, float a)
{
    TextRenderer* tr = gTextRenderer;
    tr->Begin(0);
    Colours(1, 1, 1, 0, 0, 1, a);
    tr->SetScale(1.0f, 1.0f, false);
    tr->SetAlign(kTextAlignCentre);
    At(gTextLines[67], 320.0f, 40.0f);
    int page = gThanksPageIndex;
    if (page == 0) {
        Colours(1, 1, 1, 1, 1, 0, a);
        tr->SetScale(0.5f, 0.5f, true);
        tr->SetAlign(kTextAlignCentre);
        At(gThanksBlocks[0], 220.0f, 120.0f);
        At(gThanksBlocks[1], 420.0f, 120.0f);
        tr->End();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        BindTexture(87, false);
        // Same texture mapping as DrawQuad(296, 261, 48, 48), with the corners wound the other
        // way. The square is centred on x 320, between the two credit blocks.
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(296.0f, 261.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(344.0f, 261.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(344.0f, 309.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(296.0f, 309.0f);
        glEnd();
    } else if (page == 1) {
        tr->SetScale(0.5f, 0.5f, true);
        tr->SetAlign(kTextAlignRight);
        Colours(1, 1, 1, 0, 1, 0, a);
        // Roles are right-aligned to x 312 and names left-aligned from x 328, leaving a gap around
        // the centre line. The ninth role lands at y 208, and the names carry on down to y 384.
        for (int i = 0; gThanksRoles[i]; i++)
            At(gThanksRoles[i], 312.0f, 120.0f + 11.0f * (float)i);
        tr->SetAlign(kTextAlignLeft);
        Colours(1, 1, 1, 1, 1, 0, a);
        for (int i = 0; gThanksNames[i]; i++)
            At(gThanksNames[i], 328.0f, 120.0f + 11.0f * (float)i);
        tr->End();
    } else {
        // Sub-pages 2 and 3 (any other value shows the last one's range
        // rules from its own index, which stays within the list).
        int first, last;
        BetaTesterRange(page, &first, &last);
        Colours(1, 1, 1, 0, 1, 0, a);
        tr->SetScale(0.6f, 0.6f, true);
        tr->SetAlign(kTextAlignCentre);
        At("Beta Testing", 320.0f, 120.0f);
        Colours(1, 1, 1, 1, 1, 0, a);
        tr->SetScale(0.4f, 0.4f, true);
        // k / 27 picks the column, 100 units apart, and k % 27 the row, 9 units apart. Name k = 0
        // lands at (120, 140), and k = 134 at column 4, row 26, which is (520, 374).
        for (int i = first; i < last; i++) {
            int k = i - first;
            At(gBetaTesters[i], 120.0f + 100.0f * (float)(k / 27), 140.0f + 9.0f * (float)(k % 27));
        }
        tr->End();
    }
    PageButton(m, 64, 320.0f, 440.0f, 500.0f, 96.0f, 200.0f);
    PageButton(m, 65, 440.0f, 440.0f, 500.0f, 64.0f, 500.0f);
}

static void DrawOptions(Menu* m, float a)
{
    TextRenderer* tr = gTextRenderer;
    tr->Begin(0);
    Colours(0.5f, 0.5f, 1, 0, 0, 1, a);
    tr->SetScale(1.25f, 1.5f, false);
    tr->SetAlign(kTextAlignCentre);
    At(gTextLines[60], 320.0f, 70.0f);
    Colours(1, 1, 1, 0, 1, 0, a);
    tr->SetScale(0.75f, 0.75f, false);
    tr->SetAlign(kTextAlignLeft);
    tr->SetBounds(100.0f, 100.0f, 540.0f, 380.0f);
    // Buttons 71 to 76 sit on a 150-unit arc round (320, 240) at -130 to -30 degrees in 20-degree
    // steps. k = 0 lands near (205, 144) and k = 5 near (245, 370). Each label is 28 units right
    // of and 10 up from its button.
    for (int k = 0; k < 6; k++) {
        float s, c;
        SinCosDeg(-130.0f + 20.0f * (float)k, &s, &c);
        m->AnimateButtonPosition(71 + k, 320.0f + 150.0f * s, 240.0f + 150.0f * c, 500.0f);
        m->AnimateButtonSize(71 + k, 48.0f, 48.0f, 200.0f);
        At(gTextLines[61 + k], 348.0f + 150.0f * s, 230.0f + 150.0f * c);
    }
    tr->End();
    // The text pass ends before any button is drawn; all six are animated inside the loop above
    // and drawn together here.
    m->AnimateButtonPosition(64, 320.0f, 440.0f, 500.0f);
    m->AnimateButtonSize(64, 96.0f, 96.0f, 200.0f);
    for (int k = 0; k < 6; k++)
        m->DrawButton(71 + k, false);
    m->DrawButton(64, false);
    // Restores the full bounds that this page narrowed. The thanks, fortune and quit pages set no
    // bounds of their own.
    tr->SetBounds(100.0f, 100.0f, 640.0f, 480.0f);
}

static void DrawFortune(Menu* m, float a)
{
    // Only one letter is added per frame. The timer is reset rather than added to, so a long frame
    // does not type several letters.
    gTypeTimer -= gDt;
    if (gTypeTimer < 0.0f) {
        gTypewriterCount += 1;
        // If RandomInt yields 0 to 2^31 - 1, f is in [0, 1) and the next delay is from 0.1 to just
        // under 0.5 seconds.
        float f = (float)RandomInt() / 2147483648.0f;
        gTypeTimer = 0.1f + 0.4f * f;
    }
    const char* fortune = nullptr;
    // An index outside the 15 fortunes shows an empty text with no cursor.
    if (gFortuneIndex >= 0 && gFortuneIndex < 15)
        fortune = gFortunes[gFortuneIndex];
    // 2050 bytes leave room for a 2047-character fortune, the cursor and the terminator.
    static char shown[kFortuneTextSize + 2];
    TypewriterText(fortune ? fortune : "", gTypewriterCount, shown, sizeof shown);

    TextRenderer* tr = gTextRenderer;
    tr->Begin(0);
    Colours(0.5f, 0.5f, 1, 0, 0, 1, a);
    tr->SetScale(1.25f, 1.5f, false);
    tr->SetAlign(kTextAlignCentre);
    At(gTextLines[59], 320.0f, 120.0f);
    Colours(1, 1, 1, 1, 1, 0, a);
    tr->SetScale(1.0f, 1.0f, false);
    At(shown, 320.0f, 240.0f);
    tr->End();
    PageButton(m, 64, 320.0f, 440.0f, 500.0f, 96.0f, 200.0f);
}

static void DrawQuit(Menu* m, float a)
{
    TextRenderer* tr = gTextRenderer;
    tr->Begin(0);
    Colours(1, 1, 1, 1, 1, 0.5f, a);
    tr->SetAlign(kTextAlignCentre);
    tr->SetScale(1.0f, 1.0f, false);
    At(gTextLines[68], 320.0f, 150.0f);
    tr->End();
    // Button 62 goes to the centre at 128 units and button 63 to its left at 64.
    m->AnimateButtonPosition(62, 320.0f, 270.0f, 500.0f);
    m->AnimateButtonPosition(63, 220.0f, 270.0f, 500.0f);
    m->AnimateButtonSize(62, 128.0f, 128.0f, 500.0f);
    m->AnimateButtonSize(63, 64.0f, 64.0f, 500.0f);
    m->DrawButton(62, false);
    m->DrawButton(63, false);
}

void Menu::DrawPage()
{
    // Without a text renderer no page is drawn, not even its buttons.
    if (!gTextRenderer)
        return;
    // Squaring keeps early text faint: a fade of 0.5 gives alpha 0.25. Pages other than 2 to 7
    // draw nothing here.
    float a = gPageFade * gPageFade;
    switch (gMenuPage) {
    case 2: DrawCharityPage(this, a); break;
    case 3: DrawHelp(this); break;
    case 4: DrawThanks(this, a); break;
    case 5: DrawOptions(this, a); break;
    case 6: DrawFortune(this, a); break;
    case 7: DrawQuit(this, a); break;
    default: break;
    }
}
