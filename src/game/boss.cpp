// The boss: construction for a level, the per-frame seeding and eating scan,
// hits and growls, walking toward its target, and the layered body drawing.
#include "boss.h"

#include "boss_projectiles.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "level_records.h"
#include "player.h"
#include "random.h"
#include "shell_quad.h"
#include "sound.h"
#include "texture.h"

#include <GL/gl.h>
#include <cstring>

Boss* gBoss = nullptr;
float gBossSeedClock = 0.0f;

// The first Update after ForgetBossSeedClock copies the field's step period into gBossSeedClock.
static bool sSeedClockSet = false;

void ForgetBossSeedClock()
{
    sSeedClockSet = false;
}

// The pictures and shell of each type.
struct BossLook {
    int32_t launchTexture;
    int32_t bodyTexture;
    int32_t faceTexture;
    float depthFactor; // body extrusion in units of w
    int32_t shellFlags;
    float faceOffset;  // in units of w
    bool threeFaces;   // three additive faces instead of one normal one
};

// Indexed through BossTypeIndex. Types 3, 4 and 5 draw three additive faces, and type 4 alone uses
// shell flags 6.
static const BossLook kLooks[kBossTypes] = {
    {63, 49, 50, 0.5f, 2, 0.25f, false}, {58, 51, 52, 0.5f, 2, 0.25f, false},
    {62, 53, 54, 0.5f, 2, 0.25f, false}, {57, 47, 48, 0.5f, 2, 0.25f, true},
    {59, 45, 46, 0.5f, 6, 0.5f, true},   {60, 43, 44, 1.0f, 2, 0.5f, true},
    {61, 55, 56, 0.3f, 2, 0.25f, false},
};

int BossTypeIndex(int32_t type)
{
    // Types out of range are clamped to the first or last entry of kLooks.
    if (type < 0)
        return 0;
    if (type >= kBossTypes)
        return kBossTypes - 1;
    return type;
}

int32_t BossLaunchTexture(int32_t type)
{
    return kLooks[BossTypeIndex(type)].launchTexture;
}

Boss::Boss()
{
    // Every field starts at zero: the drawing reads the projectile slots even
    // while the boss has never lived.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // With dead set, Update returns early and Move and Draw handle only the launches until
    // InitForLevel runs.
    type = 3;
    Mat4Identity(&placement);
    Mat4Copy(&previousPlacement, &placement);
    for (int i = 0; i < kLaunchSlots; i++)
        Mat4Identity(&launchPlacement[i]);
    target = Vec3{0.0f, 0.0f, 0.0f};
    reachFactor = 1;
    searchHalfWidth = 1;
    dead = 1;
}

Boss::Boss(int32_t type_) : Boss()
{
    InitForLevel(type_);
}

static void FieldRect(float* minX, float* maxX, float* minY, float* maxY)
{
    // Without a field all bounds are 0, so RandomFieldPoint gives the origin while still taking
    // its two random draws.
    if (gField)
        gField->GetBounds(minX, maxX, minY, maxY);
    else
        *minX = *maxX = *minY = *maxY = 0.0f;
}

// A random point of the field rectangle on the ground: two draws, x first.
static Vec3 RandomFieldPoint()
{
    float minX, maxX, minY, maxY;
    FieldRect(&minX, &maxX, &minY, &maxY);
    float rx = RandomFraction();
    float x = minX + rx * (maxX - minX);
    float ry = RandomFraction();
    float y = minY + ry * (maxY - minY);
    return Vec3{x, y, 0.0f};
}

void Boss::InitForLevel(int32_t type_)
{
    type = type_;
    dead = 0;
    hit = 0;
    health = 1.0f;
    reachFactor = 6;
    searchHalfWidth = 8;
    // The draws come in this order: position x and y, then target x and y.
    Vec3 pos = RandomFieldPoint();
    Mat4SetColumn(&placement, 3, &pos);
    target = RandomFieldPoint();
    aimHeading = 0.0f;
    heading = 0.0f;
    growlTimer = 0.0f;
    fireTimer = 20.0f;
    flightTime = 5.0f;
    gravity = -7.0f;
    launchHeight = 5.0f;
    // The vertical launch speed for a flight of flightTime seconds under gravity. With height 5,
    // time 5 and gravity -7 it gives -(1 - 17.5) = 16.5.
    launchSpeedZ = -(launchHeight / flightTime + gravity * 0.5f * flightTime);
    for (int i = 0; i < kLaunchSlots; i++) {
        launchState[i] = LaunchIdle;
        launchTimer[i] = 0.0f;
    }
    launchTexture = BossLaunchTexture(type);
}

void Boss::Update()
{
    // This runs before the dead check, so even a dead boss takes over the step period on its first
    // Update.
    if (!sSeedClockSet) {
        sSeedClockSet = true;
        if (gField)
            gBossSeedClock = gField->stepPeriod;
    }
    bool tick = false;
    bool anyHit = false;
    if (dead)
        return;
    // On difficulty 0, health is capped at 0.5, which halves both the reach and the drawn size.
    if (gDifficulty == 0 && health > 0.5f)
        health = 0.5f;
    const float dt = gDt;
    growlTimer -= dt;
    gBossSeedClock += dt;
    // The seeding tick comes every 0.5 s. Subtracting rather than resetting keeps the remainder.
    if (gBossSeedClock > 0.5f) {
        tick = true;
        gBossSeedClock -= 0.5f;
    }

    const Vec3* pos = placement.Position();
    Player* nearest = nullptr;
    float best = 0.0f;
    // Finds the nearest player by squared distance, with the earlier player in the list winning
    // ties. The heading snaps straight to that player.
    for (Player* p = gPlayers; p; p = p->next) {
        float d2 = Vec3DistanceSq(p->body.Position(), pos);
        if (!nearest || d2 < best) {
            nearest = p;
            best = d2;
        }
    }
    if (nearest) {
        Vec3 d;
        Vec3Sub(&d, nearest->body.Position(), pos);
        aimHeading = ArcTan2Deg(d.y, d.x);
        heading = aimHeading;
    }

    Launch();

    if (gField) {
        int c0 = 0, r0 = 0;
        gField->CellAtPos(placement.Position(), &c0, &r0, nullptr);
        // The reach shrinks with health. At reachFactor 6 and health 0.5 the reach is 3, so cells
        // whose squared offset is at most 9 are marked, inside a scanned square of 17 x 17 cells.
        const float reach = (float)reachFactor * health;
        const float reach2 = reach * reach;
        // Popping cells hurt the boss only while health, ammo and attitude are all above 0.
        // Otherwise they keep their popping marker.
        const bool metersUp = gHealth > 0.0f && gAmmo > 0.0f && gAttitude > 0.0f;
        for (int row = r0 - searchHalfWidth; row <= r0 + searchHalfWidth; row++) {
            for (int col = c0 - searchHalfWidth; col <= c0 + searchHalfWidth; col++) {
                Cell* cell = gField->CellAt(col, row, nullptr);
                if (!cell)
                    continue;
                int n = (col - c0) * (col - c0) + (row - r0) * (row - r0);
                if (reach2 >= (float)n) {
                    cell->markers |= CellNearBoss;
                    // Clearing the popping marker makes each popping cell count once.
                    if ((cell->markers & CellPopping) && metersUp) {
                        cell->markers &= (uint8_t)~CellPopping;
                        anyHit = true;
                    }
                }
                // On a tick, every cell of the scanned square, in reach or not, has a 10% chance
                // of being set alive, with one random draw per cell.
                if (tick) {
                    float r = RandomFraction();
                    if (r < 0.1f)
                        cell->history |= CellAliveNow;
                }
            }
        }
    }

    // However many cells popped, the boss takes a single hit of 0.1.
    if (anyHit)
        Hit(0.1f);
    // A hit that leaves the boss alive sends it to a fresh random target.
    if (hit) {
        target = RandomFieldPoint();
        hit = 0;
    }
}

void Boss::Hit(float amount)
{
    health -= amount;
    // Health below 0.2 drops to 0. From 0.25, one hit of 0.1 gives 0.15 and then 0, which kills
    // the boss.
    if (health < 0.2f)
        health = 0.0f;
    Growl();
    if (health <= 0.0f) {
        dead = 1;
        // Death sets the field's step period to 0.1.
        if (gField)
            gField->stepPeriod = 0.1f;
    } else {
        hit = 1;
    }
}

void Boss::Growl()
{
    // Growls are spaced 5 to 10 s apart. Type 0 uses sound 20 at a higher pitch, and the other
    // types use sound 19.
    if (growlTimer > 0.0f)
        return;
    float r = RandomFraction();
    if (type == 0)
        PlaySoundId(20, 1.0f, 0.5f + 0.2f * r);
    else
        PlaySoundId(19, 1.0f, 0.1f + 0.1f * r);
    float wait = RandomFraction();
    growlTimer = 5.0f + 5.0f * wait;
}

void Boss::Move()
{
    // Launch updates run even after death, so projectiles already in flight carry on.
    UpdateLaunches();
    if (dead)
        return;
    Vec3 pos = *placement.Position();
    // The orientation is rebuilt from the heading each frame while the position is kept.
    Mat4FromEuler(&placement, heading, 0.0f, 0.0f);
    Mat4SetColumn(&placement, 3, &pos);
    Vec3Sub(&velocity, &target, &pos);
    float len = Vec3Normalize(&velocity);
    // Speed toward the target is capped at 25 units per second. Within 25 units the speed equals
    // the remaining distance, so the boss slows as it closes in.
    Vec3Scale(&velocity, len > 25.0f ? 25.0f : len, &velocity);
    Vec3AddScaled(placement.Position(), placement.Position(), gDt, &velocity);
}

void Boss::Draw()
{
    // Launches are drawn even after death.
    DrawLaunches();
    if (dead)
        return;
    const BossLook& look = kLooks[BossTypeIndex(type)];
    glPushMatrix();
    glMultMatrixf(placement.m);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);

    // The quad stands in the local x = 0 plane, 2w wide and 2w tall from the ground. At health 1
    // that is 20 by 20.
    const float w = 10.0f * health;
    Vec3 corners[4] = {{0.0f, -w, 0.0f}, {0.0f, -w, 2.0f * w}, {0.0f, w, 2.0f * w}, {0.0f, w, 0.0f}};

    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    // The translucent body is drawn without depth writes, and they are turned back on for the
    // face.
    glDepthMask(GL_FALSE);
    BindTexture(look.bodyTexture, false);
    glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
    const Vec3 bodyDepth{look.depthFactor * w, 0.0f, 0.0f};
    DrawShellQuad(corners, &bodyDepth, 16, 0, 0.3f, look.shellFlags);
    glDepthMask(GL_TRUE);

    BindTexture(look.faceTexture, false);
    if (look.threeFaces)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    // The faces move forward along x by faceOffset·w, for example 0.25 × 10 = 2.5. Three identical
    // additive passes brighten them.
    const float o = look.faceOffset * w;
    for (Vec3& c : corners)
        c.x = o;
    const Vec3 faceDepth{w, 0.0f, 0.0f};
    const int faces = look.threeFaces ? 3 : 1;
    for (int i = 0; i < faces; i++)
        DrawShellQuad(corners, &faceDepth, 1, 0, 1.0f, 0);
    glPopMatrix();
}
