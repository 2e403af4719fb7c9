// The File Manager routines of the Mac side: specs of items in folders, folder
// ids, item counts and indexed items, over the Carbon calls. Every routine
// reports failure only through its result.
#pragma once

#include "carbon.h"

#include <cstdio>

// Copies 4, 2 or 1 bytes in one load and store, any other count with BlockMoveData.
void CopySized(const void* source, void* destination, Size byteCount);
uint32_t MinUnsigned(uint32_t a, uint32_t b);
// Turns a C string of at most 255 characters in a 256-byte buffer into a Pascal string.
uint8_t* CToPascalInPlace(char* buffer);
// Copies at most max characters of a Pascal string, setting the length.
void CopyPascalBounded(ConstStr255Param source, uint8_t* destination, uint32_t max);

// FSMakeFSSpec, with the root of a volume (folder 2, empty name) asked for by
// the volume's name in folder 1.
OSErr MakeSpecInFolder(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec);
// The catalog block of the folder a spec names; -120 when it is not a folder.
OSErr CatInfoOfFolder(const FSSpec* spec, CInfoPBRec* pb);
// The own id of the folder a spec names.
OSErr FolderIdOfSpec(const FSSpec* spec, int32_t* dirID);
// Volume information by name (index -1) or, without a name, by reference.
OSErr VolumeInfo(ConstStr255Param name, int16_t vRefNum, HParamBlockRec* pb);
OSErr VolumeRefOf(ConstStr255Param name, int16_t vRefNum, int16_t* outVRefNum);
// The id of the folder that holds the named item of folder dirID, or with a
// null or empty name the id of the folder above dirID.
OSErr FolderIdOf(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int32_t* parentID);
// The number of items directly inside the folder a spec names; 0 on failure.
OSErr FolderItemCount(const FSSpec* spec, uint16_t* count);
// The index-th item (from 1) of an entered folder spec: its spec (name cut to
// 63 characters), whether it is a folder (following aliases when asked) and
// its data length.
OSErr FolderItemAt(const FSSpec* folder, int16_t index, Boolean resolveAliases, FSSpec* item,
                   Boolean* isFolder, int32_t* dataLength);
// Turns a folder's spec into the form that addresses its contents (parent id
// := the folder's own id, empty name); a file's spec stays as it is.
OSErr EnterFolderSpec(FSSpec* spec);

// Opens the item a reference names through its POSIX path; null when the path
// does not fit in 2048 bytes or fopen fails.
FILE* OpenFSRef(const FSRef* ref, const char* mode);
