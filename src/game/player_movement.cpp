// The riders' movement and collision steps: integration with drag and the
// speed cap, the edge ramps that lift and tilt the draw frame, contact with
// the other rider, hard walls, living cells and setbacks, and the trail.
#include "player.h"

#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "random.h"
#include "sound.h"

#include <cmath>

// The field's rectangle; the fixed field's when there is no field object.
static void FieldBounds(float* xmin, float* xmax, float* ymin, float* ymax)
{
    if (gField) {
        gField->GetBounds(xmin, xmax, ymin, ymax);
        return;
    }
    *xmin = -80.0f;
    *xmax = 80.0f;
    *ymin = -69.28f;
    *ymax = 69.28f;
}

// The height Move pins the body to each step. Ramp height exists only in the draw frame.
static float FieldZ()
{
    return gField ? gField->centre.z : 0.0f;
}

// One edge of the ramps on one axis: a rider `over` units past the edge
// climbs a quarter circle of arc length `arc`, then a vertical wall. sign is
// -1 for the low edge, +1 for the high one. Writes the angle (degrees, -90
// to 90), the draw coordinate and the height; returns whether it is on the wall.
static bool RampEdge(float over, float edge, float sign, float arc, float* angle, float* drawCoord,
                     float* height)
{
    // The angle grows linearly with distance past the edge and reaches ±90 at over = arc =
    // gRampWidth × π/2. For example, with width 10 and over 7.85 the angle is 45, the draw
    // coordinate is edge + 7.07 × sign and the height is 2.93.
    float a = sign * (over * 90.0f) / arc;
    if (a < -90.0f)
        a = -90.0f;
    if (a > 90.0f)
        a = 90.0f;
    *angle = a;
    // Past the arc, the draw coordinate is pinned at the top of the curve. The height then rises
    // one for one with the extra distance. For example, with width 10 and over 20 the height is 20
    // − 15.71 + 10 = 14.29.
    if (over > arc) {
        *drawCoord = edge + sign * gRampWidth;
        *height = over - arc + gRampWidth;
        return true;
    }
    float s, c;
    SinCosDeg(a, &s, &c);
    *drawCoord = edge + gRampWidth * s;
    *height = (1.0f - c) * gRampWidth;
    return false;
}

// Saves the old body (Collide's setback test reads it) and turns, thrusts, then applies ramp push
// or brake drag. It then damps the side slip, caps the speed and moves the body on the plane.
// Finally it rebuilds the draw frame from the body, with ramp tilt and height.
void Player::Move()
{
    if (gGameMode == 0)
        return;
    // The old wall state limits the wall remark to the first frame of contact.
    bool wasOnWall = wallHit;
    Mat4Copy(&previous, &body);

    Turn(turnRate);
    Thrust(thrust);

    float xmin, xmax, ymin, ymax;
    FieldBounds(&xmin, &xmax, &ymin, &ymax);

    // The ramp flag is from the previous step. While set, the horizontal part of the draw frame's
    // up vector pushes at 200 per second², rolling the rider back toward the field. Braking is
    // skipped then.
    if (flags & PlayerOnRamp) {
        Vec3 slope = *draw.Up();
        slope.z = 0.0f;
        Vec3AddScaled(&velocity, &velocity, 200.0f * gDt, &slope);
    } else {
        // Brake drag is proportional to velocity. Brake 10 at 1/60 s removes a sixth of the
        // velocity per frame.
        Vec3AddScaled(&velocity, &velocity, -brake * gDt, &velocity);
    }

    // Sideways velocity decays at 1 per second while thrusting and 0.4 while coasting. For
    // example, at 10 across with gDt 0.02 and thrust, it loses 0.2.
    float k = (thrust > 0.0f) ? 1.0f : 0.4f;
    const Vec3* side = body.Right();
    float across = Vec3Dot(&velocity, side);
    Vec3AddScaled(&velocity, &velocity, -k * gDt * across, side);

    // Speed is taken from the normalised length, capped at 200, and z is zeroed, so motion stays
    // on the plane.
    speed = Vec3Normalize(&velocity);
    if (speed <= 0.0f) {
        velocity = Vec3{0.0f, 0.0f, 0.0f};
    } else {
        if (speed > 200.0f)
            speed = 200.0f;
        Vec3Scale(&velocity, speed, &velocity);
        velocity.z = 0.0f;
    }

    Vec3* pos = body.Position();
    Vec3AddScaled(pos, pos, gDt, &velocity);
    pos->z = FieldZ();

    // The draw frame restarts as a copy of the body each step. The ramp flag and wallHit are
    // rebuilt from scratch below.
    Mat4Copy(&draw, &body);
    float arc = (float)(gRampWidth * 1.5707963267948966);
    flags &= ~(uint32_t)PlayerOnRamp;
    wallHit = false;
    // With no ramp width, the draw frame stays equal to the body, and Collide's hard walls keep
    // the rider in.
    if (gRampWidth <= 0.0f)
        return;

    Vec3 p = *draw.Position();
    float angleX = 0.0f, angleY = 0.0f, xht = 0.0f, yht = 0.0f;
    // Each axis checks one side. In a corner both tilts apply, and the height below takes the
    // larger of the two.
    if (pos->x < xmin) {
        flags |= PlayerOnRamp;
        wallHit |= RampEdge(xmin - pos->x, xmin, -1.0f, arc, &angleX, &p.x, &xht);
    } else if (pos->x > xmax) {
        flags |= PlayerOnRamp;
        wallHit |= RampEdge(pos->x - xmax, xmax, 1.0f, arc, &angleX, &p.x, &xht);
    }
    if (pos->y < ymin) {
        flags |= PlayerOnRamp;
        wallHit |= RampEdge(ymin - pos->y, ymin, -1.0f, arc, &angleY, &p.y, &yht);
    } else if (pos->y > ymax) {
        flags |= PlayerOnRamp;
        wallHit |= RampEdge(pos->y - ymax, ymax, 1.0f, arc, &angleY, &p.y, &yht);
    }

    // On the first frame against a wall there is a half chance of a forced remark.
    if (wallHit && !wasOnWall) {
        float r = RandomFraction();
        if (r < 0.5f)
            PlayRemark(26, 42, true);
    }

    // The rotations turn the translation too; the position is put back after.
    if (angleX != 0.0f) {
        Mat4RotateGlobal(&draw, &draw, -angleX, 0.0f, 1.0f, 0.0f);
        if (xht > p.z)
            p.z = xht;
    }
    if (angleY != 0.0f) {
        Mat4RotateGlobal(&draw, &draw, angleY, 1.0f, 0.0f, 0.0f);
        if (yht > p.z)
            p.z = yht;
    }
    // Column 3 takes back the saved draw position, with its ramp height, after the rotations have
    // moved it.
    Mat4SetColumn(&draw, 3, &p);
}

static void FillMeters()
{
    gHealth = 1.0f;
    gAmmo = 1.0f;
    gAttitude = 1.0f;
}

// Pushes apart from other riders, applies hard walls when there are no ramps, and handles living
// cells in mode 3. Then it tests setback crossings and updates the trail.
void Player::Collide()
{
    Vec3* pos = body.Position();

    for (Player* other = gPlayers; other; other = other->next) {
        if (other == this)
            continue;
        Vec3* otherPos = other->body.Position();
        Vec3 d;
        Vec3Sub(&d, pos, otherPos);
        d.z = 0.0f;
        float d2 = Vec3Dot(&d, &d);
        // Riders on the same spot have no direction apart. This rider is nudged 0.1 in x to get
        // one.
        if (d2 < 0.0001f) {
            pos->x += 0.1f;
            Vec3Sub(&d, pos, otherPos);
            d.z = 0.0f;
            d2 = Vec3Dot(&d, &d);
        }
        // Riders closer than 2 each move half the overlap apart. For example, at 1.5 apart each
        // moves 0.25, ending 2 apart. If either rider is faster than 50, all three meters refill.
        if (d2 < 4.0f) {
            float len = Vec3Normalize(&d);
            float push = 0.5f * (2.0f - len);
            Vec3AddScaled(pos, pos, push, &d);
            Vec3AddScaled(otherPos, otherPos, -push, &d);
            if (other->speed > 50.0f || speed > 50.0f)
                FillMeters();
        }
    }

    float xmin, xmax, ymin, ymax;
    FieldBounds(&xmin, &xmax, &ymin, &ymax);
    // Hard walls clamp the position and send the outward velocity back at half speed. They apply
    // only when ramps are off.
    if (gRampWidth <= 0.0f) {
        if (pos->x < xmin) {
            pos->x = xmin;
            if (velocity.x < 0.0f)
                velocity.x = -0.5f * velocity.x;
        }
        if (pos->x > xmax) {
            pos->x = xmax;
            if (velocity.x > 0.0f)
                velocity.x = -0.5f * velocity.x;
        }
        if (pos->y < ymin) {
            pos->y = ymin;
            if (velocity.y < 0.0f)
                velocity.y = -0.5f * velocity.y;
        }
        if (pos->y > ymax) {
            pos->y = ymax;
            if (velocity.y > 0.0f)
                velocity.y = -0.5f * velocity.y;
        }
    }

    // On a living cell the rider is pushed away from its centre at 200 per second². The cell is
    // marked touched. Health drains at 0.25 per second, 4 s from full, and a remark is played
    // subject to the cooldown.
    if (gGameMode == 3 && gField) {
        int cellIndex = 0;
        Cell* cell = gField->CellAtPos(pos, nullptr, nullptr, &cellIndex);
        Vec3 centre;
        gField->CellCenter(cellIndex, &centre);
        if (CellIsLiving(*cell)) {
            Vec3 dir;
            Vec3Sub(&dir, &centre, pos);
            dir.z = 0.0f;
            Vec3Normalize(&dir);
            Vec3AddScaled(&velocity, &velocity, -200.0f * gDt, &dir);
            cell->markers |= CellTouched;
            gHealth -= 0.25f * gDt;
            if (gHealth < 0.0f)
                gHealth = 0.0f;
            PlayRemark(24, 37, false);
        }
    }

    const Vec3* prev = previous.Position();
    // Setbacks are tested only when the body moved more than 0.01 since the frame saved in Move.
    if (gField && Vec3DistanceSq(pos, prev) > 0.0001f) {
        int count = gField->setbackCount;
        // At most 100 segments are read, the size of the store.
        if (count > 100)
            count = 100;
        for (int i = 0; i < count; i++) {
            const SetbackSegment& seg = gField->setbacks[i];
            // A zero-length segment has no normal, so it is skipped.
            if (seg.a.x == seg.b.x && seg.a.y == seg.b.y)
                continue;
            if (!SegmentsCross(pos, prev, &seg.a, &seg.b))
                continue;
            Vec3 along, n;
            Vec3Sub(&along, &seg.a, &seg.b);
            const Vec3 zAxis{0.0f, 0.0f, 1.0f};
            // n is the horizontal perpendicular of the segment. It is flipped to point against
            // this step, back to the side the rider came from.
            Vec3Cross(&n, &zAxis, &along);
            Vec3Normalize(&n);
            Vec3 step;
            Vec3Sub(&step, pos, prev);
            if (Vec3Dot(&step, &n) > 0.0f)
                Vec3Negate(&n, &n);
            // Reflects the velocity across the barrier and adds 10 away from it. For example, v·n
            // = −30 gives bounce 70, ending at +40 along n. The position returns to 0.01 past the
            // previous one.
            float bounce = 10.0f - 2.0f * Vec3Dot(&velocity, &n);
            Vec3AddScaled(&velocity, &velocity, bounce, &n);
            Vec3AddScaled(pos, prev, 0.01f, &n);
            PlaySoundId(4, 1.0f, 1.0f);
            // Each crossing costs 0.1 attitude, clamped at zero.
            gAttitude -= 0.1f;
            if (gAttitude < 0.0f)
                gAttitude = 0.0f;
        }
    }

    // The trail samples the draw position Move set this step. Collide's pushes move only the body.
    UpdateTrail();
}

// A head outside the ring means there are no samples yet. The whole ring is filled with the
// current position so no ribbon stretches from stale points. A rider with zero velocity writes
// nothing.
void Player::UpdateTrail()
{
    const Vec3* dp = draw.Position();
    if (trailHead < 0 || trailHead >= kTrailLength) {
        for (int i = 0; i < kTrailLength; i++) {
            trailRight[i] = *dp;
            trailLeft[i] = *dp;
        }
        trailHead = 0;
    }
    if (Vec3Dot(&velocity, &velocity) > 0.0f) {
        Vec3 over;
        const Vec3 zAxis{0.0f, 0.0f, 1.0f};
        // velocity × z is horizontal and to the right of the motion. For example, motion along +y
        // gives +x. The two samples sit one unit either side of the draw position.
        Vec3Cross(&over, &velocity, &zAxis);
        Vec3Normalize(&over);
        Vec3Add(&trailRight[trailHead], dp, &over);
        Vec3Sub(&trailLeft[trailHead], dp, &over);
        trailHead = (trailHead + 1) % kTrailLength;
    }
}

// z of (q - p) x (r - p): positive when p, q, r turn left.
static float Orient(const Vec3* p, const Vec3* q, const Vec3* r)
{
    return (q->x - p->x) * (r->y - p->y) - (q->y - p->y) * (r->x - p->x);
}

// Whether q, known to be on the line through p and r, lies within their box.
static bool WithinBox(const Vec3* p, const Vec3* q, const Vec3* r)
{
    return q->x <= std::fmax(p->x, r->x) && q->x >= std::fmin(p->x, r->x) &&
           q->y <= std::fmax(p->y, r->y) && q->y >= std::fmin(p->y, r->y);
}

// z1 to z4 are the turns of the quadrilateral a, c, b, d, whose diagonals are the two segments.
// The segments cross exactly when every turn has the same sign, which the products with z1 test. A
// zero turn falls through to the exact test.
bool SegmentsCross(const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d)
{
    Vec3 e1, e2, e3, e4;
    Vec3Sub(&e1, a, d);
    Vec3Sub(&e2, d, b);
    Vec3Sub(&e3, b, c);
    Vec3Sub(&e4, c, a);
    float z1 = e1.x * e2.y - e1.y * e2.x;
    float z2 = e2.x * e3.y - e2.y * e3.x;
    float z3 = e3.x * e4.y - e3.y * e4.x;
    float z4 = e4.x * e1.y - e4.y * e1.x;
    float p2 = z1 * z2, p3 = z1 * z3, p4 = z1 * z4;
    if (p2 != 0.0f && p3 != 0.0f && p4 != 0.0f)
        return p2 > 0.0f && p3 > 0.0f && p4 > 0.0f;

    // A corner with no turn: the quadrilateral test would take segments far
    // apart on one line for crossing, so decide exactly.
    float o1 = Orient(a, b, c);
    float o2 = Orient(a, b, d);
    float o3 = Orient(c, d, a);
    float o4 = Orient(c, d, b);
    // Crossing in the middle: c and d lie strictly on opposite sides of ab, and a and b strictly
    // on opposite sides of cd.
    if (((o1 > 0.0f && o2 < 0.0f) || (o1 < 0.0f && o2 > 0.0f)) &&
        ((o3 > 0.0f && o4 < 0.0f) || (o3 < 0.0f && o4 > 0.0f)))
        return true;
    // Each collinear case counts as crossing only when the touching endpoint lies within the other
    // segment's box.
    if (o1 == 0.0f && WithinBox(a, c, b))
        return true;
    if (o2 == 0.0f && WithinBox(a, d, b))
        return true;
    if (o3 == 0.0f && WithinBox(c, a, d))
        return true;
    if (o4 == 0.0f && WithinBox(c, b, d))
        return true;
    return false;
}
