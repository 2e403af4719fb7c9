// The flock step, the diamond-and-tail drawing and the firework bursts.
#include "swarm.h"

#include "frame_timer.h"
#include "random.h"
#include "sound.h"
#include "texture.h"

#include <GL/gl.h>

Swarm* gMenuSwarm = nullptr;
Swarm* gFireworks[3] = {nullptr, nullptr, nullptr};
float gFireworkTimer = 0.0f;

// A count of 0 or below leaves sprites null, and delete[] on a null pointer does nothing.
Swarm::Swarm(int32_t type_, int32_t count_)
    : freeFlight(false), attraction(1000.0f), buddyPush(100.0f), drag(1.0f), type(type_),
      life(0.0f), centre{0.0f, 0.0f, 0.0f}, radius(30.0f), texture(24),
      count(count_ > 0 ? count_ : 0), sprites(nullptr)
{
    if (count > 0)
        sprites = new SwarmSprite[count];
    for (int i = 0; i < count; i++) {
        SwarmSprite& s = sprites[i];
        s.size = 5.0f + 5.0f * RandomFraction();
        float px = RandomFraction();
        float py = RandomFraction();
        // Positions lie within ±2000 of the centre, which is still the origin here, so most
        // sprites start far outside the 640 x 480 space.
        s.position = Vec3{centre.x + 4000.0f * px - 2000.0f, centre.y + 4000.0f * py - 2000.0f,
                          0.0f};
        float vx = RandomFraction();
        float vy = RandomFraction();
        // Each velocity component lies within ±radius, that is ±30 at construction.
        s.velocity = Vec3{-radius + 2.0f * radius * vx, -radius + 2.0f * radius * vy, 0.0f};
        s.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    }
}

Swarm::~Swarm()
{
    delete[] sprites;
}

void Swarm::Tick()
{
    // Tick only counts life down. Update and Draw do nothing once life is 0 or below.
    life -= gRawDt;
}

void Swarm::Collide()
{
}

void Swarm::Update()
{
    if (!(life > 0.0f))
        return;
    for (int i = 0; i < count; i++) {
        SwarmSprite& s = sprites[i];
        // Flicker: a 10% chance of full alpha, otherwise a random alpha from 0 to 0.4, drawn anew
        // each step.
        float f = RandomFraction();
        if (f < 0.1f)
            s.colour.w = 1.0f;
        else
            s.colour.w = RandomFraction() * 0.4f;

        Vec3 d;
        // The distance to the centre is taken before d is normalised to a unit direction.
        Vec3Sub(&d, &centre, &s.position);
        float dist = Vec3Length(&d);
        Vec3Normalize(&d);
        // Outside the radius the velocity is scaled by (1 - drag·dt). Every sprite is then pulled
        // by attraction·dt along the unit direction to the centre. Free flight skips both steps.
        if (!freeFlight) {
            if (dist > radius)
                Vec3AddScaled(&s.velocity, &s.velocity, -drag * gRawDt, &s.velocity);
            Vec3AddScaled(&s.velocity, &s.velocity, attraction * gRawDt, &d);
        }
        // Each sprite after the first is pushed away from the one before it in the array, which
        // strings the flock into a chain. Sprite 0 has no neighbour to push from.
        if (i > 0) {
            Vec3 b;
            Vec3Sub(&b, &sprites[i - 1].position, &s.position);
            Vec3Normalize(&b);
            Vec3AddScaled(&s.velocity, &s.velocity, -buddyPush * gRawDt, &b);
        }
        s.velocity.z = 0.0f;
        s.position.z = 0.0f;
        // The position moves by velocity·dt after all forces of this step.
        Vec3AddScaled(&s.position, &s.position, gRawDt, &s.velocity);
    }
    // Firework gravity of 800 units per second squared on y is applied after the move, so it
    // affects the next step's motion.
    if (type == SwarmFirework)
        for (int i = 0; i < count; i++)
            sprites[i].velocity.y += 800.0f * gRawDt;
}

void SwarmSpriteCorners(const SwarmSprite* sprite, float corners[4][2])
{
    // u points along the velocity with length size, giving the front and rear points. o = u × z
    // has the same length and lies perpendicular to u in the plane, giving the two sides.
    Vec3 u = sprite->velocity;
    Vec3Normalize(&u); // a sprite at rest keeps u = 0: a point, drawn as nothing
    Vec3Scale(&u, sprite->size, &u);
    const Vec3 zAxis{0.0f, 0.0f, 1.0f};
    Vec3 o;
    Vec3Cross(&o, &u, &zAxis);
    const Vec3& p = sprite->position;
    corners[0][0] = p.x + o.x;
    corners[0][1] = p.y + o.y;
    corners[1][0] = p.x + u.x;
    corners[1][1] = p.y + u.y;
    corners[2][0] = p.x - o.x;
    corners[2][1] = p.y - o.y;
    corners[3][0] = p.x - u.x;
    corners[3][1] = p.y - u.y;
    // The tail replaces the rear point when a tenth of the velocity is longer than size. At speed
    // 200 with size 5 the rear point sits 20 behind instead of 5.
    float tx = -0.1f * sprite->velocity.x, ty = -0.1f * sprite->velocity.y;
    if (tx * tx + ty * ty > u.x * u.x + u.y * u.y) {
        corners[3][0] = p.x + tx;
        corners[3][1] = p.y + ty;
    }
}

void Swarm::Draw()
{
    if (!(life > 0.0f))
        return;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Additive blending makes overlapping sprites brighten each other.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    BindTexture(texture, false);
    if (type == SwarmMenu || type == SwarmFirework) {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < count; i++) {
            const SwarmSprite& s = sprites[i];
            float c[4][2];
            SwarmSpriteCorners(&s, c);
            glColor4f(s.colour.x, s.colour.y, s.colour.z, s.colour.w);
            // Two triangles, 0-1-2 and 2-3-0, make up each diamond.
            glTexCoord2f(0, 0); glVertex2f(c[0][0], c[0][1]);
            glTexCoord2f(0, 1); glVertex2f(c[1][0], c[1][1]);
            glTexCoord2f(1, 1); glVertex2f(c[2][0], c[2][1]);
            glTexCoord2f(1, 1); glVertex2f(c[2][0], c[2][1]);
            glTexCoord2f(1, 0); glVertex2f(c[3][0], c[3][1]);
            glTexCoord2f(0, 0); glVertex2f(c[0][0], c[0][1]);
        }
        glEnd();
    }
    // Restores depth writes and normal alpha blending for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void LaunchFireworks()
{
    gFireworkTimer -= gRawDt;
    if (!(gFireworkTimer < 0.0f))
        return;
    // The timer restarts at 0.05 to 0.3 s even when no firework is idle, so a busy set simply
    // waits for the next expiry.
    gFireworkTimer = 0.05f + 0.25f * RandomFraction();
    Swarm* burst = nullptr;
    // Null entries are skipped. Only the first idle firework starts.
    for (Swarm* s : gFireworks) {
        if (s && !(s->life > 0.0f)) {
            burst = s;
            break;
        }
    }
    if (!burst)
        return;
    float pitch = RandomFraction();
    PlaySoundId(14, 1.0f, 0.8f + 0.4f * pitch);
    float cx = RandomFraction();
    float cy = RandomFraction();
    // The centre falls within 40 to 600 on x and 40 to 440 on y, keeping bursts 40 units inside
    // the 640 x 480 space.
    burst->centre = Vec3{40.0f + 560.0f * cx, 40.0f + 400.0f * cy, 0.0f};
    burst->radius = 500.0f;
    burst->life = 0.6f + 1.2f * RandomFraction();
    // Free flight turns off the pull and drag. Sprites coast on their launch velocity under the
    // neighbour push and gravity.
    burst->freeFlight = true;
    burst->drag = 1.0f;
    burst->attraction = 1000.0f;
    burst->buddyPush = 100.0f;
    float r = RandomFraction();
    float g = RandomFraction();
    float b = RandomFraction();
    // Each component is at least 0.01, so normalising never sees a zero vector. The colour ends
    // with unit length.
    Vec3 rgb{0.01f + 0.99f * r, 0.01f + 0.99f * g, 0.01f + 0.99f * b};
    Vec3Normalize(&rgb);
    for (int i = 0; i < burst->count; i++) {
        SwarmSprite& s = burst->sprites[i];
        s.size = 5.0f + 5.0f * RandomFraction();
        float px = RandomFraction();
        float py = RandomFraction();
        // Sprites start within ±5 of the centre with each velocity component within ±500, which
        // spreads them into a burst.
        s.position = Vec3{burst->centre.x + 10.0f * px - 5.0f, burst->centre.y + 10.0f * py - 5.0f,
                          0.0f};
        float vx = RandomFraction();
        float vy = RandomFraction();
        s.velocity = Vec3{-500.0f + 1000.0f * vx, -500.0f + 1000.0f * vy, 0.0f};
        s.colour = Vec4{rgb.x, rgb.y, rgb.z, 1.0f};
    }
}
