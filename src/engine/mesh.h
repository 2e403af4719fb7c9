// Indexed triangle meshes drawn from client arrays.
#pragma once

#include "matrix.h"

#include <cstdint>

// The caller owns every array; the mesh only points at them.
struct Mesh {
    Mat4 placement;
    float scaleX, scaleY, scaleZ;
    const float* vertices;  // three floats a vertex
    const float* normals;   // three floats a vertex, or null
    const float* colours;   // four floats (RGBA) a vertex, or null
    const float* texCoords; // two floats a vertex, or null
    const uint16_t* indices;
    int32_t indexCount;
};

// Draws the mesh's triangles under its placement and scale. The client array
// states are left as this call set them.
void DrawMesh(const Mesh* mesh);
