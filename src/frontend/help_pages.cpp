// The help layouts and their drawing: pictures upright in their boxes and
// interface texts wrapped at the right edge of theirs.
#include "help_pages.h"

#include "menu.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"

#include <GL/gl.h>

const Vec4 gHelpTextTop = {1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 gHelpTextBottom = {0.5f, 1.0f, 1.0f, 1.0f};

enum { kTC = HelpText | HelpCentred, kT = HelpText, kP = HelpPicture };

#define TEXT(flags, x, y, w, h, scale, line) {flags, x, y, w, h, 0, scale, gTextLines[line]}
#define PICTURE(x, y, w, h, tex) {kP, x, y, w, h, tex, 0.0f, nullptr}
#define END {HelpEnd, 0, 0, 0, 0, 0, 0.0f, nullptr}

// Welcome and controls.
static const HelpElement sLayout0[] = {
    TEXT(kTC, 320, 70, 640, 50, 1.0f, 15),
    TEXT(kT, 440, 190, 280, 200, 0.7f, 16),
    TEXT(kTC, 320, 480, 640, 200, 0.5f, 17),
    PICTURE(160, 240, 200, 200, 3),
    PICTURE(362, 275, 200, 200, 34),
    TEXT(kTC, 424, 275, 640, 200, 0.75f, 83),
    TEXT(kTC, 296, 275, 640, 200, 0.75f, 84),
    TEXT(kTC, 360, 305, 640, 200, 0.5f, 85),
    TEXT(kTC, 360, 335, 640, 200, 0.5f, 86),
    TEXT(kTC, 360, 360, 640, 200, 0.5f, 87),
    TEXT(kTC, 360, 402, 640, 200, 0.5f, 88),
    TEXT(kTC, 360, 444, 640, 200, 0.5f, 89),
    END,
};

// Shields.
static const HelpElement sLayout1[] = {
    TEXT(kTC, 320, 480, 640, 200, 0.5f, 17),
    TEXT(kTC, 320, 120, 320, 50, 1.0f, 18),
    TEXT(kT, 440, 240, 280, 200, 0.7f, 19),
    PICTURE(140, 170, 60, 60, 11),
    TEXT(kTC, 140, 230, 500, 60, 0.5f, 20),
    PICTURE(200, 240, 60, 60, 15),
    TEXT(kTC, 200, 300, 500, 60, 0.5f, 21),
    PICTURE(140, 310, 60, 60, 17),
    TEXT(kTC, 140, 370, 500, 60, 0.5f, 22),
    PICTURE(280, 310, 60, 60, 16),
    TEXT(kTC, 280, 370, 500, 60, 0.5f, 23),
    PICTURE(360, 270, 60, 60, 14),
    TEXT(kTC, 360, 330, 500, 60, 0.5f, 24),
    PICTURE(440, 240, 60, 60, 13),
    TEXT(kTC, 440, 300, 500, 60, 0.5f, 25),
    PICTURE(520, 270, 60, 60, 12),
    TEXT(kTC, 520, 330, 500, 60, 0.5f, 26),
    END,
};

// Staying healthy.
static const HelpElement sLayout2[] = {
    TEXT(kTC, 320, 480, 640, 200, 0.5f, 17),
    TEXT(kTC, 320, 120, 320, 50, 1.0f, 29),
    PICTURE(280, 200, 100, 100, 38),
    TEXT(kT, 440, 240, 280, 200, 0.6f, 30),
    PICTURE(160, 240, 200, 200, 3),
    END,
};

// Monsters; the footer's box is wider than the screen.
static const HelpElement sLayout3[] = {
    TEXT(kTC, 320, 480, 1000, 200, 0.5f, 17),
    TEXT(kTC, 320, 120, 320, 50, 1.0f, 27),
    TEXT(kT, 440, 240, 280, 200, 0.7f, 28),
    PICTURE(160, 240, 200, 200, 3),
    PICTURE(430, 240, 200, 100, 35),
    END,
};

// Setbacks.
static const HelpElement sLayout4[] = {
    TEXT(kTC, 320, 480, 640, 200, 0.5f, 17),
    TEXT(kTC, 320, 100, 320, 50, 1.0f, 31),
    PICTURE(440, 240, 200, 100, 36),
    TEXT(kT, 440, 220, 280, 200, 0.7f, 32),
    PICTURE(160, 240, 200, 200, 3),
    END,
};

// Weapons.
static const HelpElement sLayout5[] = {
    TEXT(kTC, 320, 480, 640, 200, 0.5f, 17),
    PICTURE(400, 256, 100, 100, 37),
    TEXT(kTC, 320, 120, 320, 50, 1.0f, 33),
    TEXT(kT, 440, 240, 280, 200, 0.7f, 34),
    PICTURE(160, 240, 200, 200, 3),
    END,
};

// Customising.
static const HelpElement sLayout6[] = {
    TEXT(kTC, 320, 70, 640, 50, 1.0f, 35),
    PICTURE(320, 320, 100, 50, 39),
    TEXT(kT, 420, 190, 330, 200, 0.7f, 36),
    PICTURE(160, 240, 200, 200, 3),
    END,
};

#undef TEXT
#undef PICTURE
#undef END

// Seven layouts in help-page order, then a null entry, so a walk over the array can stop at the
// null without knowing the count.
const HelpElement* const gHelpLayouts[kHelpLayoutCount + 1] = {
    sLayout0, sLayout1, sLayout2, sLayout3, sLayout4, sLayout5, sLayout6, nullptr,
};

// Any index outside 0 to 6 yields null, so a caller can pass an unchecked page index and
// DrawHelpPage then draws nothing.
const HelpElement* HelpLayoutAt(int index)
{
    if (index < 0 || index >= kHelpLayoutCount)
        return nullptr;
    return gHelpLayouts[index];
}

void PlaceHelpText(const HelpElement* e, HelpTextPlacement* out)
{
    // Halves truncate towards zero: a width of 280 gives 140 each side, while an odd width of 201
    // gives 100, so the box spans 200 rather than 201.
    int w2 = e->width / 2;
    int h2 = e->height / 2;
    out->bounds[0] = (float)(e->x - w2);
    out->bounds[1] = (float)(e->y - h2);
    out->bounds[2] = (float)(e->x + w2);
    out->bounds[3] = (float)(e->y + h2);
    // In y-down space the pen starts on the box's top edge, so lines flow downward from the top of
    // the box.
    out->penY = (float)(e->y - h2);
    // A centred text keeps the pen on the box centre and leaves the centring to kTextAlignCentre,
    // while a left text starts at the left edge. For example, the kT element at x 440 with width
    // 280 gets pen x 300 and bounds 300 to 580, so it wraps at 580.
    if (e->flags & HelpCentred) {
        out->align = kTextAlignCentre;
        out->penX = (float)e->x;
    } else {
        out->align = kTextAlignLeft;
        out->penX = (float)(e->x - w2);
    }
}

// Texture row t = 0 goes on the bottom edge (y + h2 in y-down space) and t = 1 on the top edge, so
// the picture comes out upright in its box.
static void DrawHelpPicture(const HelpElement* e)
{
    int w2 = e->width / 2;
    int h2 = e->height / 2;
    BindTexture(e->texture, false);
    glEnable(GL_TEXTURE_2D);
    // Opaque white, so the texture is drawn unmodulated whatever colour an earlier element left
    // behind.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f((float)(e->x - w2), (float)(e->y + h2));
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f((float)(e->x + w2), (float)(e->y + h2));
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f((float)(e->x + w2), (float)(e->y - h2));
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f((float)(e->x - w2), (float)(e->y - h2));
    glEnd();
}

void Menu::DrawHelpPage(const HelpElement* layout)
{
    // A null layout, such as HelpLayoutAt returns for an out-of-range index, draws nothing.
    if (!layout)
        return;
    TextRenderer* tr = gTextRenderer;
    for (const HelpElement* e = layout; !(e->flags & HelpEnd); e++) {
        if (e->flags & HelpText) {
            // A text is skipped when there is no renderer or its line is null, but pictures in the
            // same layout are still drawn.
            if (!tr || !e->text)
                continue;
            HelpTextPlacement place;
            PlaceHelpText(e, &place);
            // Each text gets its own Begin and End, with colour, scale, bounds, alignment and pen
            // all set afresh, so no setting carries over from one element to the next.
            tr->Begin(0);
            tr->SetColor(&gHelpTextTop, &gHelpTextBottom);
            tr->SetScale(e->textScale, e->textScale, false);
            tr->SetBounds(place.bounds[0], place.bounds[1], place.bounds[2], place.bounds[3]);
            tr->SetAlign(place.align);
            tr->SetPosition(place.penX, place.penY);
            tr->PrintText(e->text);
            tr->End();
        } else if (e->flags & HelpPicture) {
            DrawHelpPicture(e);
        }
    }
    // Once the page is done, the bounds go back to 100, 100 to 640, 480, so later text does not
    // wrap at the last help box's right edge.
    if (tr)
        tr->SetBounds(100.0f, 100.0f, 640.0f, 480.0f);
}
