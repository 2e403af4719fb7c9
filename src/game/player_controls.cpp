// The riders' control step: keys (and the joystick of player 1) to turning,
// thrust, braking, firing, weapon cycling and the camera rates; the weapon
// triggers, the voice remarks and the three triple-weapon specials.
#include "player.h"

#include "camera.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "input.h"
#include "platform/platform.h"
#include "random.h"
#include "sound.h"
#include "weapons.h"

#include <cmath>

// Every firing path asks this: PlanTrigger turns any shot into a single crossbow bolt while it
// holds, and AutoFire adds a further second to the wrist rocket's wait.
static bool AnyMeterEmpty()
{
    return gAmmo <= 0.0f || gHealth <= 0.0f || gAttitude <= 0.0f;
}

// Edge test against the previous sample, so holding the button reports true on one frame only.
static bool JoyButtonWentDown(int32_t bit)
{
    return (gJoyButtons & bit) && !(gJoyButtonsPrev & bit);
}

// Works out the shot frames, kind, sound and ammo cost from the draw frame, hover height and meter
// state alone. FireWeapon then carries out the plan, so the choice needs no player record.
void PlanTrigger(TriggerPlan* plan, int32_t type, const Mat4* drawFrame, float hoverHeight,
                 bool meterEmpty)
{
    Mat4 frame;
    Mat4Copy(&frame, drawFrame);
    Vec3* pos = frame.Position();
    // Shots never start below hover height. When the start is raised, it also moves one unit along
    // the frame's forward axis, so it sits just ahead of the board.
    if (pos->z < hoverHeight) {
        pos->z = hoverHeight;
        Vec3Add(pos, pos, frame.Forward());
    }
    Mat4Copy(&plan->frames[0], &frame);
    // The cost is fixed before the empty-meter downgrade, so a missile that comes out as a
    // crossbow bolt still costs 0.05.
    plan->ammoCost = (type == WeaponMissile) ? 0.05f : 0.01f;

    // Any empty meter makes every weapon a single crossbow bolt from frames[0], and its sound
    // plays after the shot instead of before.
    if (meterEmpty) {
        plan->shotCount = 1;
        plan->kind = WeaponCrossbow;
        plan->soundId = 13;
        plan->volume = 0.9f;
        plan->soundAfterShots = true;
        return;
    }
    plan->kind = type;
    plan->soundId = (type == WeaponSword) ? 18 : (type == WeaponFifth) ? 15 : 13;
    plan->volume = 0.85f;
    plan->soundAfterShots = false;
    // Missile and wrist rocket fire only frames[0]. The other kinds fire three shots.
    if (type == WeaponMissile || type == WeaponWristRocket) {
        plan->shotCount = 1;
        return;
    }
    // Each side frame's forward is tilted by 0.1 of the right axis and is not renormalised. With a
    // unit forward, frames[1] turns about 5.7 degrees (atan 0.1) to the right and frames[2] the
    // same to the left.
    plan->shotCount = 3;
    const float skew[2] = {0.1f, -0.1f};
    for (int k = 0; k < 2; k++) {
        Mat4* side = &plan->frames[1 + k];
        Mat4Copy(side, &frame);
        Vec3AddScaled(side->Forward(), frame.Forward(), skew[k], frame.Right());
    }
}

// Plays the sound before or after spawning, as the plan says, with a random pitch from 0.9 to 1.1.
// It then spends the plan's ammo cost and clamps the meter at zero.
void Player::FireWeapon(int32_t type)
{
    TriggerPlan plan;
    PlanTrigger(&plan, type, &draw, hoverHeight, AnyMeterEmpty());
    if (!plan.soundAfterShots) {
        float r = RandomFraction();
        PlaySoundId(plan.soundId, plan.volume, 0.9f + 0.2f * r);
    }
    for (int i = 0; i < plan.shotCount; i++)
        SpawnShot(plan.kind, &plan.frames[i], this);
    if (plan.soundAfterShots) {
        float r = RandomFraction();
        PlaySoundId(plan.soundId, plan.volume, 0.9f + 0.2f * r);
    }
    gAmmo -= plan.ammoCost;
    if (gAmmo < 0.0f)
        gAmmo = 0.0f;
}

// The wrist rocket's trigger held: fires whenever the timer has run out,
// then waits 0.1 s, or 1.1 s while a meter is empty.
static void AutoFire(Player* player)
{
    // The 0.1 is added rather than set, so any overshoot carries over. For example, a timer at
    // -0.03 becomes 0.07. With a meter empty it becomes 1.07 instead.
    player->fireTimer -= gDt;
    if (player->fireTimer <= 0.0f) {
        player->FireWeapon(player->weapon);
        player->fireTimer += 0.1f;
        if (AnyMeterEmpty())
            player->fireTimer += 1.0f;
    }
}

// Rebuilds this frame's turn, thrust, brake and camera inputs from zero. The joystick is read
// first, and only for player 0. The bound keys come next and replace its turn value. A running
// spin then overrides the turn rate, and the camera distance is clamped last.
void Player::HandleControls()
{
    if (index < 0 || index >= kMaxPlayers)
        return;
    float axes[4];
    for (int i = 0; i < 4; i++)
        axes[i] = gJoyAxes[i];

    // The remark wait only counts down to zero here. PlayRemark reads it to decide whether to
    // speak.
    remarkCooldown -= gDt;
    if (remarkCooldown < 0.0f)
        remarkCooldown = 0.0f;

    turnRate = 0.0f;
    thrust = 0.0f;
    brake = 0.0f;
    // The camera inputs are shared, not per player, so each player's pass adds to the same three
    // values.
    gCamInput[0] = gCamInput[1] = gCamInput[2] = 0.0f;

    // During the level countdown the brake is forced on. Later key checks can only set it to the
    // same 10.
    if (gLevelCountdown > 0.0f)
        brake = 10.0f;

    // Specials run before input is read, so a spin started earlier is already counting down when
    // its 1000 rate is applied below.
    UpdateSpecials();

    if (index == 0) {
        // The dead zone is 0.2. Full deflection turns at 360, twice the keys' 180. A positive axis
        // gives a negative rate, the same sign as the turn-right key.
        if (axes[0] > 0.2f || axes[0] < -0.2f)
            turnRate -= 360.0f * axes[0];
        // The wrist rocket repeats while button bit 8 is held. Other weapons fire once per press.
        if (weapon == WeaponWristRocket) {
            if (gJoyButtons & 8)
                AutoFire(this);
        } else if (JoyButtonWentDown(8)) {
            FireWeapon(weapon);
        }
        if (JoyButtonWentDown(2))
            FireWeapon(secondWeapon);
        // Any set bit within either mask is enough to brake or to thrust.
        if (gJoyButtons & 0x280)
            brake = 10.0f;
        if (gJoyButtons & 0x25)
            thrust = 20.0f;
        // The camera's first input follows the signed deflection. The third grows with its size in
        // either direction.
        if (axes[2] > 0.2f || axes[2] < -0.2f) {
            gCamInput[0] += 360.0f * axes[2];
            gCamInput[2] += 180.0f * std::fabs(axes[2]);
        }
        // The camera distance changes by up to 40 per unit of gRawDt. The range clamp comes after
        // all inputs.
        if (axes[3] > 0.2f || axes[3] < -0.2f)
            cameraDistance += gRawDt * 40.0f * axes[3];
    }

    const uint8_t* keys = gKeyBindings[index];
    // On the keyboard, repeat fire needs ammo above zero. With none, the wrist rocket falls back
    // to one shot per fresh press.
    if (weapon == WeaponWristRocket && gAmmo > 0.0f) {
        if (gKeyDown[keys[KeyFire]])
            AutoFire(this);
    } else if (gKeyPressed[keys[KeyFire]]) {
        FireWeapon(weapon);
    }

    if (gKeyPressed[keys[KeyCycle]])
        CycleWeapon(this);

    // Right is checked after left, so holding both turns right.
    if (gKeyDown[keys[KeyTurnLeft]])
        turnRate = 180.0f;
    if (gKeyDown[keys[KeyTurnRight]])
        turnRate = -180.0f;
    if (gKeyDown[keys[KeyThrust]])
        thrust = 20.0f;
    if (gKeyDown[keys[KeyBrake]])
        brake = 10.0f;

    if (gSpinTimer[index] > 0.0f)
        turnRate = 1000.0f;

    // During the countdown the camera inputs are fixed. The distance is driven at 40 per unit of
    // gRawDt into the band from 10 to 12.
    if (gLevelCountdown > 0.0f) {
        gCamInput[0] = 90.0f;
        gCamInput[2] = 20.0f;
        if (cameraDistance < 10.0f)
            cameraDistance += 40.0f * gRawDt;
        if (cameraDistance > 12.0f)
            cameraDistance -= 40.0f * gRawDt;
    } else {
        // With one player, W, A, S and D also move the camera, alongside I, J, K and L.
        bool one = gNumPlayers == 1;
        if (gKeyDown['i'] || (one && gKeyDown['w']))
            cameraDistance += 80.0f * gRawDt;
        if (gKeyDown['k'] || (one && gKeyDown['s']))
            cameraDistance -= 80.0f * gRawDt;
        if (gKeyDown['j'] || (one && gKeyDown['a'])) {
            gCamInput[0] += 90.0f;
            gCamInput[2] += 45.0f;
        }
        if (gKeyDown['l'] || (one && gKeyDown['d'])) {
            gCamInput[0] -= 90.0f;
            gCamInput[2] += 45.0f;
        }
        // Bubbles are collected only outside the countdown.
        CollectBubbles(this);
    }

    if (cameraDistance < 6.0f)
        cameraDistance = 6.0f;
    if (cameraDistance > 100.0f)
        cameraDistance = 100.0f;

    // With the sword held and forward speed above 40, this pops cells at a point 2 units ahead of
    // the body. The sound plays only when PopCells reports a hit.
    if (weapon == WeaponSword && gField && Vec3Dot(&velocity, body.Forward()) > 40.0f) {
        Vec3 tip;
        Vec3AddScaled(&tip, body.Position(), 2.0f, body.Forward());
        if (gField->PopCells(&tip, 1, 0)) {
            float r = RandomFraction();
            PlaySoundId(16, 0.85f, 0.9f + 0.2f * r);
        }
    }
}

// Speeds up along the body's forward axis by thrustRate × gDt. The engine sound, one id per player
// index, runs while thrusting or above speed 10. Its pitch is speed / 100 with a floor of 0.01, so
// speed 50 gives 0.5.
void Player::Thrust(float thrustRate)
{
    Vec3AddScaled(&velocity, &velocity, thrustRate * gDt, body.Forward());
    if (PlatformHasEngineSound() && (thrustRate > 1.0f || speed > 10.0f)) {
        float pitch = 0.01f * speed;
        if (pitch < 0.01f)
            pitch = 0.01f;
        PlaySoundId(10 + index, 0.8f, pitch);
    }
}

// Rotates the body frame about its own z by rate × gDt. For example, 180 at 1/60 s gives 3 per
// frame.
void Player::Turn(float rate)
{
    Mat4RotateLocal(&body, rate * gDt, 0.0f, 0.0f, 1.0f, &body);
}

// The second argument is ignored. A forced remark skips the cooldown but still restarts it, at a
// random 5 to 10.
void Player::PlayRemark(int32_t id, int32_t, bool force)
{
    if (!force && remarkCooldown > 0.0f)
        return;
    float r = RandomFraction();
    PlaySoundId(id, 0.5f, 0.9f + 0.2f * r);
    float wait = RandomFraction();
    remarkCooldown = 5.0f + 5.0f * wait;
}

// The ring of a wave: cells whose squared distance from the centre lies in
// [inner^2, outer^2) get visit(cell, centre of the cell).
template <typename Visit>
static void VisitWaveRing(float* timer, const Vec3* centre, Visit visit)
{
    // The radius is (1 − timer) × 100, so the wave sweeps from 0 to 100 in one second. Adjacent
    // frames' rings share their bounds, so each cell falls in at most one ring. For example, at
    // timer 1.0 and gDt 0.02 the ring is radius 0 to 2.
    float inner = (1.0f - *timer) * 100.0f;
    *timer -= gDt;
    float outer = (1.0f - *timer) * 100.0f;
    if (!gField)
        return;
    float inner2 = inner * inner;
    float outer2 = outer * outer;
    for (int i = 0; i < gField->cellCount; i++) {
        Vec3 c;
        gField->CellCenter(i, &c);
        float d2 = Vec3DistanceSq(centre, &c);
        if (d2 >= inner2 && d2 < outer2)
            visit(gField->cells[i], c);
    }
}

// Runs the three specials kept in shared per-player arrays (spin, omni wave and forward wave).
// Each one is active only while its timer is above zero.
void Player::UpdateSpecials()
{
    if (index < 0 || index >= kMaxPlayers)
        return;
    const int i = index;

    if (gSpinTimer[i] > 0.0f) {
        gSpinTimer[i] -= gDt;
        gSpinShotTimer[i] -= gDt;
        // The shot timer adds back only 0.01 per shot, and at most one rocket is spawned per
        // frame. At 60 fps the timer stays negative, so a rocket leaves every frame for the spin's
        // 3 s.
        if (gSpinShotTimer[i] < 0.0f) {
            gSpinShotTimer[i] += 0.01f;
            Mat4 frame;
            Mat4Copy(&frame, &body);
            frame.Position()->z = hoverHeight;
            Vec3Add(frame.Position(), frame.Position(), frame.Forward());
            SpawnShot(WeaponWristRocket, &frame, this);
        }
    }

    if (gOmniWave[i] > 0.0f) {
        // Each ring cell has a half chance to freeze for 1 s. A tenth of the frozen cells also
        // pop, about 5% of the ring.
        VisitWaveRing(&gOmniWave[i], &gOmniWaveCentre[i], [](Cell& cell, const Vec3&) {
            float r = RandomFraction();
            if (r < 0.5f) {
                cell.frozenTime = 1.0f;
                cell.markers |= CellFrozen;
                float pop = RandomFraction();
                if (pop < 0.1f)
                    cell.markers |= CellPopping;
            }
        });
    }

    if (gForwardWave[i] > 0.0f) {
        // The centre and the draw frame's current forward are copied for the lambda. The cone
        // therefore follows the rider's heading now, not the heading at spawn.
        const Vec3 centre = gForwardWaveCentre[i];
        const Vec3 forward = *draw.Forward();
        VisitWaveRing(&gForwardWave[i], &gForwardWaveCentre[i],
                      [&centre, &forward](Cell& cell, const Vec3& c) {
                          Vec3 u;
                          Vec3Sub(&u, &c, &centre);
                          Vec3Normalize(&u);
                          // Cells within about 45.6 degrees of forward (cos 0.7) each have a 20%
                          // chance to pop.
                          if (Vec3Dot(&u, &forward) > 0.7f) {
                              float r = RandomFraction();
                              if (r < 0.2f)
                                  cell.markers |= CellPopping;
                          }
                      });
    }
}
