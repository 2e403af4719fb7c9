// Shots: spawning with the triple bonus, the per-frame cell test with the
// missile split, movement, glow placement, drawing and end-of-frame deletion.
#include "shot.h"

#include "carousel.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_timer.h"
#include "player.h"
#include "random.h"
#include "sound.h"
#include "texture.h"
#include "weapons.h"

#include <GL/gl.h>
#include <new>

// Head of the doubly linked list of live shots, newest first.
Shot* gShotList = nullptr;

// Links itself at the head. A shot built during a list walk, such as SplitMissile inside
// UpdateShots, lands behind the walker and is first updated next frame.
Shot::Shot(int32_t kind_)
{
    prev = nullptr;
    next = gShotList;
    if (gShotList)
        gShotList->prev = this;
    gShotList = this;

    kind = kind_;
    Mat4Identity(&frame);
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    speed = 0.0f;
    owner = nullptr;
    life = 0.0f;
    flags = 0;
    glow = nullptr;
    generation = 0;

    // Every kind asks for a 64-particle emitter. A failed allocation leaves glow null, and each
    // use of glow in this file checks for that.
    switch (kind) {
    case WeaponMissile:
        glow = new (std::nothrow) Emitter(EmitterSpark, 64);
        if (glow) {
            glow->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
            glow->size *= 2.0f;
        }
        break;
    case WeaponSword:
        glow = new (std::nothrow) Emitter(EmitterSweep, 64);
        if (glow)
            glow->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
        break;
    case WeaponFifth:
        glow = new (std::nothrow) Emitter(EmitterSpark, 64);
        if (glow)
            glow->colour = Vec4{0.0f, 1.0f, 1.0f, 1.0f};
        break;
    default:
        glow = new (std::nothrow) Emitter(EmitterSpark, 64);
        if (glow)
            glow->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
        break;
    }
}

// Unlinks itself, fixing the head when it is first, and deletes the glow it owns.
Shot::~Shot()
{
    if (gShotList == this)
        gShotList = next;
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    prev = next = nullptr;
    delete glow;
    glow = nullptr;
}

// Spends the owner's waiting triple bonus: the sound, the carousel emptied.
// True when there was one to spend.
static bool SpendTripleBonus(Player* owner)
{
    // Players without an index in range never hold a bonus.
    if (!owner || owner->index < 0 || owner->index >= kMaxPlayers)
        return false;
    const int i = owner->index;
    if (!gTripleReady[i])
        return false;
    float r = RandomFraction();
    PlaySoundId(3, 1.0f, 0.2f + 0.05f * r);
    return true;
}

// Clears the ready flag and pushes weapon 0 three times. Callers reach it only after
// SpendTripleBonus returned true, so the owner and index are known good.
static void EndTripleBonus(Player* owner)
{
    gTripleReady[owner->index] = 0;
    for (int k = 0; k < 3; k++)
        PushWeapon(owner, 0);
}

// The default shot moves at 50 along the frame's forward axis plus the owner's velocity, for 1 s.
// Kinds change this below, and each kind's case can spend a waiting triple bonus on its special.
// Returns null if allocation fails.
Shot* SpawnShot(int32_t kind, const Mat4* frame, Player* owner)
{
    Shot* shot = new (std::nothrow) Shot(kind);
    if (!shot)
        return nullptr;
    shot->owner = owner;
    shot->speed = 50.0f;
    shot->life = 1.0f;
    Mat4Copy(&shot->frame, frame);
    Vec3Scale(&shot->velocity, shot->speed, frame->Forward());
    if (owner)
        Vec3Add(&shot->velocity, &shot->velocity, &owner->velocity);

    switch (kind) {
    // A missile is recomputed at 15 with no owner velocity and lasts 3 s. A spent bonus marks it
    // powered.
    case WeaponMissile:
        shot->speed = 15.0f;
        Vec3Scale(&shot->velocity, 15.0f, frame->Forward());
        shot->life = 3.0f;
        if (SpendTripleBonus(owner)) {
            shot->flags |= ShotPowered;
            EndTripleBonus(owner);
        }
        break;
    case WeaponWristRocket:
        if (SpendTripleBonus(owner)) {
            // The bonus starts a 3 s spin, during which UpdateSpecials fires wrist rockets every
            // frame.
            gSpinTimer[owner->index] = 3.0f;
            EndTripleBonus(owner);
        }
        break;
    case WeaponSword:
        // A sword shot lives 0.25 s, 12.5 units at 50 before owner velocity.
        shot->life = 0.25f;
        if (SpendTripleBonus(owner)) {
            gForwardWave[owner->index] = 1.0f;
            gForwardWaveCentre[owner->index] = *owner->draw.Position();
            EndTripleBonus(owner);
        }
        break;
    case WeaponFifth:
        if (SpendTripleBonus(owner)) {
            gOmniWave[owner->index] = 1.0f;
            gOmniWaveCentre[owner->index] = *owner->draw.Position();
            EndTripleBonus(owner);
        }
        break;
    default:
        break;
    }
    // The glow starts at the shot and with its motion, not at the origin.
    if (shot->glow)
        shot->glow->StartAt(shot->frame.Position(), &shot->velocity);
    return shot;
}

// A living cell, or any cell inside the boss's reach this frame.
static bool IsHitCell(const Cell* cell)
{
    return (cell->markers & CellNearBoss) || CellIsLiving(*cell);
}

// Clears both alive bits, so the cell counts as dead in this generation and the previous one.
static void KillAndPop(Cell* cell)
{
    cell->history &= (uint8_t)~(CellAliveNow | CellAlivePrev);
    cell->markers |= CellPopping;
}

// Two missiles turned 30 degrees to either side about the shot's own z.
static void SplitMissile(Shot* shot)
{
    // Children inherit the power flag. For unpowered shots, life halves each generation:
    // generation 0 gives 0.5, generation 1 gives 0.25 and generation 2 gives 0.125.
    const bool powered = (shot->flags & ShotPowered) != 0;
    // Unpowered shots only split up to generation 2, so the shift stays small.
    const float life = powered ? 1.0f : 1.0f / (float)(1 << (shot->generation + 1));
    const float angles[2] = {30.0f, -30.0f};
    for (float angle : angles) {
        Mat4 childFrame;
        // Each child faces 30 degrees off the parent's heading.
        Mat4RotateLocal(&childFrame, angle, 0.0f, 0.0f, 1.0f, &shot->frame);
        // SpawnShot runs its missile case, so a bonus that became ready since is spent here and
        // the child is marked powered.
        Shot* child = SpawnShot(WeaponMissile, &childFrame, shot->owner);
        if (!child)
            continue;
        child->generation = shot->generation + 1;
        child->life = life;
        // SpawnShot's values are replaced. The child flies at 50 with no owner velocity, so its
        // glow restarts with the new motion.
        child->speed = 50.0f;
        Vec3Scale(&child->velocity, 50.0f, child->frame.Forward());
        if (powered)
            child->flags |= ShotPowered;
        if (child->glow)
            child->glow->StartAt(child->frame.Position(), &child->velocity);
    }
}

// The cell test still runs on the frame the life runs out. Without a field there is nothing to
// hit.
void Shot::Update()
{
    life -= gDt;
    if (life <= 0.0f)
        Kill();
    if (!gField)
        return;
    Cell* cell = gField->CellAtPos(frame.Position(), nullptr, nullptr, nullptr);

    switch (kind) {
    case WeaponFifth:
        // The fifth weapon freezes and pops a hit cell for 8 s, and the shot ends.
        if (IsHitCell(cell)) {
            cell->markers |= CellFrozen | CellPopping;
            cell->frozenTime = 8.0f;
            Kill();
        }
        break;
    case WeaponMissile:
        // A cell already popping is passed over. This includes the cell a missile's own hit just
        // marked, where its children start.
        if (cell->markers & CellPopping)
            break;
        if (IsHitCell(cell)) {
            KillAndPop(cell);
            Kill();
            // Unpowered missiles split only up to generation 2. Powered ones split on every hit.
            if (generation < 3 || (flags & ShotPowered))
                SplitMissile(this);
        }
        break;
    case WeaponSword:
        // The sword pops each hit cell and carries on. It stops only at a cell near the boss.
        if (IsHitCell(cell)) {
            bool nearBoss = (cell->markers & CellNearBoss) != 0;
            KillAndPop(cell);
            if (nearBoss)
                Kill();
        }
        break;
    default:
        if (IsHitCell(cell)) {
            KillAndPop(cell);
            Kill();
        }
        break;
    }
}

void Shot::Move()
{
    // Straight-line motion. The frame's orientation and the speed field are not changed here.
    Vec3AddScaled(frame.Position(), frame.Position(), gDt, &velocity);
}

void Shot::FollowEmitter()
{
    // Each frame the glow is shown and moved to the shot.
    if (!glow)
        return;
    glow->flags |= EmitterVisible;
    glow->position = *frame.Position();
}

void Shot::Draw()
{
    glPushMatrix();
    glMultMatrixf(frame.m);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Only missiles draw geometry: two crossed textured quads, scaled by 1.5 and added onto the
    // scene. Other kinds show only through their glow.
    if (kind == WeaponMissile) {
        glScalef(1.5f, 1.5f, 1.5f);
        glEnable(GL_TEXTURE_2D);
        BindTexture(29, false);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex3f(0.0f, 0.0f, 0.5f);
        glTexCoord2f(1, 0); glVertex3f(0.0f, 1.0f, 0.5f);
        glTexCoord2f(1, 1); glVertex3f(0.0f, 1.0f, -0.5f);
        glTexCoord2f(0, 1); glVertex3f(0.0f, 0.0f, -0.5f);
        glTexCoord2f(0, 0); glVertex3f(0.5f, 0.0f, 0.0f);
        glTexCoord2f(1, 0); glVertex3f(0.5f, 1.0f, 0.0f);
        glTexCoord2f(1, 1); glVertex3f(-0.5f, 1.0f, 0.0f);
        glTexCoord2f(0, 1); glVertex3f(-0.5f, 0.0f, 0.0f);
        glEnd();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glPopMatrix();
}

// Shots are deleted only by DeleteDeadShots, so following next stays valid while Update kills or
// spawns shots.
void UpdateShots()
{
    for (Shot* s = gShotList; s; s = s->next)
        s->Update();
}

void MoveShots()
{
    for (Shot* s = gShotList; s; s = s->next)
        s->Move();
}

void FollowShotEmitters()
{
    for (Shot* s = gShotList; s; s = s->next)
        s->FollowEmitter();
}

void DrawShots()
{
    for (Shot* s = gShotList; s; s = s->next)
        s->Draw();
}

// next is saved first because the destructor unlinks the shot and clears its links.
void DeleteDeadShots()
{
    Shot* s = gShotList;
    while (s) {
        Shot* next = s->next;
        if (s->flags & ShotDead)
            delete s;
        s = next;
    }
}
