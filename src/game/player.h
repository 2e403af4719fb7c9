// The rider record, so far only what the camera and the field read: the
// rest of the record (controls, movement, meters) comes with the riders.
#pragma once

#include "matrix.h"

struct Player {
    Player();

    Player* next;         // next player of gPlayers
    Mat4 body;            // steering frame; translation = position on the field
    Mat4 draw;            // drawing frame; translation = draw position
    float cameraDistance; // asked-for camera distance, 6 to 100; 30 at creation
};

// The active players, singly linked; the head is the first player.
extern Player* gPlayers;
