// Which sound each event of the game plays, and how loud: the level
// announcement by order of entry, the riders' shots, engines, remarks and
// bounces, the bubbles, the sizzling cells, the boss and its projectiles.
// Every row of the sound table gets a clip; the framework stand-in records
// each play, and the row played gives the sound id.
#include "boss.h"
#include "boss_projectiles.h"
#include "bubble.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "hub.h"
#include "input.h"
#include "level_records.h"
#include "openal_output.h"
#include "player.h"
#include "shot.h"
#include "sound.h"
#include "sound_framework.h"
#include "test_support.h"
#include "platform/windows/sound_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Played {
    int id;
    float volume; // 0 to 1, back from hundredths of a decibel
};

// The loop turns hundredths of a decibel back to 0 to 1: -1000 gives 0.9 and -10000 gives 0. Every
// row whose sound matches adds a play with that row's id.
void Record(const SoundPlayRecord& play, void* context)
{
    for (int row = 0; row < kSoundRows; row++)
        if (reinterpret_cast<const CSound*>(gSoundTable[row].sound) == play.sound)
            static_cast<std::vector<Played>*>(context)->push_back(
                Played{gSoundTable[row].id, (float)(play.volume + 10000) / 10000.0f});
}

class SoundEvents : public GameStateTest {
public: // the cases' actions reach the world through the fixture
    void SetUp() override
    {
        WriteSoundTableFiles(dir.path());
        SetSoundDeviceDisabled(true);
        SetFakeSoundClock(1.0); // no clip ever ends, so no voice is free twice
        SetSoundPlayRecorder(Record, &plays);
        LoadSounds();
        // Row 40 loading is used as a sign that the table's clips loaded.
        ASSERT_NE(gSoundTable[40].sound, nullptr) << "the table's clips did not load";

        gField = &field;
        gBoss = &boss;
        gPlayer1 = &one; // gPlayers: two, then one, as their constructors linked them
        gPlayer2 = &two;
        gNumPlayers = 2;
        gGameMode = 3;
        // Health, ammo and attitude meters start full; the loop in
        // EachEventPlaysItsSoundAtItsVolume resets them after each case.
        gDt = gRawDt = 0.05f;
        gHealth = gAmmo = gAttitude = 1.0f;
    }
    void TearDown() override
    {
        SetSoundPlayRecorder(nullptr, nullptr);
        // Each loop ends only when deleting the head object changes the list head.
        while (gBubbleList)
            delete gBubbleList;
        while (gShotList)
            delete gShotList;
        delete gSoundMgr;
    }

    // Copying the same matrix to draw and previous leaves no motion between frames unless a case
    // moves previous itself, as the barrier case does.
    static void Place(Player* p, float x, float y, float heading = 90.0f)
    {
        Mat4FromEuler(&p->body, heading, 0.0f, 0.0f);
        Vec3 at{x, y, 0.0f};
        Mat4SetColumn(&p->body, 3, &at);
        Mat4Copy(&p->draw, &p->body);
        Mat4Copy(&p->previous, &p->body);
        p->velocity = Vec3{0.0f, 0.0f, 0.0f};
    }
    // A landed bubble of a kind under player 1.
    Bubble* BubbleUnderRider(int kind)
    {
        Bubble* b = SpawnBubble(kind);
        b->position = *one.body.Position();
        b->velocity = Vec3{0.0f, 0.0f, 0.0f};
        // A drop height of 0 makes the bubble count as landed.
        b->dropHeight = 0.0f;
        return b;
    }
    // Only entryNumber changes between calls; the announcement plays id 29 + entryNumber, so 0, 3
    // and 6 give 29, 32 and 35.
    void StartLevel(int entryNumber)
    {
        gCurrentLevel = 2;
        gLevelRecords[2].bossType = 2;
        gLevelRecords[2].entryNumber = entryNumber;
        BeginLevel();
    }

    TempDir dir{true};
    CellField field{200, 200};
    Boss boss;
    Player one, two; // indices 0 and 1
    std::vector<Played> plays;
};

TEST_F(SoundEvents, EachEventPlaysItsSoundAtItsVolume)
{
    // Every case runs on the same fixture, one after another, so state a case leaves behind can
    // reach the next; the loop restores the meters and the triple flag.
    struct Case {
        const char* event;
        std::function<void(SoundEvents*)> act;
        int id;
        float volume;
    } cases[] = {
        // The announcement counts levels by order of entry, not by portal.
        {"the first level entered", [](SoundEvents* t) { t->StartLevel(0); }, 29, 0.9f},
        {"the fourth level entered", [](SoundEvents* t) { t->StartLevel(3); }, 32, 0.9f},
        {"the seventh level entered", [](SoundEvents* t) { t->StartLevel(6); }, 35, 0.9f},

        {"a crossbow shot", [](SoundEvents* t) { t->one.FireWeapon(WeaponCrossbow); }, 13, 0.85f},
        {"a missile", [](SoundEvents* t) { t->one.FireWeapon(WeaponMissile); }, 13, 0.85f},
        {"a sword swing", [](SoundEvents* t) { t->one.FireWeapon(WeaponSword); }, 18, 0.85f},
        {"the fifth weapon", [](SoundEvents* t) { t->one.FireWeapon(WeaponFifth); }, 15, 0.85f},
        {"a shot with an empty meter",
         [](SoundEvents* t) {
             // With the ammo meter empty the missile still sounds id 13, but at 0.9 rather than
             // 0.85.
             gAmmo = 0.0f;
             t->one.FireWeapon(WeaponMissile);
         },
         13, 0.9f},
        {"the sword through living cells",
         [](SoundEvents* t) {
             Place(&t->one, 0.0f, 0.0f, 0.0f); // heading 0: forward is +y
             Vec3 tip{0.0f, 2.0f, 0.0f};
             // Marks the cell two units ahead, where the sword's tip reaches, as alive.
             t->field.CellAtPos(&tip, nullptr, nullptr, nullptr)->history |= CellAliveNow;
             t->one.weapon = WeaponSword;
             t->one.velocity = Vec3{0.0f, 50.0f, 0.0f};
             t->one.HandleControls();
         },
         16, 0.85f},
        {"player 1's engine", [](SoundEvents* t) { t->one.Thrust(20.0f); }, 10, 0.8f},
        {"player 2's engine", [](SoundEvents* t) { t->two.Thrust(20.0f); }, 11, 0.8f},
        {"a remark", [](SoundEvents* t) { t->one.PlayRemark(24, 37, true); }, 24, 0.5f},
        {"a barrier hit",
         [](SoundEvents* t) {
             // A barrier along x = 0; previous at x = 1 and body at x = -1 put the step across it.
             t->field.setbacks[0] = SetbackSegment{{0, -10, 0}, {0, 10, 0}};
             t->field.setbackCount = 1;
             Place(&t->one, -1.0f, 0.0f);
             Vec3 from{1.0f, 0.0f, 0.0f};
             Mat4SetColumn(&t->one.previous, 3, &from);
             t->one.velocity = Vec3{-40.0f, 0.0f, 0.0f};
             t->one.Collide();
         },
         4, 1.0f},
        {"a triple bonus",
         [](SoundEvents* t) {
             // The armed triple bonus makes the next shot play id 3.
             gTripleReady[0] = 1;
             SpawnShot(WeaponMissile, &t->one.draw, &t->one);
         },
         3, 1.0f},

        {"the hospital", [](SoundEvents* t) { t->BubbleUnderRider(BubbleHospital); CollectBubbles(&t->one); }, 5, 1.0f},
        {"the pharmacy", [](SoundEvents* t) { t->BubbleUnderRider(BubblePharmacy); CollectBubbles(&t->one); }, 5, 1.0f},
        {"the home", [](SoundEvents* t) { t->BubbleUnderRider(BubbleHome); CollectBubbles(&t->one); }, 5, 1.0f},
        {"a weapon bubble", [](SoundEvents* t) { t->BubbleUnderRider(BubbleMissile); CollectBubbles(&t->one); }, 3, 1.0f},
        {"the shield with no cell alive",
         [](SoundEvents* t) {
             // With no living cell, the shield bubble plays id 28; TheShieldIsSilentWhileCellsLive
             // covers the opposite case.
             t->field.livingCount = 0;
             t->BubbleUnderRider(BubbleShieldFirst);
             CollectBubbles(&t->one);
         },
         28, 1.0f},

        {"cells popping",
         [](SoundEvents* t) {
             // Cell 100 marked as popping makes the next Step play id 17.
             gSizzleCount = 0;
             t->field.cells[100].markers |= CellPopping;
             t->field.Step();
         },
         17, 0.85f},
        {"the growl of boss type 0",
         [](SoundEvents* t) {
             // Boss type 0 growls with id 20; other types use id 19.
             t->boss.type = 0;
             t->boss.growlTimer = 0.0f;
             t->boss.Growl();
         },
         20, 1.0f},
        {"the growl of another boss",
         [](SoundEvents* t) {
             t->boss.type = 4;
             t->boss.growlTimer = 0.0f;
             t->boss.Growl();
         },
         19, 1.0f},
        {"a projectile thrown",
         [](SoundEvents* t) {
             t->boss.InitForLevel(2);
             t->boss.fireTimer = 0.0f;
             t->boss.Launch();
         },
         8, 1.0f},
        {"a projectile landing",
         [](SoundEvents* t) {
             t->boss.InitForLevel(2);
             t->boss.launchState[0] = LaunchFlying;
             Mat4Identity(&t->boss.launchPlacement[0]);
             // Falling at 10 per second with gDt = 0.05 takes the projectile from z = 0.01 below
             // the ground in one update, which plays the landing id 9.
             t->boss.launchPlacement[0].Position()->z = 0.01f;
             t->boss.launchVelocity[0] = Vec3{0.0f, 0.0f, -10.0f};
             t->boss.UpdateLaunches();
         },
         9, 1.0f},
    };
    for (const Case& c : cases) {
        // Every play of the expected id must be within 0.0002 of the case's volume; other ids may
        // also sound.
        plays.clear();
        c.act(this);
        bool found = false;
        std::string heard;
        for (const Played& p : plays) {
            heard += " " + std::to_string(p.id) + " at " + std::to_string(p.volume);
            if (p.id == c.id) {
                found = true;
                EXPECT_NEAR(p.volume, c.volume, 0.0002f) << c.event;
            }
        }
        EXPECT_TRUE(found) << c.event << ": sound " << c.id << " not played; heard" << heard;
        // The announcements are the only plays of sounds 29 to 35.
        for (const Played& p : plays) {
            if (p.id >= 29 && p.id <= 35) {
                EXPECT_EQ(p.id, c.id) << c.event;
            }
        }
        // Restores what some cases use up so the next case starts with full meters and no triple
        // bonus.
        gHealth = gAmmo = gAttitude = 1.0f;
        gTripleReady[0] = 0;
    }
}

TEST_F(SoundEvents, TheShieldIsSilentWhileCellsLive)
{
    // While cells still live, the shield plays no id 28 and leaves the level countdown at 0.
    field.livingCount = 3;
    BubbleUnderRider(BubbleShieldFirst);
    CollectBubbles(&one);
    for (const Played& p : plays)
        EXPECT_NE(p.id, 28);
    EXPECT_EQ(gLevelCountdown, 0.0f);
}

} // namespace
