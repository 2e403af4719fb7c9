// Scene-node records: type codes, two bit masks, child lists of group nodes,
// transforms and a few settings fields, over records the caller owns.
#pragma once

#include <cstdint>

#include "matrix.h"
#include "vector.h"

const int kNodeGroupBit = 0x4000;    // a group node has children
const int kNodeTransformType = 0xD065; // a group with a rotation and a translation

// One record layout for every kind: the common part, the group part, then
// the kind-specific sections. NodeInit writes only the parts its type needs;
// the rest of the record is left as the caller provided it. The library never
// allocates, frees or keeps a record, and checks a record pointer only where
// a function says so.
struct SceneNode {
    // Common part.
    int type;
    int mask2; // -1 after NodeInit
    int mask0; // -1 after NodeInit
    uint16_t dirtyFlags; // the transform setters OR in 3; nothing reads or clears it
    uint16_t unused16;
    int unusedInt;

    // Group part (type has kNodeGroupBit).
    int childCount;
    SceneNode** children; // childCount pointers, owned by whoever builds the tree

    // Transform node (kNodeTransformType).
    Mat3 rotation;
    Vec3 translation;
    float unusedFloats[3];

    float params[8];

    int value;
    int16_t shortA, shortB;
    int valueB, valueC, valueD;

    // Instance: combinedMatrix = placementMatrix . baseMatrix (base first).
    int unusedInstance;
    Mat4 baseMatrix, combinedMatrix, placementMatrix;

    // Settings; the digits are the codes that select them.
    float floatParam2, floatParam3, floatParam5;
    int unusedSetting;
    int intParam6, intParam4, intParam5, intParam3;
    int extra;
};

// A record whose placement (pos, heading, pitch, roll) follows two 4-byte
// header fields.
struct PlacedRecord {
    int32_t header[2];
    float placement[6];
};

// type := type; masks -1; dirtyFlags and the unused common fields 0. A group
// also gets no children; a transform node the identity rotation and zero
// translation.
void NodeInit(SceneNode* node, int type);
int NodeGetType(const SceneNode* node);
int NodeType(const SceneNode* node);
int NodeTypeValue(const SceneNode* node);
void NodeSetTypeBits(SceneNode* node, int bits);
int NodeClearTypeBits(SceneNode* node, int bits); // returns the new type
// -1 for a null node or which != 1; else 1 for bit 0x8 plus 2 for bit 0x40.
int NodeTypeBitsCode(const SceneNode* node, int which);
int NodeConstant(); // 4

int NodeGetMask2(const SceneNode* node);
int NodeReadMask2(const SceneNode* node);
void NodeSetMask2(SceneNode* node, int v);
void NodeWriteMask2(SceneNode* node, int v);
// which 0: mask0, 2: mask2, anything else 0.
int NodeGetMask(const SceneNode* node, int which);
// Note the different selector: which 2 writes mask0; any other which does nothing.
void NodeSetMaskByCode(SceneNode* node, int which, int v);
// On mask0 (which 0) or mask2 (which 2) of a non-null node: with flags bit
// 0x10, op 1 sets the mask to bits, 2 ORs bits in, 3 ANDs with bits. With
// flags bit 0x20 on a group, the same change goes to each direct child
// (grandchildren are not touched). Always returns 0.
int NodeApplyMask(SceneNode* node, int which, int bits, int flags, int op);

int NodeGetChildCount(const SceneNode* node);
int NodeChildCount(const SceneNode* node);
// children[i], or null for a null node or an index outside 0 to childCount - 1.
SceneNode* NodeGetChild(const SceneNode* node, int i);
// children[i], or null for an index outside 0 to childCount - 1 (node must not be null).
SceneNode* NodeChildAt(const SceneNode* node, int i);

// The transform setters OR 3 into dirtyFlags.
void NodeSetRotation(SceneNode* node, float heading, float pitch, float roll);
void NodeSetTranslation(SceneNode* node, float x, float y, float z);
void NodeSetMatrix(SceneNode* node, const Mat4* m); // its 3 x 3 and translation
void NodeSetCoord(SceneNode* node, const Coord* coord);
// out := rotation and translation with row 3 = 0, 0, 0, 1.
void NodeGetMatrix(const SceneNode* node, Mat4* out);
void NodeGetTransform(const SceneNode* node, Mat4* out);

void NodeSetParam(SceneNode* node, int i, float v); // i outside 0 to 7: nothing
float NodeGetParam(const SceneNode* node, int i);   // i outside 0 to 7: -1
void NodeSetValue(SceneNode* node, int v);
int NodeGetValue(const SceneNode* node);
int NodeGetShortA(const SceneNode* node);
int NodeGetShortB(const SceneNode* node);
int NodeGetValueB(const SceneNode* node);
// zero != 0: both outputs 0; else out1 := valueD, out2 := valueC.
void NodeGetValuePair(const SceneNode* node, int zero, int* out1, int* out2);

// angles are (heading, pitch, roll) in degrees. Each setter refreshes
// combinedMatrix.
void NodeSetBaseCoord(SceneNode* node, const Vec3* pos, const Vec3* angles);
void NodeSetPlacement(SceneNode* node, const Vec3* pos, const Vec3* angles);
void NodeSetPlacementMatrix(SceneNode* node, const Mat4* m);
void NodeGetPlacement(const SceneNode* node, Vec3* pos, Vec3* angles);

// Codes 2, 3, 5 select floatParam2/3/5; others do nothing or give -1.
void NodeSetFloatParam(SceneNode* node, int code, float v);
float NodeGetFloatParam(const SceneNode* node, int code);
// Codes 3, 4, 5, 6 select intParam3/4/5/6; others do nothing or give -1.
void NodeSetIntParam(SceneNode* node, int code, int v);
int NodeGetIntParam(const SceneNode* node, int code);
void NodeSetExtra(SceneNode* node, int v);

void RecordGetCoord(const PlacedRecord* record, Coord* out);
