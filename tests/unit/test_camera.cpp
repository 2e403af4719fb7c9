// The camera: reset, the orbit, the two basis rebuilds and the follow step
// with one and two riders, in the hub and in a level.
#include "camera.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cmath>

// Each test starts from the game's state at load.
using Camera = GameStateTest;

namespace {

// Compares each component within tol, 1e-5 by default.
void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The camera's side, forward and up must each have length 1 and be perpendicular to one another.
void ExpectOrthonormal()
{
    Vec3 s = gCamSide.Get(), f = gCamForward.Get(), u = gCamUp.Get();
    EXPECT_NEAR(Dot(s, s), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(f, f), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(u, u), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(s, f), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(s, u), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(f, u), 0.0f, 1e-5f);
}

// The follow step reads a player's position from column 3 of its draw matrix.
void PlaceAt(Player* p, float x, float y, float z)
{
    Vec3 pos{x, y, z};
    Mat4SetColumn(&p->draw, 3, &pos);
}

// The distance the orbit and follow steps keep or clamp.
float EyeDistanceToTarget()
{
    Vec3 eye = gCamEye.Get();
    return Vec3Distance(&gCamTarget, &eye);
}

} // namespace

// Eye (-50, -8, 4) looks at (0, 0, 2): the offset (50, 8, -2) has length sqrt(2568), about 50.675,
// giving the expected forward; side is forward cross world up, normalised, and up is side cross
// forward.
TEST_F(Camera, ResetLooksFromTheWestAtTheMiddle)
{
    CameraReset();
    ExpectVec(gCamEye.Get(), -50.0f, -8.0f, 4.0f);
    ExpectVec(gCamTarget, 0.0f, 0.0f, 2.0f);
    ExpectVec(gCamForward.Get(), 0.98667f, 0.15787f, -0.03947f);
    Vec3 f = gCamForward.Get();
    Vec3 worldUp{0, 0, 1}, side;
    Vec3Cross(&side, &f, &worldUp);
    Vec3Normalize(&side);
    ExpectVec(gCamSide.Get(), side.x, side.y, side.z);
    Vec3 up;
    Vec3Cross(&up, &side, &f);
    ExpectVec(gCamUp.Get(), up.x, up.y, up.z);
    ExpectOrthonormal();
    // The fourth row stays that of the identity.
    EXPECT_EQ(gCamFrame.m[3], 0.0f);
    EXPECT_EQ(gCamFrame.m[7], 0.0f);
    EXPECT_EQ(gCamFrame.m[11], 0.0f);
    EXPECT_EQ(gCamFrame.m[15], 1.0f);
}

// Yaw and pitch keep the distance of 50.68, zoom subtracts from it (50.68 - 20 = 30.68), and a
// zoom that would pass the target stops at 1.
TEST_F(Camera, OrbitKeepsOrClampsTheDistance)
{
    struct Case {
        float yaw, zoom, pitch, expected;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 50.68f},
        {30.0f, 0.0f, 0.0f, 50.68f},
        {0.0f, 0.0f, -20.0f, 50.68f},
        {10.0f, 20.0f, 5.0f, 30.68f},
        {0.0f, 500.0f, 0.0f, 1.0f}, // nearer than 1 is not allowed
    };
    for (const Case& k : cases) {
        CameraReset();
        float d = EyeDistanceToTarget();
        EXPECT_NEAR(d, 50.68f, 0.01f);
        CameraOrbit(k.yaw, k.zoom, k.pitch);
        EXPECT_NEAR(EyeDistanceToTarget(), k.expected, 0.01f) << k.yaw << " " << k.zoom;
        ExpectOrthonormal();
    }
    // A distance below 1 becomes 1 even without zoom.
    CameraReset();
    // An eye 0.5 from the target is pushed out to 1 by an orbit with no input.
    gCamEye.Set(Vec3{0.0f, -0.5f, 2.0f});
    CameraRebuildBasis();
    CameraOrbit(0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(EyeDistanceToTarget(), 1.0f, 1e-5f);
}

// With the eye 10 units south of the target, a 90 degree yaw carries it to 10 units east, now
// looking along -x.
TEST_F(Camera, OrbitYawTurnsAboutTheUpAxis)
{
    CameraReset();
    gCamEye.Set(Vec3{0.0f, -10.0f, 2.0f});
    CameraRebuildBasis();
    CameraOrthonormalize(); // looking along +y, up +z
    CameraOrbit(90.0f, 0.0f, 0.0f);
    // Turned left about up: the eye swings to +x of the target.
    ExpectVec(gCamEye.Get(), 10.0f, 0.0f, 2.0f, 1e-4f);
    ExpectVec(gCamForward.Get(), -1.0f, 0.0f, 0.0f, 1e-5f);
}

// A zoom input of 10 per second over a raw frame of 0.5 s brings the eye 5 closer; the tiny gDt
// shows the game step is not used.
TEST_F(Camera, OrbitByInputUsesTheRawFrameTime)
{
    CameraReset();
    gCamInput[0] = 0.0f;
    gCamInput[1] = 10.0f; // 10 units a second closer
    gCamInput[2] = 0.0f;
    gDt = 0.0001f;
    gRawDt = 0.5f;
    CameraOrbitByInput();
    EXPECT_NEAR(EyeDistanceToTarget(), 50.68f - 5.0f, 0.01f);
}

// A forward close to straight up or down builds up from world y, so the cross product with world z
// cannot vanish; a forward of about 0.9 along z still uses world z.
TEST_F(Camera, OrthonormalizeNearVerticalUsesWorldY)
{
    struct Case {
        Vec3 forward;
        Vec3 expectedUpSign; // which world axis the up leans to
    } cases[] = {
        {{0.0f, 0.1f, 0.995f}, {0, 1, 0}},
        {{0.0f, 0.0f, -1.0f}, {0, 1, 0}},
        {{0.3f, 0.3f, 0.9f}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        CameraReset();
        Vec3 f = k.forward;
        Vec3Normalize(&f);
        gCamForward.Set(f);
        CameraOrthonormalize();
        ExpectOrthonormal();
        Vec3 u = gCamUp.Get();
        EXPECT_GT(Dot(u, k.expectedUpSign), 0.0f);
        EXPECT_FALSE(std::isnan(u.x));
    }
}

// Axis 2 with sign 1 puts the eye straight above the target at the same distance, looking down;
// axis 0 with sign -1 looks along +x with up +z.
TEST_F(Camera, AxisViewLooksAlongAWorldAxis)
{
    CameraReset();
    float d = EyeDistanceToTarget();
    CameraAxisView(2, 1);
    ExpectVec(gCamEye.Get(), 0.0f, 0.0f, 2.0f + d, 1e-4f);
    ExpectVec(gCamForward.Get(), 0.0f, 0.0f, -1.0f);
    ExpectOrthonormal();
    CameraAxisView(0, -1);
    ExpectVec(gCamForward.Get(), 1.0f, 0.0f, 0.0f);
    ExpectVec(gCamUp.Get(), 0.0f, 0.0f, 1.0f);
}

// The first player heads gPlayers alone in level mode with a raw frame of 0.1 s; TwoPlayers links
// the second behind it.
class FollowTest : public GameStateTest {
protected:
    Player first, second;

    void SetUp() override
    {
        CameraReset();
        gPlayers = &first;
        first.next = nullptr;
        gGameMode = 3;
        gRawDt = 0.1f;
    }
    void TearDown() override { gPlayers = nullptr; }
    void TwoPlayers()
    {
        first.next = &second;
        second.next = nullptr;
    }
};

TEST_F(FollowTest, NoPlayersLeavesTheCameraAlone)
{
    gPlayers = nullptr;
    Vec3 before = gCamEye.Get();
    CameraFollowPlayers();
    ExpectVec(gCamEye.Get(), before.x, before.y, before.z, 0.0f);
}

// A lone rider keeps a distance of 30; the target is the rider lifted 1.75, and the eye height
// stays between 0.4 and 0.8 of 30, i.e. 12 to 24.
TEST_F(FollowTest, OnePlayerKeepsItsDistanceAndHeightBand)
{
    PlaceAt(&first, 10.0f, 5.0f, 0.0f);
    for (int i = 0; i < 50; i++)
        CameraFollowPlayers();
    EXPECT_EQ(first.cameraDistance, 30.0f);
    Vec3 eye = gCamEye.Get();
    EXPECT_GE(eye.z, 0.4f * 30.0f - 1e-4f);
    EXPECT_LE(eye.z, 0.8f * 30.0f + 1e-4f);
    ExpectVec(gCamTarget, 10.0f, 5.0f, 1.75f);
    ExpectOrthonormal();
}

TEST_F(FollowTest, HeightBandTable)
{
    struct Case {
        float eyeZ;   // before the step
        float low, high;
    } cases[] = {
        {-100.0f, 12.0f, 12.0f}, // raised to centre + 0.4 D0
        {500.0f, 24.0f, 24.0f},  // lowered to centre + 0.8 D0
        {15.0f, 12.0f, 24.0f},
    };
    for (const Case& k : cases) {
        CameraReset();
        PlaceAt(&first, 0.0f, 0.0f, 0.0f);
        gCamEye.Set(Vec3{-40.0f, 0.0f, k.eyeZ});
        CameraFollowPlayers();
        float z = gCamEye.Get().z;
        EXPECT_GE(z, k.low - 1e-3f) << k.eyeZ;
        EXPECT_LE(z, k.high + 1e-3f) << k.eyeZ;
    }
}

// Riders at one spot pull the distance in by 0.3 per 0.1 s step (30 to 29.7), and it settles in
// (7.7, 8]; only the first player's distance is stored.
TEST_F(FollowTest, TwoPlayersTogetherCloseInToEight)
{
    TwoPlayers();
    PlaceAt(&first, 1.0f, 1.0f, 0.0f);
    PlaceAt(&second, 1.0f, 1.0f, 0.0f);
    CameraFollowPlayers();
    EXPECT_NEAR(first.cameraDistance, 30.0f - 0.3f, 1e-4f);
    for (int i = 0; i < 200; i++)
        CameraFollowPlayers();
    EXPECT_LE(first.cameraDistance, 8.0f);
    EXPECT_GT(first.cameraDistance, 8.0f - 0.3f);
    EXPECT_EQ(second.cameraDistance, 30.0f); // only the first player's counts
}

// Riders 20 apart raise the distance from 10 to 30 in one step, aimed at their midpoint lifted
// 1.75.
TEST_F(FollowTest, TwoPlayersApartLiftTheDistanceAtOnce)
{
    TwoPlayers();
    first.cameraDistance = 10.0f;
    PlaceAt(&first, -10.0f, 0.0f, 0.0f);
    PlaceAt(&second, 10.0f, 0.0f, 0.0f);
    CameraFollowPlayers();
    EXPECT_NEAR(first.cameraDistance, 30.0f, 1e-4f);
    ExpectVec(gCamTarget, 0.0f, 0.0f, 1.75f);
}

// One 100 s step drops the distance straight to 6 instead of past the target.
TEST_F(FollowTest, LongStallDoesNotTurnTheViewRound)
{
    TwoPlayers();
    PlaceAt(&first, 0.0f, 0.0f, 0.0f);
    PlaceAt(&second, 0.0f, 0.0f, 0.0f); // together: no spread to lift it
    CameraFollowPlayers();
    Vec3 lookBefore = gCamForward.Get();
    gRawDt = 100.0f; // one long stall
    CameraFollowPlayers();
    EXPECT_EQ(first.cameraDistance, 6.0f);
    Vec3 lookAfter = gCamForward.Get();
    // Still looking the same way over the ground (it looks down more steeply,
    // the eye being held in the height band of the old distance).
    lookBefore.z = lookAfter.z = 0.0f;
    Vec3Normalize(&lookBefore);
    Vec3Normalize(&lookAfter);
    EXPECT_GT(Dot(lookBefore, lookAfter), 0.999f);
    Vec3 eye = gCamEye.Get();
    EXPECT_LT(eye.x, 0.0f); // still on the west side
}

// In the hub (mode 2) the eye is pulled to within 50 of the origin over the ground.
TEST_F(FollowTest, HubKeepsTheEyeWithinFifty)
{
    first.cameraDistance = 100.0f;
    PlaceAt(&first, 45.0f, 0.0f, 0.0f);
    gCamEye.Set(Vec3{140.0f, 0.0f, 40.0f});
    gGameMode = 2;
    CameraFollowPlayers();
    Vec3 eye = gCamEye.Get();
    EXPECT_LE(std::sqrt(eye.x * eye.x + eye.y * eye.y), 50.0f + 1e-3f);

    // In a level the same step is not limited.
    gGameMode = 3;
    gCamEye.Set(Vec3{140.0f, 0.0f, 40.0f});
    CameraFollowPlayers();
    eye = gCamEye.Get();
    EXPECT_GT(std::sqrt(eye.x * eye.x + eye.y * eye.y), 100.0f);
}

// The x entries are those of the identity while y and z swap with one sign flipped, a quarter turn
// about x.
TEST_F(Camera, BasicCorrectionColumns)
{
    const float expected[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(BasicCorrectionMat.m[i], expected[i]) << i;
}
