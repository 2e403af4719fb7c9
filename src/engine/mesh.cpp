// Indexed triangle meshes.
#include "mesh.h"

#include <GL/gl.h>

// Enables the array when the mesh supplies it and disables it otherwise, so glDrawElements never
// reads an array left enabled by an earlier draw.
static void SetArray(GLenum array, const float* pointer)
{
    if (pointer)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void DrawMesh(const Mesh* mesh)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Placement then scaling gives P.S: each vertex is scaled along the mesh's own axes before it
    // is placed.
    glMultMatrixf(mesh->placement.m);
    Mat4 scaling;
    Mat4Scaling(&scaling, mesh->scaleX, mesh->scaleY, mesh->scaleZ);
    glMultMatrixf(scaling.m);

    glVertexPointer(3, GL_FLOAT, 12, mesh->vertices);
    glColorPointer(4, GL_FLOAT, 16, mesh->colours);
    glNormalPointer(GL_FLOAT, 12, mesh->normals);
    glTexCoordPointer(2, GL_FLOAT, 8, mesh->texCoords);
    // The vertex array is always enabled, so vertices must point at real data.
    glEnableClientState(GL_VERTEX_ARRAY);
    SetArray(GL_COLOR_ARRAY, mesh->colours);
    SetArray(GL_NORMAL_ARRAY, mesh->normals);
    SetArray(GL_TEXTURE_COORD_ARRAY, mesh->texCoords);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, mesh->indices);
    glPopMatrix();
}
