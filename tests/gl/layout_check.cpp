// Every menu screen, overlay page and help layout in each shipped language,
// drawn with the game's own data: each text's ink, laid out by the game's own
// text layout, must stay inside the window and clear of the drawn part of
// every picture and button (at rest and hovered) and of every other text.
// Screenshots of every screen, plain and with the boxes drawn over them, are
// left in <build>/layout-out/<language>/ for a person to look at.
//
// Left out on purpose: the full-screen pictures and the page backdrop, which
// the texts are printed on by design; the screen's own buttons under an open
// page, faded to 0.05; the you-win screen's bouncing pictures, the sparkles
// and the swarms, which move across everything; the difficulty labels'
// black shadows, copies of the labels themselves.
#include "buttons.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "gl_window.h"
#include "help_pages.h"
#include "hud.h"
#include "language.h"
#include "layout_measure.h"
#include "menu.h"
#include "menu_drawing.h"
#include "overlay_pages.h"
#include "player.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <vector>

namespace {

using namespace layout;

// How far two things may run into each other (in both directions at once)
// before the check calls it an overlap; anti-aliased edges and the font's
// side bearings stay below it.
const float kTolerance = 3.0f;
// A picture pixel counts as drawn from this brightness or alpha on.
const float kDrawnLevel = 0.2f;
// Over a picture that the layout puts under a text on purpose, the text
// must stand on a part darker than this.
const float kUnderlayLevel = 0.4f;

// The built-in English table, as it stands before any language is chosen.
struct BuiltInTexts {
    char lines[kTextLineCount][kTextLineSize];
    BuiltInTexts() { memcpy(lines, gTextLines, sizeof lines); }
};
const BuiltInTexts sBuiltIn;

// What one screen shows, as far as the check is concerned.
struct Layout {
    std::vector<TextItem> texts;
    std::vector<PictureItem> pictures;
    // Hovered states: a button grown by its hover scale with the glow over
    // it, and the caption it shows. Each is checked on its own, with the
    // rest of the screen at rest.
    struct Hover {
        int button;
        PictureItem grown;
        bool hasCaption;
        TextItem caption;
    };
    std::vector<Hover> hovers;
};

bool Overlaps(const Rect& r)
{
    return !r.Empty() && r.W() > kTolerance && r.H() > kTolerance;
}

// ---- the screens ----

struct Scene {
    std::string name;
    int screen;
    int page;
    int help;
    int thanks;
    int fortune;
    int players;
    int hovered = 0; // a button held under the mouse, for a look at its glow and caption
};

std::vector<Scene> AllScenes()
{
    std::vector<Scene> scenes = {
        {"s00_splash", 0, 0, 0, 0, 0, 1},
        {"s01_title", 1, 0, 0, 0, 0, 1},
        {"s04_main_menu", 4, 0, 0, 0, 0, 1},
        {"s05_new_or_continue", 5, 0, 0, 0, 0, 1},
        {"s06_players", 6, 0, 0, 0, 0, 1},
        {"s07_customise_one", 7, 0, 0, 0, 0, 1},
        {"s08_customise_two", 8, 0, 0, 0, 0, 2},
        {"s09_difficulty_one", 9, 0, 0, 0, 0, 1},
        {"s09_difficulty_two", 9, 0, 0, 0, 0, 2},
        {"s10_pause_one", 10, 0, 0, 0, 0, 1},
        {"s10_pause_two", 10, 0, 0, 0, 0, 2},
        {"s11_you_win", 11, 0, 0, 0, 0, 1},
        {"p2_charity", 4, 2, 0, 0, 0, 1},
        {"p5_options", 4, 5, 0, 0, 0, 1},
        {"p7_quit", 4, 7, 0, 0, 0, 1},
    };
    for (int i = 0; i < kHelpLayoutCount; i++)
        scenes.push_back({"p3_help_" + std::to_string(i), 4, 3, i, 0, 0, 1});
    for (int i = 0; i < 4; i++)
        scenes.push_back({"p4_thanks_" + std::to_string(i), 4, 4, 0, i, 0, 1});
    // A few hovered buttons beside texts, to look at.
    scenes.push_back({"h04_main_menu_fortune", 4, 0, 0, 0, 0, 1, 6});
    scenes.push_back({"h05_new_or_continue_options", 5, 0, 0, 0, 0, 1, 5});
    scenes.push_back({"h09_difficulty_hard", 9, 0, 0, 0, 0, 1, 19});
    scenes.push_back({"h10_pause_fortune", 10, 0, 0, 0, 0, 1, 6});
    scenes.push_back({"h2_charity_donation", 4, 2, 0, 0, 0, 1, 67});
    scenes.push_back({"h3_help_0_next", 4, 3, 0, 0, 0, 1, 65});
    scenes.push_back({"h3_help_1_back", 4, 3, 1, 0, 0, 1, 64});
    for (int i = 0; i < kFortuneCount; i++) {
        char name[32];
        snprintf(name, sizeof name, "p6_fortune_%02d", i + 1);
        scenes.push_back({name, 4, 6, 0, 0, i, 1});
    }
    return scenes;
}

void AddText(Layout* l, const std::string& label, const char* text, float x, float y, float scale,
             int align, float wrapX = 640.0f, bool exact = false)
{
    l->texts.push_back(LayOut(label, text, x, y, scale, scale, exact, align, wrapX));
}

std::string Slot(int n)
{
    return "text " + std::to_string(n);
}

// The drawn buttons of a screen or page (mirrored ones flagged), in the order
// the screen draws them; buttons of the screen under an open page are faded
// to 0.05 and not counted.
std::vector<std::pair<int, bool>> DrawnButtons(const Scene& s)
{
    std::vector<std::pair<int, bool>> ids;
    auto add = [&](std::initializer_list<int> list) {
        for (int id : list)
            ids.push_back({id, false});
    };
    switch (s.page) {
    case 2: add({67, 69, 68, 64}); return ids;
    case 3: add({65, 64}); return ids;
    case 4: add({64, 65}); return ids;
    case 5: add({71, 72, 73, 74, 75, 76, 64}); return ids;
    case 6: add({64}); return ids;
    case 7: add({62, 63}); return ids;
    default: break;
    }
    switch (s.screen) {
    case 4:
        add({2, 5, 7, 4, 3, 6});
        for (int i = 0; i < gNumLanguages && i < 30; i++)
            ids.push_back({kFirstFlagButton + i, false});
        break;
    case 5: add({13, 14, 11, 2, 5, 7, 4, 3, 6}); break;
    case 6: add({2, 5, 7, 4, 3, 6, 9, 10, 11}); break;
    case 7:
    case 8:
        add({2, 5, 7, 4, 3, 6, 11});
        ids.push_back({20, true});
        ids.push_back({21, false});
        ids.push_back({24, true});
        ids.push_back({25, false});
        ids.push_back({30, false});
        if (s.players == 2) {
            ids.push_back({22, true});
            ids.push_back({23, false});
            ids.push_back({26, true});
            ids.push_back({27, false});
        }
        break;
    case 9: add({17, 18, 19, 11}); break;
    case 10: add({2, 5, 7, 4, 3, 6, 12, 9, 10}); break;
    case 11: add({12}); break;
    default: break;
    }
    return ids;
}

// The texts and pictures of a scene, from where each screen and page places
// them and from the buttons' places after the screen has settled.
Layout Describe(const Scene& s)
{
    Layout l;
    const int C = kTextAlignCentre, L = kTextAlignLeft, R = kTextAlignRight;
    switch (s.page) {
    case 2:
        AddText(&l, Slot(52), gTextLines[52], 320, 20, 1.0f, C);
        l.texts.push_back(LayOut(Slot(53), gTextLines[53], 320, 40, 1.25f, 1.5f, false, C, 640));
        AddText(&l, "web address", gCharityAddress, 320, 80, 0.6f, C);
        AddText(&l, Slot(54), gTextLines[54], 100, 100, 0.6f, L, 540);
        AddText(&l, Slot(55), gTextLines[55], 320, 245, 0.5f, C);
        AddText(&l, Slot(56), gTextLines[56], 320, 365, 0.5f, C);
        AddText(&l, Slot(57), gTextLines[57], 200, 355, 0.5f, C);
        AddText(&l, Slot(58), gTextLines[58], 440, 355, 0.5f, C);
        {
            PictureItem mark;
            mark.label = "circle_r mark";
            mark.texture = 40;
            mark.quad = {470, 40, 486, 56};
            mark.additive = false;
            l.pictures.push_back(mark);
        }
        break;
    case 3: {
        const HelpElement* layout = HelpLayoutAt(s.help);
        int n = 0;
        for (const HelpElement* e = layout; e && !(e->flags & HelpEnd); e++, n++) {
            std::string label = "element " + std::to_string(n);
            if (e->flags & HelpText) {
                HelpTextPlacement place;
                PlaceHelpText(e, &place);
                int slot = -1;
                for (int k = 0; k < kTextLineCount; k++)
                    if (e->text == gTextLines[k])
                        slot = k;
                l.texts.push_back(LayOut(label + " (" + Slot(slot) + ")", e->text, place.penX,
                                         place.penY, e->textScale, e->textScale, false,
                                         place.align, place.bounds[2]));
            } else if (e->flags & HelpPicture) {
                PictureItem p;
                p.label = label + " (picture " + std::to_string(e->texture) + ")";
                p.texture = e->texture;
                int w2 = e->width / 2, h2 = e->height / 2;
                p.quad = {(float)(e->x - w2), (float)(e->y - h2), (float)(e->x + w2),
                          (float)(e->y + h2)};
                p.additive = false;
                l.pictures.push_back(p);
            }
        }
        break;
    }
    case 4:
        AddText(&l, Slot(67), gTextLines[67], 320, 40, 1.0f, C);
        if (s.thanks == 0) {
            AddText(&l, "credits left", gThanksBlocks[0], 220, 120, 0.5f, C, 640, true);
            AddText(&l, "credits right", gThanksBlocks[1], 420, 120, 0.5f, C, 640, true);
            PictureItem logo;
            logo.label = "qor_logo";
            logo.texture = 87;
            logo.quad = {296, 261, 344, 309};
            logo.additive = false;
            l.pictures.push_back(logo);
        } else if (s.thanks == 1) {
            // Each list's rows make one text: rows 11 apart at half scale
            // are closer than the font's own lines, as the layout wants.
            TextItem roles{"roles", {}, {}}, names{"names", {}, {}};
            for (int i = 0; gThanksRoles[i]; i++)
                AppendLines(&roles, LayOut("", gThanksRoles[i], 312, 120 + 11.0f * i, 0.5f, 0.5f,
                                           true, R, 640));
            for (int i = 0; gThanksNames[i]; i++)
                AppendLines(&names, LayOut("", gThanksNames[i], 328, 120 + 11.0f * i, 0.5f, 0.5f,
                                           true, L, 640));
            l.texts.push_back(roles);
            l.texts.push_back(names);
        } else {
            AddText(&l, "Beta Testing", "Beta Testing", 320, 120, 0.6f, C, 640, true);
            int first, last;
            BetaTesterRange(s.thanks, &first, &last);
            TextItem testers{"beta testers", {}, {}};
            for (int i = first; i < last; i++) {
                int k = i - first;
                AppendLines(&testers, LayOut("", gBetaTesters[i], 120.0f + 100.0f * (float)(k / 27),
                                             140.0f + 9.0f * (float)(k % 27), 0.4f, 0.4f, true, C,
                                             640));
            }
            l.texts.push_back(testers);
        }
        break;
    case 5:
        l.texts.push_back(LayOut(Slot(60), gTextLines[60], 320, 70, 1.25f, 1.5f, false, C, 640));
        for (int k = 0; k < 6; k++) {
            float sn, cs;
            SinCosDeg(-130.0f + 20.0f * (float)k, &sn, &cs);
            AddText(&l, Slot(61 + k), gTextLines[61 + k], 348.0f + 150.0f * sn,
                    230.0f + 150.0f * cs, 0.75f, L, 540);
        }
        break;
    case 6:
        l.texts.push_back(LayOut(Slot(59), gTextLines[59], 320, 120, 1.25f, 1.5f, false, C, 640));
        AddText(&l, "fortune " + Slot(1 + s.fortune), gFortunes[s.fortune], 320, 240, 1.0f, C);
        break;
    case 7:
        AddText(&l, Slot(68), gTextLines[68], 320, 150, 1.0f, C);
        break;
    default:
        break;
    }
    if (s.page == 0) {
        bool two = s.players == 2;
        switch (s.screen) {
        case 1:
            AddText(&l, "version line", "Version: Release 1 (August 10, 2004)", 320, 370, 0.7f, C);
            AddText(&l, Slot(70), gTextLines[70], 320, 420, 0.5f, C);
            break;
        case 4: {
            PictureItem centre;
            centre.label = "centre picture";
            centre.texture = 65;
            float hw = 200.0f * gMenu->imageScale, hh = 100.0f * gMenu->imageScale;
            centre.quad = {320 - hw, 240 - hh, 320 + hw, 240 + hh};
            centre.additive = false;
            l.pictures.push_back(centre);
            break;
        }
        case 5:
            AddText(&l, Slot(71), gTextLines[71], 270, 195, 1.25f, L);
            AddText(&l, Slot(72), gTextLines[72], 270, 255, 1.25f, L);
            break;
        case 7:
        case 8: {
            float c1 = two ? 180.0f : 320.0f, c2 = two ? 460.0f : 320.0f;
            AddText(&l, "player 1 name", gPlayer1->name, c1, 270, 1.0f, C);
            l.pictures.push_back(PreviewPicture(0, c1, 260));
            if (two) {
                AddText(&l, "player 2 name", gPlayer2->name, c2, 270, 1.0f, C);
                l.pictures.push_back(PreviewPicture(1, c2, 260));
            }
            break;
        }
        case 9: {
            static const int lines[3] = {81, 80, 79};
            static const float baseY[3] = {108.0f, 228.0f, 348.0f};
            for (int i = 0; i < 3; i++) {
                const char* text = gTextLines[lines[i]];
                int feeds = 0;
                for (const char* p = text; *p; p++)
                    feeds += *p == '\n';
                AddText(&l, Slot(lines[i]), text, 320, baseY[i] - 12.0f * (float)feeds, 1.0f, C);
            }
            AddText(&l, "player 1 name", gPlayer1->name, 100, 410, 1.0f, C);
            l.pictures.push_back(PreviewPicture(0, 100, 400));
            if (two) {
                AddText(&l, "player 2 name", gPlayer2->name, 540, 410, 1.0f, C);
                l.pictures.push_back(PreviewPicture(1, 540, 400));
            }
            break;
        }
        case 11: {
            PictureItem centre;
            centre.label = "centre picture";
            centre.texture = 66;
            float hw = 200.0f * gMenu->imageScale, hh = 100.0f * gMenu->imageScale;
            centre.quad = {320 - hw, 240 - hh, 320 + hw, 240 + hh};
            centre.additive = false;
            l.pictures.push_back(centre);
            break;
        }
        default:
            break;
        }
    }

    bool captions = s.page == 0 || s.page == 7;
    for (const auto& entry : DrawnButtons(s)) {
        int id = entry.first;
        const Button& b = gButtons[id];
        if (b.width <= 0 || b.height <= 0)
            continue;
        PictureItem rest = ButtonPicture(id, 1.0f);
        rest.mirrored = entry.second;
        rest.underlay = id >= 17 && id <= 19;
        l.pictures.push_back(rest);
        Layout::Hover hover;
        hover.button = id;
        hover.grown = ButtonPicture(id, 1.25f);
        hover.grown.label += " hovered";
        hover.grown.mirrored = entry.second;
        hover.grown.overlay = 67;
        hover.grown.underlay = rest.underlay;
        hover.hasCaption = captions && b.caption != nullptr;
        if (hover.hasCaption) {
            float cx = (float)b.captionX, cy = (float)b.captionY;
            if (s.page == 0)
                CaptionPlaceFor(s.screen, b.x, b.y, b.height, b.captionX, b.captionY, &cx, &cy);
            hover.caption = LayOut("caption of button " + std::to_string(id), b.caption, cx, cy,
                                   1.0f, 1.0f, false, C, 640);
        }
        l.hovers.push_back(hover);
    }
    return l;
}

// ---- forced overlaps ----

// Two elements that the layout places on top of each other whatever our
// pictures and texts hold: the positions are fixed, and so are the English
// captions and labels that the layout quotes word for word. Matched by
// language, scene name prefix and the two labels (a text's label first;
// fnmatch patterns).
struct Forced {
    const char* language;
    const char* scene;
    const char* text;
    const char* other;
    const char* reason;
};

const Forced kForced[] = {
    {"English", "[sh]04", "caption of button 6", "button 6 hovered",
     "the caption \"Message from Kip\", 240 px at scale 1, is centred at (320, 320); hovered, "
     "button 6 at (154, 340) reaches x 218"},
    {"English", "[sh]05", "text 72", "button 5*",
     "\"Continue Game\" starts at (270, 255) at scale 1.25, 256 px long, and ends inside the "
     "128-px gear button at (536, 240)"},
    {"English", "[sh]05", "text 72", "button 7 hovered",
     "\"Continue Game\" at (270, 255), scale 1.25, ends at x 526 over button 7 at (486, 340), "
     "which hovered reaches up to y 283"},
    {"English", "s0[78]", "caption of button 3", "button 3 hovered",
     "the caption \"How to Play\", 159 px, is centred at x 565, 75 px from the wrap bound at the "
     "window's edge: its last word wraps onto a second line over the hovered button"},
    {"English", "s08", "caption of button 3", "player 2 name",
     "the caption \"How to Play\" at (565, 258) and player 2's name at (460, 270) share a band; "
     "any caption over 78 px meets a name as long as Lorivanne"},
    {"English", "[sh]09", "caption of button 11", "player 1 preview",
     "the caption \"Go Back\", 108 px, under the back button at (200, 292) reaches x 146, into "
     "the sweep of player 1's turning preview at (100, 400)"},
    {"English", "[sh]10", "caption of button 3", "button 7",
     "every pause caption is printed at (320, 245), inside the ring of buttons 4 to 7; the y of "
     "\"How to Play\" (159 px) dips onto the top of button 7 at (410, 290)"},
    {"English", "[sh]10", "caption of button 6", "button *",
     "every pause caption is printed at (320, 245), inside the ring of buttons 4 to 7; "
     "\"Message from Kip\" is 240 px wide, the gap between buttons 4 and 5 about 190"},
};

bool LabelMatches(const char* pattern, const std::string& label)
{
    return fnmatch(pattern, label.c_str(), 0) == 0;
}

const Forced* FindForced(const std::string& language, const std::string& scene,
                         const std::string& text, const std::string& other)
{
    for (const Forced& f : kForced) {
        if (language != f.language || fnmatch((std::string(f.scene) + "*").c_str(), scene.c_str(), 0) != 0)
            continue;
        if (LabelMatches(f.text, text) && LabelMatches(f.other, other))
            return &f;
        if (LabelMatches(f.text, other) && LabelMatches(f.other, text))
            return &f;
    }
    return nullptr;
}

// ---- the checks ----

struct Findings {
    std::string language;
    std::vector<std::string> faults;
    std::vector<std::string> forced;
};

std::string Where(const Rect& r)
{
    char text[96];
    snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.x0, r.y0, r.x1, r.y1);
    return text;
}

void Report(Findings* f, const std::string& scene, const std::string& a, const std::string& b,
            const Rect& where, const std::string& what)
{
    const Forced* forced = FindForced(f->language, scene, a, b);
    std::string line = scene + ": " + a + " " + what + " " + b + " at " + Where(where);
    if (forced)
        f->forced.push_back(line + " [the layout puts them there: " + forced->reason + "]");
    else
        f->faults.push_back(line);
}

void CheckWindow(Findings* f, const std::string& scene, const TextItem& t)
{
    const Rect window{0, 0, 640, 480};
    for (const Rect& line : t.lines) {
        Rect inside = Intersect(line, window);
        if (line.x0 < -1 || line.y0 < -1 || line.x1 > 641 || line.y1 > 481 ||
            inside.W() < line.W() - 1 || inside.H() < line.H() - 1)
            Report(f, scene, t.label, "the window", line, "leaves");
    }
}

// Two texts must not even touch: their ink keeps a pixel of space between.
void CheckTexts(Findings* f, const std::string& scene, const TextItem& a, const TextItem& b)
{
    for (const Rect& la : a.lines)
        for (const Rect& lb : b.lines) {
            Rect both = Intersect(Grown(la, 1.0f), Grown(lb, 1.0f));
            if (!both.Empty()) {
                Report(f, scene, a.label, b.label, both, "runs into");
                return;
            }
        }
}

// A text and a picture: no glyph's ink may cover the picture's drawn part
// (or, over an underlay, its bright part) by more than the tolerance.
void CheckPicture(Findings* f, const std::string& scene, const TextItem& t, const PictureItem& p)
{
    for (const Rect& glyph : t.glyphs) {
        Rect hit = p.underlay ? DrawnPartWithin(p, glyph, true, kUnderlayLevel)
                              : DrawnPartWithin(p, glyph, false, kDrawnLevel);
        if (Overlaps(hit)) {
            Report(f, scene, t.label, p.label, hit, p.underlay ? "stands on a bright part of" : "runs into");
            return;
        }
    }
}

// A picture of the screen (not a button) and a button, at rest or hovered:
// their drawn parts must not cover each other.
void CheckPictureAndButton(Findings* f, const std::string& scene, const PictureItem& pic,
                           const PictureItem& button)
{
    Rect both = Intersect(pic.quad, button.quad);
    if (both.Empty())
        return;
    Rect a = DrawnPartWithin(pic, both, false, kDrawnLevel);
    if (a.Empty())
        return;
    Rect hit = Intersect(a, DrawnPartWithin(button, a, false, kDrawnLevel));
    Rect found{0, 0, 0, 0};
    // Pixels drawn by both, not just boxes that meet.
    for (int y = (int)hit.y0; y < (int)hit.y1 && !hit.Empty(); y++)
        for (int x = (int)hit.x0; x < (int)hit.x1; x++) {
            Rect px{(float)x, (float)y, (float)x + 1.0f, (float)y + 1.0f};
            if (!DrawnPartWithin(pic, px, false, kDrawnLevel).Empty() &&
                !DrawnPartWithin(button, px, false, kDrawnLevel).Empty())
                found = Join(found, px);
        }
    if (Overlaps(found))
        Report(f, scene, pic.label, button.label, found, "runs into");
}

bool IsButton(const PictureItem& p)
{
    return p.label.compare(0, 7, "button ") == 0;
}

Findings Check(const std::string& language, const Scene& s, const Layout& l)
{
    Findings f;
    f.language = language;
    for (const PictureItem& p : l.pictures) {
        if (IsButton(p) || p.texture == 0)
            continue;
        for (const PictureItem& b : l.pictures)
            if (IsButton(b))
                CheckPictureAndButton(&f, s.name, p, b);
        for (const Layout::Hover& h : l.hovers)
            CheckPictureAndButton(&f, s.name, p, h.grown);
    }
    for (size_t i = 0; i < l.texts.size(); i++) {
        CheckWindow(&f, s.name, l.texts[i]);
        for (size_t j = i + 1; j < l.texts.size(); j++)
            CheckTexts(&f, s.name, l.texts[i], l.texts[j]);
        for (const PictureItem& p : l.pictures)
            CheckPicture(&f, s.name, l.texts[i], p);
    }
    for (const Layout::Hover& h : l.hovers) {
        for (const TextItem& t : l.texts)
            CheckPicture(&f, s.name, t, h.grown);
        if (!h.hasCaption)
            continue;
        const TextItem& c = h.caption;
        CheckWindow(&f, s.name, c);
        for (const TextItem& t : l.texts)
            CheckTexts(&f, s.name, c, t);
        CheckPicture(&f, s.name, c, h.grown);
        for (const PictureItem& p : l.pictures)
            if (p.label != "button " + std::to_string(h.button))
                CheckPicture(&f, s.name, c, p);
    }
    return f;
}

// ---- drawing and screenshots ----

void Outline(const Rect& r, float red, float green, float blue)
{
    glColor4f(red, green, blue, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(r.x0 + 0.5f, r.y0 + 0.5f);
    glVertex2f(r.x1 - 0.5f, r.y0 + 0.5f);
    glVertex2f(r.x1 - 0.5f, r.y1 - 0.5f);
    glVertex2f(r.x0 + 0.5f, r.y1 - 0.5f);
    glEnd();
}

// Draws the boxes the check used over the frame: text lines in yellow,
// pictures' quads in cyan, hover captions in magenta.
void DrawBoxes(const Layout& l)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    for (const PictureItem& p : l.pictures)
        Outline(p.quad, 0.0f, 0.8f, 0.8f);
    for (const TextItem& t : l.texts)
        for (const Rect& r : t.lines)
            Outline(r, 1.0f, 1.0f, 0.0f);
    for (const Layout::Hover& h : l.hovers)
        if (h.hasCaption)
            for (const Rect& r : h.caption.lines)
                Outline(r, 1.0f, 0.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

void DrawScene(const Scene& s)
{
    // The title sequence loads each screen's full-screen picture into row 33.
    const char* picture = gMenu->slots[s.screen].imageName;
    const char* loaded = nullptr;
    int width = 0, height = 0;
    if (picture && GetTextureInfo(33, &loaded, &width, &height) && loaded && strcmp(loaded, picture) != 0)
        SetTextureFile(33, picture);
    gGameMode = 0;
    gPaused = 0;
    gMenu->screen = s.screen;
    gMenuPage = s.page;
    gPageFade = s.page ? 1.0f : 0.0f;
    gHelpPageIndex = s.help;
    gThanksPageIndex = s.thanks;
    gFortuneIndex = s.fortune;
    gTypewriterCount = 100000;
    gNumPlayers = s.players;
    gMenu->hoveredButton = s.hovered;
    gCurtain = 1.0f;
    gTitleFade = 0.0f;
    gPauseFade = 1.0f;
    // Long frames carry every button to its place; the last one moves nothing.
    for (int frame = 0; frame < 40; frame++) {
        gRawDt = gDt = frame < 39 ? 0.05f : 0.0f;
        gCaptionText = nullptr;
        glViewport(0, 0, 640, 480);
        ClearFrame();
        gMenu->Draw();
    }
}

// ---- the fixture ----

class LayoutCheck : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!EnsureGameObjects())
            GTEST_SKIP() << "no data archive in " << KIPS_GAME_DIR;
        std::string name = GetParam();
        int index = -1;
        for (int i = 0; i < gNumLanguages; i++)
            if (name == gLanguageNames[i])
                index = i;
        ASSERT_GE(index, 0) << name << " is not a shipped language";
        SelectLanguage(index);
        TakeLanguageChanged();
        ASSERT_EQ(gCurrentLanguage, index);
        // English is shown from the built-in table until another language
        // has been chosen; its file is checked against that table below.
        if (index == 0)
            memcpy(gTextLines, sBuiltIn.lines, sizeof sBuiltIn.lines);
        // The font's size in the texture table, as a first Begin reads it.
        gTextRenderer->Begin(0);
        gTextRenderer->End();
    }
};

int NoGlyph(int)
{
    return 0;
}

// The English file and the built-in table are two copies of the same texts:
// the built-in one shows until a language is chosen, the file's after
// switching back to English. A change made to one only would show in half of
// the game.
TEST(LayoutTexts, TheEnglishFileHoldsTheBuiltInTexts)
{
    if (!EnsureGameObjects())
        GTEST_SKIP() << "no data archive in " << KIPS_GAME_DIR;
    ASSERT_GT(gNumLanguages, 0);
    ASSERT_STREQ(gLanguageNames[0], "English");
    static char lines[kTextLineCount][kTextLineSize];
    ASSERT_TRUE(ParseLanguageBytes(lines, gLanguageTexts[0], gLanguageTextLengths[0], NoGlyph));
    for (int i = 0; i < kTextLineCount; i++)
        EXPECT_STREQ(lines[i], sBuiltIn.lines[i]) << "text " << i;
}

TEST_P(LayoutCheck, TextsStayInsideTheWindowAndClearOfPicturesButtonsAndEachOther)
{
    std::string folder = OutFolder(GetParam());
    std::vector<std::string> faults, forced;
    for (const Scene& s : AllScenes()) {
        DrawScene(s);
        std::vector<unsigned char> shot = ReadPixels(0, 0, 640, 480);
        SavePng(folder + "/" + s.name + ".png", shot);
        Layout layout = Describe(s);
        // Every text the check measures is really drawn there: some of its
        // lines' pixels are lit in the frame (a black window passes nothing).
        for (const TextItem& t : layout.texts) {
            int lit = 0;
            for (const Rect& r : t.lines)
                for (int y = std::max(0, (int)r.y0); y < std::min(480, (int)r.y1); y++)
                    for (int x = std::max(0, (int)r.x0); x < std::min(640, (int)r.x1); x++) {
                        const unsigned char* p = &shot[((size_t)(479 - y) * 640 + x) * 4];
                        lit += p[0] + p[1] + p[2] > 150;
                    }
            if (!t.lines.empty()) {
                EXPECT_GT(lit, 0) << s.name << ": " << t.label << " is not drawn where measured";
            }
        }
        // Measuring the previews drew over the frame: draw it once more.
        gRawDt = gDt = 0.0f;
        glViewport(0, 0, 640, 480);
        ClearFrame();
        gMenu->Draw();
        DrawBoxes(layout);
        SavePng(folder + "/" + s.name + "_boxes.png", ReadPixels(0, 0, 640, 480));
        Findings f = Check(GetParam(), s, layout);
        faults.insert(faults.end(), f.faults.begin(), f.faults.end());
        forced.insert(forced.end(), f.forced.begin(), f.forced.end());
    }
    for (const std::string& line : forced)
        printf("allowed: %s: %s\n", GetParam(), line.c_str());
    for (const std::string& line : faults)
        ADD_FAILURE() << GetParam() << ": " << line;
    printf("%s: %zu overlaps, %zu allowed where the layout forces them; screenshots in %s\n",
           GetParam(), faults.size(), forced.size(), folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, LayoutCheck,
                         ::testing::Values("English", "French", "Russian"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
