// The hub's paths, the intro fly-in, the choice of a portal, the flight along
// it and the start of the level it leads to.
#include "hub.h"

#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "input.h"
#include "player.h"
#include "random.h"
#include "screen_flash.h"
#include "setbacks.h"
#include "sound.h"

Hub* gHub = nullptr;

SplineWalker* gIntroPathWalker = nullptr;
SplineWalker* gLevelPathWalkers[kLevelCount] = {};
SplineWalker gLevelFlightWalker = {};

int32_t gSelectedLevel = -1;
float gLevelStartClock = -1.0f;
float gFlightSteer[2] = {0.0f, 0.0f};
float gPortalScrollU = 0.0f;
float gPortalScrollV = 0.0f;
float gPortalSpin = 0.0f;

static const Vec3 kIntroPath[4] = {
    {0.0f, 200.0f, 400.0f},
    {100.0f, 100.0f, 450.0f},
    {100.0f, 0.0f, 500.0f},
    {10.0f, 0.0f, 20.0f},
};

// Portal 0's path; portal i is this turned by i x 360 / 7 degrees about z.
static const Vec3 kPortalPath[10] = {
    {0.0f, 30.0f, 4.0f},    {0.0f, 50.0f, 0.0f},    {0.0f, 60.0f, -40.0f},  {0.0f, 100.0f, -40.0f},
    {0.0f, 140.0f, -20.0f}, {0.0f, 200.0f, -20.0f}, {0.0f, 300.0f, -50.0f}, {0.0f, 400.0f, -20.0f},
    {0.0f, 500.0f, -20.0f}, {0.0f, 600.0f, -20.0f},
};

static const float kPortalReach = 20.0f;   // a rider this near an entrance chooses it
static const float kHoldRadius = 45.0f;    // riders are set back onto this sphere
static const float kReleaseRadius = 50.0f; // beyond this (horizontally) nobody is held
static const float kFlightSeconds = 4.0f;

static void StartFlash()
{
    gFlashRate = 2.0f;
    gFlashAlpha = 1.0f;
    gFlashColor = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
}

Hub::Hub()
{
    radius = 200.0f;
    centre = Vec3{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < kHubTableSize; k++)
        SinCosDeg((float)k * 5.625f, &sinTable[k], &cosTable[k]);

    if (!gIntroPathWalker) {
        gIntroPathWalker = CreateSplinePath(kIntroPath, 4);
        ComputeSplineHandles(gIntroPathWalker);
        gIntroPathWalker->speed = 0.5f; // three segments in six seconds
    }
    if (!gLevelPathWalkers[0]) {
        for (int i = 0; i < kLevelCount; i++) {
            Mat4 turn;
            Mat4FromEuler(&turn, (float)i * 360.0f / 7.0f, 0.0f, 0.0f);
            Vec3 points[10];
            for (int j = 0; j < 10; j++) {
                Mat4RotateVec3(&points[j], &kPortalPath[j], &turn);
                if (j >= 2) { // the entrance and the point after it stay exact
                    float rx = RandomFraction();
                    points[j].x += 40.0f * rx - 20.0f;
                    float ry = RandomFraction();
                    points[j].y += 40.0f * ry - 20.0f;
                    float rz = RandomFraction();
                    points[j].z += 20.0f * rz - 10.0f;
                }
            }
            gLevelPathWalkers[i] = CreateSplinePath(points, 10);
            ComputeSplineHandles(gLevelPathWalkers[i]);
            gLevelPathWalkers[i]->speed = 0.5f;
        }
    }
}

int Hub::UpdateIntro()
{
    Mat4 frame;
    GetSplineFrame(gIntroPathWalker, &frame);
    float oldZ = gCamEye.Get().z;
    gCamEye.Set(*frame.Position());
    if (gIntroPathWalker->atEnd) {
        gGameMode = 2;
        gField->setbackCount = 0;
    }
    Vec3 eye = gCamEye.Get();
    // The flash marks the moment the eye drops through the dome's height.
    if (oldZ > 60.0f && eye.z <= 60.0f && eye.x < 300.0f && eye.x > -300.0f && eye.y < 300.0f &&
        eye.y > -300.0f)
        StartFlash();
    CameraRebuildBasis();
    CameraOrthonormalize();
    return 0;
}

void PortalEntrance(int level, Vec3* out)
{
    GetSplinePointPosition(gLevelPathWalkers[level]->path, 0, out);
}

int ChoosePortal()
{
    int chosen = -1;
    for (int i = 0; i < kLevelCount; i++) {
        Vec3 entrance;
        PortalEntrance(i, &entrance);
        for (Player* p = gPlayers; p; p = p->next)
            if (Vec3Distance(p->body.Position(), &entrance) < kPortalReach && !gLevelRecords[i].completed)
                chosen = i;
    }
    return chosen;
}

void Hub::UpdateSelect()
{
    if (gSelectedLevel >= 0)
        return; // a flight is under way
    int chosen = ChoosePortal();
    float far = 0.0f;
    for (Player* p = gPlayers; p; p = p->next) {
        Vec3 h{p->body.Position()->x, p->body.Position()->y, 0.0f};
        float d = Vec3Length(&h);
        if (d > far)
            far = d;
    }
    if (chosen >= 0 || far > kReleaseRadius) {
        gSelectedLevel = chosen;
        gLevelStartClock = -1.0f;
        return;
    }
    for (Player* p = gPlayers; p; p = p->next) {
        Vec3* pos = p->body.Position();
        float d = Vec3Length(pos);
        if (d <= kHoldRadius)
            continue;
        Vec3 u;
        Vec3Scale(&u, 1.0f / d, pos);
        float out = Vec3Dot(&p->velocity, &u);
        if (out > 0.0f)
            Vec3AddScaled(&p->velocity, &p->velocity, -out, &u);
        Vec3Scale(pos, kHoldRadius, &u);
    }
}

void ResetLevelRecords()
{
    for (int i = 0; i < kLevelCount; i++)
        gLevelRecords[i] = LevelRecord{11 + i, i, gDifficulty, -1, 0};
    gNextLevelNumber = 0;
    // A game left from the pause screen in the middle of a flight must not
    // fly on into a level in the next game.
    gSelectedLevel = -1;
    gLevelStartClock = -1.0f;
}

void BeginLevel()
{
    gSelectedLevel = -1;
    gLevelStartClock = 0.0f;
    int level = gCurrentLevel >= 0 && gCurrentLevel < kLevelCount ? gCurrentLevel : 0;
    // The boss is initialised in place for the level's type; its turn stays.
    gBoss->InitForLevel(gLevelRecords[level].bossType);
    gGameMode = 3;
    StartFlash();
    gField->Clear();
    gField->Seed();
    gField->Seed();
    gField->Seed();
    for (Player* p = gPlayers; p; p = p->next) {
        p->trailHead = -1;
        Mat4FromEuler(&p->body, 90.0f, 0.0f, 0.0f);
        Vec3 start{2.0f * (float)p->index, 0.0f, 0.0f};
        Mat4SetColumn(&p->body, 3, &start);
        p->velocity = Vec3{0.0f, 0.0f, 0.0f};
        Mat4Copy(&p->draw, &p->body);
        Mat4Copy(&p->previous, &p->body);
        p->weapon = WeaponCrossbow;
        for (int k = 0; k < 3; k++)
            PushWeapon(p, 0); // empties the carousel
    }
    gHealth = 1.0f;
    gAmmo = 1.0f;
    gAttitude = 1.0f;
    gField->stepPeriod = 0.5f;
    // Levels are announced by the order they were entered in: the first is
    // always "level one" (sounds 29 to 35).
    float r = RandomFraction();
    PlaySoundId(29 + gLevelRecords[level].entryNumber, 0.9f, 0.9f + 0.2f * r);
}

bool Hub::UpdateLevelStart()
{
    if (gSelectedLevel < 0)
        return false;
    if (gSelectedLevel >= kLevelCount) { // nothing chooses such a portal
        gSelectedLevel = -1;
        return false;
    }
    if (gLevelStartClock < 0.0f) { // the flight's first frame
        gLevelStartClock = 0.0f;
        gLevelFlightWalker = *gLevelPathWalkers[gSelectedLevel];
        gLevelFlightWalker.t = 0.0f;
        gLevelFlightWalker.atEnd = 0;
        gLevelFlightWalker.atStart = 1;
        gLevelFlightWalker.speed = 1.0f;
        gFlightSteer[0] = 0.0f;
        gFlightSteer[1] = 0.0f;
        gCurrentLevel = gSelectedLevel;
        LevelRecord& record = gLevelRecords[gCurrentLevel];
        if (record.entryNumber < 0)
            record.entryNumber = gNextLevelNumber++;
        LoadSetbacks(gField);
    }
    gLevelStartClock += gDt;
    gLevelFlightWalker.speed += 0.5f * gDt; // from 1 to 3 segments a second

    // Player 1 rides 0.1 s ahead of player 2.
    Mat4 rabbit[2];
    GetSplineFrame(&gLevelFlightWalker, &rabbit[1]);
    GetSplineFrameAhead(&gLevelFlightWalker, &rabbit[0], 0.1f);

    for (Player* p = gPlayers; p; p = p->next) {
        int k = p->index;
        if (k < 0 || k >= kMaxPlayers)
            continue;
        if (gKeyDown[gKeyBindings[k][KeyTurnLeft]])
            gFlightSteer[k] += 500.0f * gDt;
        if (gKeyDown[gKeyBindings[k][KeyTurnRight]])
            gFlightSteer[k] -= 500.0f * gDt;
        // The rider runs on the inside of a tube of radius 5 around the
        // path, its up axis towards the path; steering rolls it around.
        Mat4 m;
        Mat4RotateLocal(&m, gFlightSteer[k], 0.0f, 1.0f, 0.0f, &rabbit[k]);
        Vec3AddScaled(m.Position(), m.Position(), -5.0f, m.Up());
        if (gLevelStartClock < 1.0f) // blends in from where it was
            Vec3Combine(m.Position(), gLevelStartClock, m.Position(), 1.0f - gLevelStartClock,
                        p->body.Position());
        Mat4Copy(&p->body, &m);
        Mat4Copy(&p->draw, &m);
    }

    if (gLevelStartClock > kFlightSeconds) {
        BeginLevel();
        return true;
    }
    return false;
}
