// The title sequence's stage machine: the menu swarm gathers, sways while the
// splash curtain opens, flies free, and the splash fades into the title.
#include "title_sequence.h"

#include "frame_timer.h"
#include "menu.h"
#include "swarm.h"
#include "texture.h"

int32_t gTitleStage = 0;
float gTitleTimer = 0.0f;
float gCurtain = 0.0f;
float gTitleFade = 0.0f;
float gPageFade = 0.0f;

static float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The stages' settings of the menu swarm; nothing while it does not exist.
static void SwarmLife(float life)
{
    if (gMenuSwarm)
        gMenuSwarm->life = life;
}

static void SwarmCentre(float x, float y, float radius)
{
    if (gMenuSwarm) {
        gMenuSwarm->centre = Vec3{x, y, 0.0f};
        gMenuSwarm->radius = radius;
    }
}

static void SwarmForces(float attraction, float buddyPush)
{
    if (gMenuSwarm) {
        gMenuSwarm->attraction = attraction;
        gMenuSwarm->buddyPush = buddyPush;
    }
}

static void SwarmFreeFlight(bool on)
{
    if (gMenuSwarm)
        gMenuSwarm->freeFlight = on;
}

void Menu::UpdatePageFade()
{
    if (gMenuPage != 0) {
        gPageFade += 5.0f * gRawDt;
        if (gPageFade > 1.0f)
            gPageFade = 1.0f;
    } else {
        gPageFade -= 5.0f * gRawDt;
        if (gPageFade < 0.0f)
            gPageFade = 0.0f;
    }
}

void Menu::AdvanceTitleScreen()
{
    if (screen == 0)
        screen = 1;
    else if (screen == 1)
        screen = 4;
    if (screen >= 0 && screen < 12 && slots[screen].imageName)
        SetTextureFile(33, slots[screen].imageName);
}

void Menu::UpdateTitleSequence()
{
    UpdatePageFade();
    gTitleTimer += gRawDt;
    float limit = -1.0f; // below 0: the stage never ends by time
    switch (gTitleStage) {
    case 0:
        SwarmLife(1.0f);
        SwarmForces(0.0f, 0.0f);
        SwarmCentre(320.0f, 240.0f, 30.0f);
        SwarmFreeFlight(false);
        limit = 0.0f;
        break;
    case 1:
        SwarmLife(1.0f);
        SwarmCentre(320.0f, 240.0f, 30.0f);
        SwarmFreeFlight(false);
        SwarmForces(1000.0f, 100.0f);
        limit = 5.0f;
        break;
    case 2:
        SwarmLife(5.0f);
        SwarmCentre(180.0f, 240.0f, 30.0f);
        limit = 1.0f;
        break;
    case 3:
        SwarmLife(5.0f);
        SwarmCentre(460.0f, 240.0f, 30.0f);
        gCurtain = gTitleTimer / 4.0f;
        limit = 2.0f;
        break;
    case 4:
    case 5:
        // Nothing to do; the timer is above 0 after one frame, so the next
        // stage follows at once.
        limit = 0.0f;
        break;
    case 6:
        gCurtain = 1.0f;
        SwarmLife(5.0f);
        SwarmCentre(436.0f, 166.0f, 5.0f);
        limit = 3.0f;
        break;
    case 7:
        gCurtain = 1.0f;
        SwarmLife(5.0f);
        SwarmFreeFlight(true);
        limit = 4.0f;
        break;
    case 8:
        gCurtain = 1.0f;
        SwarmLife(5.0f);
        SwarmFreeFlight(true);
        gTitleFade = Clamp01(gTitleTimer);
        limit = 1.0f;
        break;
    case 9:
        gCurtain = 1.0f;
        gTitleFade = Clamp01(1.0f - gTitleTimer);
        SwarmFreeFlight(true);
        limit = 1.0f;
        break;
    default: // 10: the sequence has ended
        return;
    }
    if (limit >= 0.0f && gTitleTimer > limit) {
        if (gTitleStage == 8)
            AdvanceTitleScreen();
        gTitleStage += 1;
        gTitleTimer = 0.0f;
    }
}
