// The rider record's construction and the list of active players.
#include "player.h"

Player* gPlayers = nullptr;

Player::Player() : next(nullptr), cameraDistance(30.0f)
{
    Mat4Identity(&body);
    Mat4Identity(&draw);
}
