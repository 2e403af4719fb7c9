// Bubbles: the list, the stock rule, drifting and bobbing, edge bounces,
// collection by the riders and the camera-facing drawing with the icons.
#include "bubble.h"

#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "player.h"
#include "random.h"
#include "sound.h"
#include "texture.h"
#include "weapons.h"

#include <GL/gl.h>

// Every pass walks the list from this head through next, newest first.
Bubble* gBubbleList = nullptr;
float gShieldFlash = 0.0f;
// Indexed by kind. It feeds the icon drawing, the weapon push and the shield award.
const int32_t gBubbleIcon[19] = {-1, 20, 21, 22, 26, 29, 27, 28, 29, 30,
                                 31, 32, 11, 12, 13, 14, 15, 16, 17};

static bool IsShieldKind(int kind)
{
    return kind >= BubbleShieldFirst && kind <= BubbleShieldLast;
}

static bool IsRefillKind(int kind)
{
    return kind >= BubbleHospital && kind <= BubbleHome;
}

static void FieldBounds(float* minX, float* maxX, float* minY, float* maxY)
{
    // With no field, every bound is 0, so spawning and Bounce both put every bubble at the origin.
    if (gField) {
        gField->GetBounds(minX, maxX, minY, maxY);
        return;
    }
    *minX = *maxX = *minY = *maxY = 0.0f;
}

Bubble::Bubble(int kind_)
{
    // The bubble is linked at the head, so one made during a walk of the list is not reached by
    // that walk.
    prev = nullptr;
    next = gBubbleList;
    if (gBubbleList)
        gBubbleList->prev = this;
    gBubbleList = this;

    kind = kind_;
    flags = 0;
    reserved0 = 0;
    reserved1 = 0;
    size = 4.0f;
    colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    texture = 9;
    position = Vec3{0.0f, 0.0f, 0.0f};
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    // Three random draws: bob phase 0 to 1, spin 0 to 1, and drop height 50 to 150. At 5 per
    // second, the bubble lands after 10 to 30 s.
    float r = RandomFraction();
    bobPhase = r;
    r = RandomFraction();
    spin = r;
    r = RandomFraction();
    dropHeight = 50.0f + 100.0f * r;
}

Bubble::~Bubble()
{
    // Unlinking works anywhere in the list, head included. The neighbours are relinked before this
    // bubble's own links are cleared.
    if (gBubbleList == this)
        gBubbleList = next;
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    prev = next = nullptr;
}

// Inactive bubbles count too, so a collected bubble blocks a fresh one of its kind until
// ClearBubbles deletes it.
int CountBubbles(int kind)
{
    int n = 0;
    for (Bubble* b = gBubbleList; b; b = b->next)
        if (b->kind == kind)
            n++;
    return n;
}

Bubble* SpawnBubble(int kind)
{
    float minX, maxX, minY, maxY;
    FieldBounds(&minX, &maxX, &minY, &maxY);
    Bubble* b = new Bubble(kind);
    b->flags |= BubbleActive;
    b->colour = Vec4{1.0f, 1.0f, 1.0f, 0.25f};
    // The three refills and the shield each stand still at their own field corner, at double or
    // quadruple the default size.
    if (kind == BubbleHospital) {
        b->position = Vec3{maxX, minY, 0.0f};
        b->size = 8.0f;
    } else if (kind == BubblePharmacy) {
        b->position = Vec3{minX, maxY, 0.0f};
        b->size = 8.0f;
    } else if (kind == BubbleHome) {
        b->position = Vec3{minX, minY, 0.0f};
        b->size = 8.0f;
    } else if (IsShieldKind(kind)) {
        b->position = Vec3{maxX, maxY, 0.0f};
        b->size = 16.0f;
    } else {
        // Drifting kinds start at least 40 units inside every edge; bounds of -100 to 100 give x
        // and y in -60 to 60. Their drift is up to 10 units per second on each axis, and z stays
        // 0. Four random draws.
        float r = RandomFraction();
        b->position.x = (minX + 40.0f) + r * ((maxX - 40.0f) - (minX + 40.0f));
        r = RandomFraction();
        b->position.y = (minY + 40.0f) + r * ((maxY - 40.0f) - (minY + 40.0f));
        b->position.z = 0.0f;
        r = RandomFraction();
        b->velocity.x = 20.0f * r - 10.0f;
        r = RandomFraction();
        b->velocity.y = 20.0f * r - 10.0f;
        b->velocity.z = 0.0f;
    }
    return b;
}

void KeepBubblesStocked()
{
    // The crossbow and the three second-weapon kinds are not in this list, so this function never
    // spawns them.
    static const int kStocked[7] = {BubbleHospital, BubblePharmacy, BubbleHome, BubbleSword,
                                    BubbleFifth,    BubbleMissile,  BubbleWristRocket};
    for (int kind : kStocked)
        if (CountBubbles(kind) == 0)
            SpawnBubble(kind);
    // The shield kind follows the boss: 12 plus the clamped boss type, or 12 with no boss.
    int shield = BubbleShieldFirst + (gBoss ? BossTypeIndex(gBoss->type) : 0);
    if (CountBubbles(shield) == 0)
        SpawnBubble(shield);
    for (Bubble* b = gBubbleList; b; b = b->next)
        b->Control();
}

void Bubble::Update()
{
    if (!(flags & BubbleActive))
        return;
    const float dt = gDt;
    // The bob phase takes 5 s per cycle. The height is 0.5 × size ± 0.25 × size plus the remaining
    // drop; for size 8 it ranges from 2 to 6 once landed.
    Vec3AddScaled(&position, &position, dt, &velocity);
    bobPhase += 0.2f * dt;
    if (bobPhase > 1.0f)
        bobPhase -= 1.0f;
    float s, c;
    SinCosDeg(bobPhase * 360.0f, &s, &c);
    position.z = 0.5f * size + 0.25f * size * s;
    dropHeight -= 5.0f * dt;
    if (dropHeight < 0.0f)
        dropHeight = 0.0f;
    position.z += dropHeight;
    // Spin wraps at 16. Draw turns it at 45° per unit for shields, two turns per wrap, and 360°
    // per unit for the rest, one turn per second.
    spin += 1.0f * dt;
    if (spin > 16.0f)
        spin -= 16.0f;
}

void Bubble::Bounce()
{
    float minX, maxX, minY, maxY;
    FieldBounds(&minX, &maxX, &minY, &maxY);
    // Velocity is flipped only when it points outward, so a bubble held at an edge is not reversed
    // again on every frame.
    if (position.x < minX) {
        position.x = minX;
        if (velocity.x < 0.0f)
            velocity.x = -velocity.x;
    }
    if (position.x > maxX) {
        position.x = maxX;
        if (velocity.x > 0.0f)
            velocity.x = -velocity.x;
    }
    if (position.y < minY) {
        position.y = minY;
        if (velocity.y < 0.0f)
            velocity.y = -velocity.y;
    }
    if (position.y > maxY) {
        position.y = maxY;
        if (velocity.y > 0.0f)
            velocity.y = -velocity.y;
    }
}

void UpdateBubbles()
{
    for (Bubble* b = gBubbleList; b; b = b->next)
        b->Update();
}

void BounceBubbles()
{
    for (Bubble* b = gBubbleList; b; b = b->next)
        b->Bounce();
}

void ClearBubbles()
{
    Bubble* b = gBubbleList;
    while (b) {
        Bubble* next = b->next;
        // The next pointer is saved before the delete. In game mode 3 only collected bubbles go;
        // in every other mode all bubbles go.
        if (gGameMode != 3 || !(b->flags & BubbleActive))
            delete b;
        b = next;
    }
}

// One camera-facing quad of half-width h at centre.
static void FacingQuad(const Vec3* centre, const Vec3* up, const Vec3* over, float h)
{
    // The corners are centre ± h·(up + over) and centre ± h·(up − over), which makes a square of
    // half-width h facing the camera.
    Vec3 upOver, upMinusOver;
    Vec3Add(&upOver, up, over);
    Vec3Sub(&upMinusOver, up, over);
    Vec3 c[4];
    Vec3AddScaled(&c[0], centre, h, &upOver);
    Vec3AddScaled(&c[1], centre, h, &upMinusOver);
    Vec3AddScaled(&c[2], centre, -h, &upOver);
    Vec3AddScaled(&c[3], centre, -h, &upMinusOver);
    static const float kTex[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; i++) {
        glTexCoord2f(kTex[i][0], kTex[i][1]);
        glVertex3f(c[i].x, c[i].y, c[i].z);
    }
    glEnd();
}

void Bubble::Draw()
{
    if (!(flags & BubbleActive))
        return;
    const bool shield = IsShieldKind(kind);
    const bool upright = shield || IsRefillKind(kind);
    // The shield flickers only while cells are still living on the field.
    const bool flicker = shield && gField && gField->livingCount > 0;
    if (shield) {
        // The flash fades at 1 per second for each shield drawn, and only while a shield is being
        // drawn.
        gShieldFlash -= gDt;
        if (gShieldFlash < 0.0f)
            gShieldFlash = 0.0f;
    }

    glPushMatrix();
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    // Depth test off, blend on and culling off are left in place after the draw.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    BindTexture(texture, false);

    float sA, cA;
    SinCosDeg(spin * (shield ? 45.0f : 360.0f), &sA, &cA);

    Vec3 eye = gCamEye.Get();
    Vec3 camUp = gCamUp.Get();
    Vec3 toCam, over, up;
    Vec3Sub(&toCam, &eye, &position);
    // Both cross products are taken with the line to the eye, so over and up are perpendicular to
    // the view.
    Vec3Cross(&over, &toCam, &camUp);
    Vec3Cross(&up, &over, &toCam);
    Vec3Normalize(&up);
    Vec3Normalize(&over);
    Vec3Normalize(&toCam);

    if (flicker) {
        float r1 = RandomFraction();
        float r2 = RandomFraction();
        float r3 = RandomFraction();
        glColor4f(1.0f - r3 * gShieldFlash, 1.0f - r2 * gShieldFlash, 1.0f - r1 * gShieldFlash,
                  0.25f);
        FacingQuad(&position, &up, &over, 0.4f * size);
    }
    // The body is hidden while the level countdown runs, for example for the 5 s after a shield is
    // taken.
    if (gLevelCountdown <= 0.0f) {
        glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
        FacingQuad(&position, &up, &over, 0.5f * size);
    }

    int icon = (kind >= 0 && kind < 19) ? gBubbleIcon[kind] : -1;
    if (icon >= 0) {
        BindTexture(icon, false);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        // The icon is a vertical quad of half-width 0.3 × size. Its horizontal direction turns
        // with the spin angle.
        float g = 0.6f * 0.5f * size;
        Vec3 d{g * sA, g * cA, 0.0f};
        Vec3 c[4] = {
            {position.x - d.x, position.y - d.y, position.z + g},
            {position.x + d.x, position.y + d.y, position.z + g},
            {position.x + d.x, position.y + d.y, position.z - g},
            {position.x - d.x, position.y - d.y, position.z - g},
        };
        static const float kUpright[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        static const float kTurned[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        // Refills and shields use the upright texture mapping; weapon icons are quarter-turned.
        const float(*tex)[2] = upright ? kUpright : kTurned;
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; i++) {
            glTexCoord2f(tex[i][0], tex[i][1]);
            glVertex3f(c[i].x, c[i].y, c[i].z);
        }
        glEnd();
    }
    glPopMatrix();
}

void DrawBubbles()
{
    for (Bubble* b = gBubbleList; b; b = b->next)
        b->Draw();
}

bool CollectBubbles(Player* player)
{
    if (!player)
        return false;
    const Vec3* p = player->body.Position();
    for (Bubble* b = gBubbleList; b; b = b->next) {
        // Bubbles still dropping cannot be taken. Reach is measured horizontally only; size 8
        // gives a reach of 6 units.
        if (!(b->flags & BubbleActive) || b->dropHeight > 0.0f)
            continue;
        float dx = p->x - b->position.x;
        float dy = p->y - b->position.y;
        float d2 = dx * dx + dy * dy;
        float reach = 0.75f * b->size;
        if (!(reach * reach > d2))
            continue;

        // The first active bubble in reach ends the search with true, even when nothing is taken,
        // as when a shield is touched while cells live or the countdown runs. So one call takes at
        // most one bubble.
        bool collected = false;
        bool weaponBonus = false;
        switch (b->kind) {
        case BubbleHospital:
            PlaySoundId(5, 1.0f, 1.0f);
            gHealth = 1.0f;
            b->flags &= ~BubbleActive;
            collected = true;
            break;
        case BubblePharmacy:
            PlaySoundId(5, 1.0f, 1.0f);
            gAmmo = 1.0f;
            b->flags &= ~BubbleActive;
            collected = true;
            break;
        case BubbleHome:
            PlaySoundId(5, 1.0f, 1.0f);
            gAttitude = 1.0f;
            b->flags &= ~BubbleActive;
            collected = true;
            break;
        case BubbleCrossbow:
        case BubbleMissile:
        case BubbleSword:
        case BubbleFifth: {
            PlaySoundId(3, 1.0f, 1.0f);
            // Indexed by kind, and only entries 4, 5, 7 and 10 are read. The crossbow gives weapon
            // 2.
            static const int32_t kWeapon[11] = {0, 0, 0, 0, 2, WeaponMissile, 0, WeaponSword, 0, 0,
                                                WeaponFifth};
            player->weapon = kWeapon[b->kind];
            weaponBonus = true;
            break;
        }
        // The wrist rocket plays no pick-up sound of its own.
        case BubbleWristRocket:
            player->weapon = WeaponWristRocket;
            weaponBonus = true;
            break;
        case BubbleSecond5:
        case BubbleSecond6:
        case BubbleSecond8:
            PlaySoundId(3, 1.0f, 1.0f);
            player->secondWeapon = b->kind == BubbleSecond5 ? 5 : b->kind == BubbleSecond6 ? 6 : 8;
            weaponBonus = true;
            break;
        default:
            // A shield stays active once awarded. The 5 s countdown hides its body and blocks a
            // second award.
            if (IsShieldKind(b->kind)) {
                if (gField && gField->livingCount != 0) {
                    gShieldFlash = 1.0f;
                } else if (gLevelCountdown <= 0.0f) {
                    gLevelCountdown = 5.0f;
                    AwardShield(gBubbleIcon[b->kind]);
                    float r = RandomFraction();
                    PlaySoundId(28, 1.0f, 0.9f + 0.2f * r);
                }
            } else {
                b->flags &= ~BubbleActive;
            }
            break;
        }
        // Every weapon pick-up adds a quarter of ammo, capped at 1, and pushes its icon.
        if (weaponBonus) {
            gAmmo += 0.25f;
            if (gAmmo > 1.0f)
                gAmmo = 1.0f;
            b->flags &= ~BubbleActive;
            collected = true;
            PushWeapon(player, gBubbleIcon[b->kind]);
        }
        // Only refills and weapons trigger the remark; both choices depend on one random draw.
        if (collected) {
            float r = RandomFraction();
            player->PlayRemark(27, r < 0.5f ? 43 : 39, false);
        }
        return true;
    }
    return false;
}
