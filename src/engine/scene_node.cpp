// Operations on scene-node records provided by the caller.
#include "scene_node.h"

static const uint16_t kTransformDirty = 3;

void NodeInit(SceneNode* node, int type)
{
    node->type = type;
    node->mask2 = -1;
    node->mask0 = -1;
    node->dirtyFlags = 0;
    node->unused16 = 0;
    node->unusedInt = 0;
    // The group bit is tested alone, so the transform type 0xD065, which has bit 0x4000 set, also
    // gets the empty child list.
    if (type & kNodeGroupBit) {
        node->childCount = 0;
        node->children = nullptr;
    }
    // Exact equality: a transform node whose type later gained extra bits through NodeSetTypeBits
    // would not match here.
    if (type == kNodeTransformType) {
        // With element (r, c) at 3c + r, the diagonal is at indices 0, 4 and 8, which are exactly
        // those with i % 4 == 0.
        for (int i = 0; i < 9; i++)
            node->rotation.m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
        Vec3Set(&node->translation, 0, 0, 0);
        for (float& f : node->unusedFloats)
            f = 0.0f;
    }
}

int NodeGetType(const SceneNode* node)
{
    return node->type;
}

int NodeType(const SceneNode* node)
{
    return node->type;
}

int NodeTypeValue(const SceneNode* node)
{
    return node->type;
}

void NodeSetTypeBits(SceneNode* node, int bits)
{
    node->type |= bits;
}

int NodeClearTypeBits(SceneNode* node, int bits)
{
    node->type &= ~bits;
    return node->type;
}

int NodeTypeBitsCode(const SceneNode* node, int which)
{
    if (!node || which != 1)
        return -1;
    // For example, type 0x48 gives 1 + 2 = 3 and type 0x40 gives 2.
    return ((node->type & 0x8) ? 1 : 0) + ((node->type & 0x40) ? 2 : 0);
}

int NodeConstant()
{
    return 4;
}

int NodeGetMask2(const SceneNode* node)
{
    return node->mask2;
}

int NodeReadMask2(const SceneNode* node)
{
    return node->mask2;
}

void NodeSetMask2(SceneNode* node, int v)
{
    node->mask2 = v;
}

void NodeWriteMask2(SceneNode* node, int v)
{
    node->mask2 = v;
}

int NodeGetMask(const SceneNode* node, int which)
{
    if (which == 0)
        return node->mask0;
    if (which == 2)
        return node->mask2;
    return 0;
}

void NodeSetMaskByCode(SceneNode* node, int which, int v)
{
    if (which == 2)
        node->mask0 = v;
}

int NodeApplyMask(SceneNode* node, int which, int bits, int flags, int op)
{
    // This null check also skips null entries in a group's children array during the walk below.
    if (!node || (which != 0 && which != 2))
        return 0;
    int* target = which == 0 ? &node->mask0 : &node->mask2;
    // Any op other than 1, 2 or 3 leaves the mask as it was. For example, flags 0x30 with op 2 and
    // bits 0x4 ORs 0x4 into this node and into each direct child.
    if (flags & 0x10) {
        if (op == 2)
            *target |= bits;
        else if (op == 3)
            *target &= bits;
        else if (op == 1)
            *target = bits;
    }
    // With 0x20 but not 0x10, each child is called with flags 0, so nothing changes at any level.
    if ((flags & 0x20) && (node->type & kNodeGroupBit)) {
        // The children's calls carry only bit 0x10: the walk goes one level deep.
        for (int i = 0; i < node->childCount; i++)
            NodeApplyMask(node->children[i], which, bits, flags & 0x10, op);
    }
    return 0;
}

int NodeGetChildCount(const SceneNode* node)
{
    return node->childCount;
}

int NodeChildCount(const SceneNode* node)
{
    return node->childCount;
}

SceneNode* NodeGetChild(const SceneNode* node, int i)
{
    if (!node)
        return nullptr;
    // Differs from NodeChildAt only by the null check on node.
    return NodeChildAt(node, i);
}

SceneNode* NodeChildAt(const SceneNode* node, int i)
{
    if (i < 0 || i >= node->childCount)
        return nullptr;
    return node->children[i];
}

void NodeSetRotation(SceneNode* node, float heading, float pitch, float roll)
{
    Mat3FromEuler(&node->rotation, heading, pitch, roll);
    node->dirtyFlags |= kTransformDirty;
}

void NodeSetTranslation(SceneNode* node, float x, float y, float z)
{
    Vec3Set(&node->translation, x, y, z);
    node->dirtyFlags |= kTransformDirty;
}

void NodeSetMatrix(SceneNode* node, const Mat4* m)
{
    // Converts the stride: element (r, c) moves from m[4c + r] to rotation[3c + r]; for example
    // (1, 2) moves from m[9] to rotation[7]. Row 3 of m is never read.
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            node->rotation.m[3 * c + r] = m->m[4 * c + r];
    Mat4GetColumn(m, 3, &node->translation);
    node->dirtyFlags |= kTransformDirty;
}

void NodeSetCoord(SceneNode* node, const Coord* coord)
{
    Mat4 m;
    Mat4FromCoord(&m, coord);
    // NodeSetMatrix sets the dirty bits, so this call needs no separate step for them.
    NodeSetMatrix(node, &m);
}

void NodeGetMatrix(const SceneNode* node, Mat4* out)
{
    for (int c = 0; c < 3; c++) {
        for (int r = 0; r < 3; r++)
            out->m[4 * c + r] = node->rotation.m[3 * c + r];
        // Row 3 is written explicitly because out's earlier contents are not cleared.
        out->m[4 * c + 3] = 0.0f;
    }
    Mat4SetColumn(out, 3, &node->translation);
    // Mat4SetColumn leaves element 4i + 3 untouched, so m[15] must be set here.
    out->m[15] = 1.0f;
}

void NodeGetTransform(const SceneNode* node, Mat4* out)
{
    NodeGetMatrix(node, out);
}

void NodeSetParam(SceneNode* node, int i, float v)
{
    if (i >= 0 && i < 8)
        node->params[i] = v;
}

float NodeGetParam(const SceneNode* node, int i)
{
    if (i >= 0 && i < 8)
        return node->params[i];
    return -1.0f;
}

void NodeSetValue(SceneNode* node, int v)
{
    node->value = v;
}

int NodeGetValue(const SceneNode* node)
{
    return node->value;
}

int NodeGetShortA(const SceneNode* node)
{
    return node->shortA;
}

int NodeGetShortB(const SceneNode* node)
{
    return node->shortB;
}

int NodeGetValueB(const SceneNode* node)
{
    return node->valueB;
}

void NodeGetValuePair(const SceneNode* node, int zero, int* out1, int* out2)
{
    if (zero != 0) {
        *out1 = 0;
        *out2 = 0;
        return;
    }
    *out1 = node->valueD;
    *out2 = node->valueC;
}

static void UpdateCombined(SceneNode* node)
{
    // Mat4Multiply(out, a, b) gives b.a, so this is placement.base: the base transform is applied
    // first. A write to baseMatrix or placementMatrix that skips these setters leaves
    // combinedMatrix stale.
    Mat4Multiply(&node->combinedMatrix, &node->baseMatrix, &node->placementMatrix);
}

void NodeSetBaseCoord(SceneNode* node, const Vec3* pos, const Vec3* angles)
{
    Mat4FromEuler(&node->baseMatrix, angles->x, angles->y, angles->z);
    // Mat4FromEuler has already set row 3 to 0, 0, 0, 1, and setting column 3 keeps element 15, so
    // only the position changes here.
    Mat4SetColumn(&node->baseMatrix, 3, pos);
    UpdateCombined(node);
}

void NodeSetPlacement(SceneNode* node, const Vec3* pos, const Vec3* angles)
{
    Mat4FromEuler(&node->placementMatrix, angles->x, angles->y, angles->z);
    Mat4SetColumn(&node->placementMatrix, 3, pos);
    UpdateCombined(node);
}

void NodeSetPlacementMatrix(SceneNode* node, const Mat4* m)
{
    Mat4Copy(&node->placementMatrix, m);
    UpdateCombined(node);
}

void NodeGetPlacement(const SceneNode* node, Vec3* pos, Vec3* angles)
{
    Coord coord;
    // This reads placementMatrix, not combinedMatrix. Mat4ToCoord expects unit axes, so a scaled
    // matrix stored through NodeSetPlacementMatrix does not come back as a meaningful set of
    // angles.
    Mat4ToCoord(&node->placementMatrix, &coord);
    *pos = coord.pos;
    Vec3Set(angles, coord.heading, coord.pitch, coord.roll);
}

void NodeSetFloatParam(SceneNode* node, int code, float v)
{
    if (code == 2)
        node->floatParam2 = v;
    else if (code == 3)
        node->floatParam3 = v;
    else if (code == 5)
        node->floatParam5 = v;
}

float NodeGetFloatParam(const SceneNode* node, int code)
{
    if (code == 2)
        return node->floatParam2;
    if (code == 3)
        return node->floatParam3;
    if (code == 5)
        return node->floatParam5;
    // A stored value of -1 cannot be told apart from an unknown code.
    return -1.0f;
}

void NodeSetIntParam(SceneNode* node, int code, int v)
{
    switch (code) {
    case 4: node->intParam4 = v; break;
    case 3: node->intParam3 = v; break;
    case 6: node->intParam6 = v; break;
    case 5: node->intParam5 = v; break;
    default: break;
    }
}

int NodeGetIntParam(const SceneNode* node, int code)
{
    switch (code) {
    case 4: return node->intParam4;
    case 3: return node->intParam3;
    case 6: return node->intParam6;
    case 5: return node->intParam5;
    // As with the float settings, a stored -1 looks the same as an unknown code.
    default: return -1;
    }
}

void NodeSetExtra(SceneNode* node, int v)
{
    node->extra = v;
}

void RecordGetCoord(const PlacedRecord* record, Coord* out)
{
    // placement[0..2] are the position and placement[3..5] are heading, pitch and roll, in that
    // order.
    Vec3Set(&out->pos, record->placement[0], record->placement[1], record->placement[2]);
    out->heading = record->placement[3];
    out->pitch = record->placement[4];
    out->roll = record->placement[5];
}
