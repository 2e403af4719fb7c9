// Scene-node records: initialisation, masks and their one-level walk, child
// access, transforms, the instance matrices and the coded fields.
#include "scene_node.h"

#include <cstring>
#include <gtest/gtest.h>

// A record filled with a recognisable byte, to see what NodeInit leaves alone.
static SceneNode Filled()
{
    // Filling every byte, padding included, lets the later memcmp calls tell bytes that NodeInit
    // wrote from bytes it left at the fill value.
    SceneNode node;
    std::memset(&node, 0x5A, sizeof node);
    return node;
}

// Checks NodeInit for three kinds of type value: the transform kind resets its matrix part, a
// plain value touches only the common leading fields, and a value carrying kNodeGroupBit also
// clears the child list but leaves the rotation bytes unwritten.
TEST(SceneNode, InitByKind)
{
    SceneNode transform = Filled();
    NodeInit(&transform, kNodeTransformType);
    EXPECT_EQ(NodeGetType(&transform), 0xD065);
    // Both masks start at -1, with all bits set, and the dirty flags at zero.
    EXPECT_EQ(transform.mask0, -1);
    EXPECT_EQ(transform.mask2, -1);
    EXPECT_EQ(transform.dirtyFlags, 0);
    EXPECT_EQ(NodeGetChildCount(&transform), 0);
    EXPECT_EQ(transform.children, nullptr);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The rotation is compared byte for byte with the 3x3 identity, so even a -0.0 entry would
    // fail where a float comparison would pass.
    EXPECT_EQ(std::memcmp(transform.rotation.m, identity, sizeof identity), 0);
    // Any component left at the fill pattern would make this sum nonzero.
    EXPECT_EQ(transform.translation.x + transform.translation.y + transform.translation.z, 0.0f);

    SceneNode plain = Filled();
    // The copy is taken after filling but before NodeInit, so it is the reference for what
    // NodeInit must leave unchanged.
    const SceneNode before = plain;
    NodeInit(&plain, 1);
    // For a plain type value, NodeType and NodeTypeValue both return it unchanged.
    EXPECT_EQ(NodeType(&plain), 1);
    EXPECT_EQ(NodeTypeValue(&plain), 1);
    EXPECT_EQ(NodeGetMask2(&plain), -1);
    // Everything after the common part is as it was.
    EXPECT_EQ(std::memcmp(&plain.childCount, &before.childCount, sizeof(SceneNode) - offsetof(SceneNode, childCount)),
              0);

    SceneNode group = Filled();
    // For the group kind, the child count and child pointer are reset even though other bits of
    // the type value are also set.
    NodeInit(&group, kNodeGroupBit | 3);
    EXPECT_EQ(NodeChildCount(&group), 0);
    EXPECT_EQ(group.children, nullptr);
    // before comes from a different record, but every Filled record has the same bytes, so this
    // shows the group kind leaves the rotation unwritten.
    EXPECT_EQ(std::memcmp(&group.rotation, &before.rotation, sizeof group.rotation), 0);
}

// NodeTypeBitsCode turns bits 0x8 and 0x40 of the type into a two-bit code when its second
// argument is nonzero, ignoring every other bit (0x4048 gives 3, 0x37 gives 0); with zero, or with
// a null node, it gives -1.
TEST(SceneNode, TypeBits)
{
    SceneNode node = Filled();
    NodeInit(&node, 0);
    struct Case {
        int type, code;
    } cases[] = {{0, 0}, {0x8, 1}, {0x40, 2}, {0x48, 3}, {0x4048, 3}, {0x37, 0}};
    for (const Case& c : cases) {
        // Writing type directly skips NodeInit, so only the bit decoding is exercised.
        node.type = c.type;
        EXPECT_EQ(NodeTypeBitsCode(&node, 1), c.code) << c.type;
        EXPECT_EQ(NodeTypeBitsCode(&node, 0), -1) << c.type;
    }
    EXPECT_EQ(NodeTypeBitsCode(nullptr, 1), -1);

    node.type = 0x100;
    // NodeSetTypeBits ORs the bits in: 0x100 | 0x11 = 0x111.
    NodeSetTypeBits(&node, 0x11);
    EXPECT_EQ(node.type, 0x111);
    // NodeClearTypeBits returns the cleared result: 0x111 & ~0x101 = 0x10.
    EXPECT_EQ(NodeClearTypeBits(&node, 0x101), 0x10);
    EXPECT_EQ(NodeConstant(), 4);
}

// Mask2 is reached through several names, and NodeGetMask selects by number: 0 gives mask0, 2
// gives mask2, and 1 reads as zero after NodeInit.
TEST(SceneNode, MaskSelectors)
{
    SceneNode node = Filled();
    NodeInit(&node, 0);
    // NodeSetMask2 is paired with NodeReadMask2, and NodeWriteMask2 with NodeGetMask2, so each
    // setter's value is seen through a different name.
    NodeSetMask2(&node, 0x12);
    EXPECT_EQ(NodeReadMask2(&node), 0x12);
    NodeWriteMask2(&node, 0x34);
    EXPECT_EQ(NodeGetMask2(&node), 0x34);
    EXPECT_EQ(NodeGetMask(&node, 2), 0x34);
    EXPECT_EQ(NodeGetMask(&node, 0), -1);
    EXPECT_EQ(NodeGetMask(&node, 1), 0);

    // The code setter's 2 selects mask0, unlike the getter's.
    NodeSetMaskByCode(&node, 2, 0x56);
    EXPECT_EQ(node.mask0, 0x56);
    EXPECT_EQ(node.mask2, 0x34);
    // The setter ignores codes 0 and 1, so neither mask changes.
    NodeSetMaskByCode(&node, 0, 0x78);
    NodeSetMaskByCode(&node, 1, 0x78);
    EXPECT_EQ(node.mask0, 0x56);
    EXPECT_EQ(node.mask2, 0x34);
}

// With op 1, NodeApplyMask writes the value into the selected mask. Flag 0x10 is needed for
// anything to change, and flag 0x20 makes a group node pass the change on to its direct children
// only.
TEST(SceneNode, ApplyMaskOpsAndOneLevelWalk)
{
    SceneNode root = Filled(), child = Filled(), grandchild = Filled(), leaf = Filled();
    NodeInit(&root, kNodeGroupBit);
    NodeInit(&child, kNodeGroupBit);
    NodeInit(&grandchild, 0);
    NodeInit(&leaf, 0);
    SceneNode* rootChildren[] = {&child, &leaf};
    SceneNode* childChildren[] = {&grandchild};
    // The children are wired by hand: root holds child and leaf, and child holds grandchild, which
    // gives two levels below root.
    root.children = rootChildren;
    root.childCount = 2;
    child.children = childChildren;
    child.childCount = 1;

    // NodeApplyMask returns 0 whether or not it changed anything.
    EXPECT_EQ(NodeApplyMask(&root, 0, 0xF0, 0x30, 1), 0);
    EXPECT_EQ(root.mask0, 0xF0);
    EXPECT_EQ(child.mask0, 0xF0);
    EXPECT_EQ(leaf.mask0, 0xF0);
    // grandchild keeps the -1 it got from NodeInit, because the walk goes one level only even
    // though child is itself a group.
    EXPECT_EQ(grandchild.mask0, -1);
    EXPECT_EQ(root.mask2, -1);

    struct Case {
        int which, flags, op, start, expected0, expected2;
    } cases[] = {
        {0, 0x10, 2, 0x0F, 0xFF, 0x0F},   // OR
        {0, 0x10, 3, 0x3C, 0x30, 0x3C},   // AND
        {2, 0x10, 1, 0x3C, 0x3C, 0xF0},   // set mask2
        {0, 0x10, 4, 0x3C, 0x3C, 0x3C},   // unknown op
        {1, 0x10, 1, 0x3C, 0x3C, 0x3C},   // unknown selector
        {0, 0x20, 1, 0x3C, 0x3C, 0x3C},   // no bit 0x10: nothing changes
        {0, 0x00, 1, 0x3C, 0x3C, 0x3C},
    };
    // Each case starts both masks of root and child at the same value, and flag 0x20 is always
    // added, so child.mask0 must end like root's. Worked: OR gives 0x0F | 0xF0 = 0xFF, AND gives
    // 0x3C & 0xF0 = 0x30.
    for (const Case& c : cases) {
        root.mask0 = root.mask2 = child.mask0 = child.mask2 = c.start;
        EXPECT_EQ(NodeApplyMask(&root, c.which, 0xF0, c.flags | 0x20, c.op), 0);
        EXPECT_EQ(root.mask0, c.expected0) << c.which << " " << c.flags << " " << c.op;
        EXPECT_EQ(root.mask2, c.expected2) << c.which << " " << c.flags << " " << c.op;
        EXPECT_EQ(child.mask0, c.expected0) << c.which << " " << c.flags << " " << c.op;
    }

    // Without bit 0x20 the children stay; a non-group node never walks.
    root.mask0 = child.mask0 = 0;
    NodeApplyMask(&root, 0, 0x1, 0x10, 1);
    EXPECT_EQ(root.mask0, 1);
    EXPECT_EQ(child.mask0, 0);
    // Setting type to 0 removes kNodeGroupBit, so root no longer walks its children even with flag
    // 0x20.
    root.type = 0;
    NodeApplyMask(&root, 0, 0x2, 0x30, 1);
    EXPECT_EQ(child.mask0, 0);
    // A null node is accepted and still gives 0.
    EXPECT_EQ(NodeApplyMask(nullptr, 0, 1, 0x30, 1), 0);
}

// Both child getters return null for any index outside 0 to childCount - 1, including negative and
// far-out values.
TEST(SceneNode, ChildAccessIsBounded)
{
    SceneNode root = Filled(), a = Filled(), b = Filled();
    NodeInit(&root, kNodeGroupBit);
    SceneNode* children[] = {&a, &b};
    root.children = children;
    root.childCount = 2;
    struct Case {
        int index;
        SceneNode* expected;
    } cases[] = {{0, &a}, {1, &b}, {2, nullptr}, {-1, nullptr}, {100000, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(NodeGetChild(&root, c.index), c.expected) << c.index;
        EXPECT_EQ(NodeChildAt(&root, c.index), c.expected) << c.index;
    }
    EXPECT_EQ(NodeGetChild(nullptr, 0), nullptr);
    // Re-initialising root as a group empties its list, so index 0 is out of range as well.
    NodeInit(&root, kNodeGroupBit);
    EXPECT_EQ(NodeGetChild(&root, 0), nullptr);
}

// Every transform setter must set the low two dirty bits without clearing the others, so 0x80
// becomes 0x83.
TEST(SceneNode, TransformSettersMarkDirtyAndRoundTrip)
{
    SceneNode node = Filled();
    NodeInit(&node, kNodeTransformType);
    Coord coord = {{1, 2, 3}, 30, 20, 10};
    Mat4 m;
    // m is the reference matrix for the rest of the test, built from the same position and angles
    // that the setters receive.
    Mat4FromCoord(&m, &coord);

    // The lambdas capture nothing, so they convert to plain function pointers, and one loop can
    // run every setter.
    struct Setter {
        const char* name;
        void (*run)(SceneNode* node, const Coord* coord, const Mat4* m);
    } setters[] = {
        {"rotation", [](SceneNode* n, const Coord* c, const Mat4*) { NodeSetRotation(n, c->heading, c->pitch, c->roll); }},
        {"translation", [](SceneNode* n, const Coord* c, const Mat4*) { NodeSetTranslation(n, c->pos.x, c->pos.y, c->pos.z); }},
        {"matrix", [](SceneNode* n, const Coord*, const Mat4* mat) { NodeSetMatrix(n, mat); }},
        {"coord", [](SceneNode* n, const Coord* c, const Mat4*) { NodeSetCoord(n, c); }},
    };
    for (const Setter& s : setters) {
        node.dirtyFlags = 0x80;
        s.run(&node, &coord, &m);
        EXPECT_EQ(node.dirtyFlags, 0x83) << s.name;
    }

    // After the rotation and translation setters the node holds m.
    NodeInit(&node, kNodeTransformType);
    NodeSetRotation(&node, 30, 20, 10);
    NodeSetTranslation(&node, 1, 2, 3);
    Mat4 got, other;
    NodeGetMatrix(&node, &got);
    // NodeGetMatrix and NodeGetTransform must give identical bytes.
    NodeGetTransform(&node, &other);
    EXPECT_EQ(std::memcmp(got.m, m.m, sizeof m.m), 0);
    EXPECT_EQ(std::memcmp(other.m, m.m, sizeof m.m), 0);

    Mat4 odd = m;
    odd.m[3] = 9; // row 3 of the source is not kept
    // Only entry 3 differs from m, and the read-back must still equal m exactly, so NodeSetMatrix
    // keeps none of it.
    NodeSetMatrix(&node, &odd);
    NodeGetMatrix(&node, &got);
    EXPECT_EQ(std::memcmp(got.m, m.m, sizeof m.m), 0);
}

// An instance node keeps a base matrix and a placement matrix, and must hold their product in
// combinedMatrix after either one changes.
TEST(SceneNode, InstanceMatrices)
{
    SceneNode node = Filled();
    NodeInit(&node, 2);
    Mat4Identity(&node.placementMatrix);
    Vec3 basePos = {1, 2, 3}, baseAngles = {30, 0, 0};
    Vec3 placePos = {5, 0, 0}, placeAngles = {0, 90, 0};
    NodeSetBaseCoord(&node, &basePos, &baseAngles);
    NodeSetPlacement(&node, &placePos, &placeAngles);

    Mat4 expected;
    // The operand order is base first, then placement; the product is compared bytewise, so it
    // must be computed the same way.
    Mat4Multiply(&expected, &node.baseMatrix, &node.placementMatrix); // placement . base
    EXPECT_EQ(std::memcmp(node.combinedMatrix.m, expected.m, sizeof expected.m), 0);
    // The base's position goes through the placement: pitch 90 takes +y to +z.
    EXPECT_NEAR(node.combinedMatrix.m[12], 6.0f, 1e-5f);
    // Traced: (1, 2, 3) becomes (1, -3, 2) under pitch 90, with y going to z and z to minus y;
    // adding the placement's (5, 0, 0) then gives (6, -3, 2).
    EXPECT_NEAR(node.combinedMatrix.m[13], -3.0f, 1e-5f);
    EXPECT_NEAR(node.combinedMatrix.m[14], 2.0f, 1e-5f);

    Vec3 pos, angles;
    NodeGetPlacement(&node, &pos, &angles);
    EXPECT_NEAR(pos.x, 5.0f, 1e-6f);
    // The angles are compared with a 1e-3 tolerance, looser than the position's 1e-6.
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);

    Mat4 turn;
    Mat4FromEuler(&turn, 90, 0, 0);
    // Setting the placement matrix directly also refreshes combinedMatrix, with the same operand
    // order as before.
    NodeSetPlacementMatrix(&node, &turn);
    Mat4Multiply(&expected, &node.baseMatrix, &turn);
    EXPECT_EQ(std::memcmp(node.combinedMatrix.m, expected.m, sizeof expected.m), 0);
}

TEST(SceneNode, IndexedAndCodedFields)
{
    SceneNode node = Filled();
    NodeInit(&node, 0);
    // This fills params 0 to 7 with 0, 0.5, ..., 3.5.
    for (int i = 0; i < 8; i++)
        NodeSetParam(&node, i, 0.5f * i);
    const SceneNode before = node;
    // Indices 8 and -1 are out of range, so the whole record, compared as bytes, must stay
    // unchanged.
    NodeSetParam(&node, 8, 99);
    NodeSetParam(&node, -1, 99);
    EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0);
    EXPECT_EQ(NodeGetParam(&node, 7), 3.5f);
    // The getter returns -1.0f for an out-of-range index.
    EXPECT_EQ(NodeGetParam(&node, 8), -1.0f);
    EXPECT_EQ(NodeGetParam(&node, -1), -1.0f);

    NodeSetValue(&node, 42);
    EXPECT_EQ(NodeGetValue(&node), 42);
    node.shortA = -2;
    node.shortB = 300;
    node.valueB = 7;
    node.valueC = 11;
    node.valueD = 13;
    EXPECT_EQ(NodeGetShortA(&node), -2);
    EXPECT_EQ(NodeGetShortB(&node), 300);
    EXPECT_EQ(NodeGetValueB(&node), 7);
    int first = 1, second = 1;
    // Selector 0 gives valueD first and valueC second.
    NodeGetValuePair(&node, 0, &first, &second);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(second, 11);
    // An unknown selector must overwrite both outputs so that they sum to zero, which the 13 and
    // 11 left by the earlier call would not.
    NodeGetValuePair(&node, 5, &first, &second);
    EXPECT_EQ(first + second, 0);

    struct FloatCase {
        int code;
        float* field;
    } floats[] = {{2, &node.floatParam2}, {3, &node.floatParam3}, {5, &node.floatParam5}};
    for (const FloatCase& c : floats) {
        NodeSetFloatParam(&node, c.code, 1.25f * c.code);
        EXPECT_EQ(*c.field, 1.25f * c.code) << c.code;
        EXPECT_EQ(NodeGetFloatParam(&node, c.code), 1.25f * c.code) << c.code;
    }
    struct IntCase {
        int code;
        int* field;
    } ints[] = {{3, &node.intParam3}, {4, &node.intParam4}, {5, &node.intParam5}, {6, &node.intParam6}};
    for (const IntCase& c : ints) {
        NodeSetIntParam(&node, c.code, 100 + c.code);
        EXPECT_EQ(*c.field, 100 + c.code) << c.code;
        EXPECT_EQ(NodeGetIntParam(&node, c.code), 100 + c.code) << c.code;
    }
    const SceneNode coded = node;
    // Setters ignore codes outside each table, and getters return -1 for them.
    for (int code : {0, 1, 4, 6, -2})
        NodeSetFloatParam(&node, code, 77);
    for (int code : {0, 1, 2, 7, -2})
        NodeSetIntParam(&node, code, 77);
    EXPECT_EQ(std::memcmp(&node, &coded, sizeof node), 0);
    EXPECT_EQ(NodeGetFloatParam(&node, 4), -1.0f);
    EXPECT_EQ(NodeGetIntParam(&node, 2), -1);
    NodeSetExtra(&node, 9);
    EXPECT_EQ(node.extra, 9);

    // The first braced pair is not read into the Coord; the six floats after it land as position
    // x, y, z, then heading, with roll last.
    PlacedRecord record = {{1, 2}, {1.5f, 2.5f, 3.5f, 10, 20, 30}};
    Coord coord;
    RecordGetCoord(&record, &coord);
    EXPECT_EQ(coord.pos.x, 1.5f);
    EXPECT_EQ(coord.pos.z, 3.5f);
    EXPECT_EQ(coord.heading, 10.0f);
    EXPECT_EQ(coord.roll, 30.0f);
}
