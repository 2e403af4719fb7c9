// The rider record: construction with its two glows, the list of active
// players, the key table and the state shared by both riders.
#include "player.h"

#include "emitter.h"

#include <cstdio>
#include <new>

Player* gPlayers = nullptr;
Player* gPlayer1 = nullptr;
Player* gPlayer2 = nullptr;

uint8_t gKeyBindings[kMaxPlayers][kPlayerKeys] = {
    {226, 225, 228, 227, 32, 47}, // arrows, space, '/'
    {97, 100, 119, 115, 9, 113},  // a, d, w, s, Tab, q
};

float gSpinTimer[kMaxPlayers] = {0.0f, 0.0f};
float gSpinShotTimer[kMaxPlayers] = {0.0f, 0.0f};
float gOmniWave[kMaxPlayers] = {0.0f, 0.0f};
Vec3 gOmniWaveCentre[kMaxPlayers] = {};
float gForwardWave[kMaxPlayers] = {0.0f, 0.0f};
Vec3 gForwardWaveCentre[kMaxPlayers] = {};

float gHealth = 0.7f;
float gAmmo = 0.5f;
float gAttitude = 0.9f;

int32_t gNumPlayers = 1;

float gRampWidth = 10.0f;

Player::Player()
{
    flags = 0;
    Mat4Identity(&body);
    Mat4Copy(&draw, &body);
    Mat4Copy(&previous, &body);
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    hoverHeight = 0.5f;
    cameraDistance = 30.0f;
    weapon = WeaponCrossbow;
    secondWeapon = WeaponCrossbow;

    weaponGlow = new (std::nothrow) Emitter(EmitterSpark, 64);
    swordGlow = new (std::nothrow) Emitter(EmitterGlow, 64);

    trailHead = -1;
    wallHit = false;
    remarkCooldown = 5.0f;
    fireTimer = 0.0f;
    speed = 0.0f;
    turnRate = 0.0f;
    thrust = 0.0f;
    brake = 0.0f;
    for (int i = 0; i < kTrailLength; i++) {
        trailRight[i] = Vec3{0.0f, 0.0f, 0.0f};
        trailLeft[i] = Vec3{0.0f, 0.0f, 0.0f};
    }

    index = 0;
    for (Player* p = gPlayers; p; p = p->next) {
        if (p->index >= index)
            index = p->index + 1;
    }
    imageIndex = index;
    boardIndex = index;
    snprintf(name, sizeof name, "Player %d", (int)index + 1);

    next = gPlayers;
    gPlayers = this;
}

Player::~Player()
{
    delete weaponGlow;
    delete swordGlow;
    weaponGlow = swordGlow = nullptr;
    if (gPlayers == this) {
        gPlayers = next;
    } else {
        for (Player* p = gPlayers; p; p = p->next) {
            if (p->next == this) {
                p->next = next;
                break;
            }
        }
    }
    next = nullptr;
}
