// Glow emitters: construction and list links, the per-frame update of the
// sweep, and the drawing of each glow as one textured square.
#include "emitter.h"

#include "camera.h"
#include "frame_timer.h"
#include "random.h"
#include "texture.h"

#include <GL/gl.h>
#include <new>

Emitter* gEmitters = nullptr;

// The emitter is linked at the head before its fields are set; any type other than the three named
// keeps size 1, white and texture 24.
Emitter::Emitter(int32_t type_, int32_t particleCount_)
{
    prev = nullptr;
    next = gEmitters;
    if (gEmitters)
        gEmitters->prev = this;
    gEmitters = this;

    type = type_;
    size = 1.0f;
    position = Vec3{0.0f, 0.0f, 0.0f};
    lastPosition = Vec3{0.0f, 0.0f, 0.0f};
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    flags = 0;
    particleCount = particleCount_ > 0 ? particleCount_ : 0;
    // The slots are value-initialized, so every state starts at 0; when the allocation fails,
    // particles is null and particleCount drops to 0, keeping the count and the pointer in step.
    particles = particleCount > 0 ? new (std::nothrow) EmitterParticle[particleCount]() : nullptr;
    if (!particles)
        particleCount = 0;
    texture = 24;
    colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};

    switch (type) {
    case EmitterSpark:
        size = 1.0f;
        colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
        texture = 24;
        break;
    case EmitterGlow:
        size = 3.0f;
        colour = Vec4{1.0f, 1.0f, 1.0f, 0.25f};
        texture = 24;
        break;
    case EmitterSweep:
        size = 3.0f;
        colour = Vec4{1.0f, 1.0f, 1.0f, 0.25f};
        texture = 25;
        break;
    default:
        break;
    }
}

// When this emitter is the head, the head moves to next; its neighbours are then joined to each
// other.
Emitter::~Emitter()
{
    if (gEmitters == this)
        gEmitters = next;
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    prev = next = nullptr;
    delete[] particles;
}

void Emitter::StartAt(const Vec3* startPosition, const Vec3* startVelocity)
{
    position = *startPosition;
    lastPosition = *startPosition;
    velocity = *startVelocity;
}

void Emitter::Update()
{
    if (!(flags & EmitterVisible))
        return;
    // Velocity is the displacement divided by the frame time: moving 0.5 in 0.02 seconds gives 25
    // per second; with gDt at 0 the raw displacement stays as the velocity.
    Vec3Sub(&velocity, &position, &lastPosition);
    if (gDt > 0.0f)
        Vec3Scale(&velocity, 1.0f / gDt, &velocity);
    lastPosition = position;
    if (type == EmitterSweep) {
        // From its start values a sweep's alpha of 0.25 reaches 0 after 0.025 seconds, while its
        // size grows from 3 to 5.5 in that time.
        size += 100.0f * gDt;
        colour.w -= 10.0f * gDt;
        if (colour.w < 0.0f)
            colour.w = 0.0f;
    }
}

void Emitter::Draw()
{
    if (!(flags & EmitterVisible))
        return;
    glPushMatrix();
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    BindTexture(texture, false);

    Vec3 up, over;
    if (type == EmitterSweep) {
        // The sweep's square lies in a horizontal plane: up points against the horizontal motion
        // and over is z cross up, at right angles to it.
        Vec3Negate(&up, &velocity);
        up.z = 0.0f;
        const Vec3 zAxis{0.0f, 0.0f, 1.0f};
        Vec3Cross(&over, &zAxis, &up);
        Vec3Normalize(&up);
        Vec3Normalize(&over);
    } else {
        Vec3 eye = gCamEye.Get();
        Vec3 toCam;
        Vec3Sub(&toCam, &eye, &position);
        Vec3 camUp = gCamUp.Get();
        Vec3 camSide = gCamSide.Get();
        // Tilting the camera's up toward its side by a random -1 to 1 before the two cross
        // products gives a square that faces the eye at a new random turn on each draw.
        float twist = RandomFraction();
        Vec3AddScaled(&camUp, &camUp, 2.0f * twist - 1.0f, &camSide);
        Vec3Cross(&over, &toCam, &camUp);
        Vec3Cross(&up, &over, &toCam);
        Vec3Normalize(&up);
        Vec3Normalize(&over);
        Vec3Normalize(&toCam);
    }

    // Corners 0 to 3 take (+h, +h), (+h, -h), (-h, -h) and (-h, +h) along up and over, going once
    // around the square in the order of kTex.
    float h = size / 2.0f;
    Vec3 c[4];
    for (int i = 0; i < 4; i++) {
        float su = (i < 2) ? h : -h;
        float so = (i == 0 || i == 3) ? h : -h;
        Vec3 p;
        Vec3AddScaled(&p, &position, su, &up);
        Vec3AddScaled(&c[i], &p, so, &over);
    }
    static const float kTex[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; i++) {
        glTexCoord2f(kTex[i][0], kTex[i][1]);
        glVertex3f(c[i].x, c[i].y, c[i].z);
    }
    glEnd();
    // The pop restores only the matrix; blending, texturing and the depth test stay as set above.
    glPopMatrix();
}

void ControlEmitters()
{
    for (Emitter* e = gEmitters; e; e = e->next)
        e->Control();
}

void UpdateEmitters()
{
    for (Emitter* e = gEmitters; e; e = e->next)
        e->Update();
}

void CollideEmitters()
{
    for (Emitter* e = gEmitters; e; e = e->next)
        e->Collide();
}

void DrawEmitters()
{
    for (Emitter* e = gEmitters; e; e = e->next)
        e->Draw();
}
