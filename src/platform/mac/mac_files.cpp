// File Manager helpers of the Mac side, built on the Carbon catalog calls.
#include "mac_files.h"

#include "file_bytes.h"

#include <cstring>

void CopySized(const void* source, void* destination, Size byteCount)
{
    switch (byteCount) {
    case 4: {
        uint32_t v;
        memcpy(&v, source, 4);
        memcpy(destination, &v, 4);
        break;
    }
    case 2: {
        uint16_t v;
        memcpy(&v, source, 2);
        memcpy(destination, &v, 2);
        break;
    }
    case 1:
        *(uint8_t*)destination = *(const uint8_t*)source;
        break;
    default:
        // Counts of 0, 3 and above 4 go to BlockMoveData.
        BlockMoveData(source, destination, byteCount);
    }
}

uint32_t MinUnsigned(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

uint8_t* CToPascalInPlace(char* buffer)
{
    CopyCStringToPascal(buffer, (uint8_t*)buffer);
    return (uint8_t*)buffer;
}

void CopyPascalBounded(ConstStr255Param source, uint8_t* destination, uint32_t max)
{
    // source[0] is the Pascal length byte. A 70-character name with max 63 copies 63 characters
    // and sets the length byte to 63. The destination needs room for max + 1 bytes.
    uint32_t n = MinUnsigned(source[0], max);
    CopySized(source + 1, destination + 1, n);
    destination[0] = (uint8_t)n;
}

OSErr MakeSpecInFolder(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec)
{
    // The unnamed root folder is asked for by the volume's name in the folder above the root.
    // ioVolIndex 0 makes the volume lookup go by vRefNum alone.
    if (dirID == fsRtDirID && (!name || name[0] == 0)) {
        Str255 volumeName;
        HParamBlockRec pb;
        memset(&pb, 0, sizeof pb);
        pb.ioNamePtr = volumeName;
        pb.ioVRefNum = vRefNum;
        pb.ioVolIndex = 0;
        OSErr err = PBHGetVInfoSync(&pb);
        if (err != noErr)
            return err;
        return FSMakeFSSpec(vRefNum, fsRtParID, volumeName, spec);
    }
    return FSMakeFSSpec(vRefNum, dirID, name, spec);
}

OSErr CatInfoOfFolder(const FSSpec* spec, CInfoPBRec* pb)
{
    Str63 name;
    // The call gets its own copy of the spec's name. ioFDirIndex 0 makes it look the name up
    // inside parID.
    memcpy(name, spec->name, sizeof name);
    memset(pb, 0, sizeof *pb);
    pb->ioNamePtr = name;
    pb->ioVRefNum = spec->vRefNum;
    pb->ioDrDirID = spec->parID;
    pb->ioFDirIndex = 0;
    OSErr err = PBGetCatInfoSync(pb);
    pb->ioNamePtr = nullptr; // the name lived on this stack
    // Bit 0x10 of ioFlAttrib is read as the folder flag. An item that exists but is a file is
    // reported as dirNFErr.
    if (err == noErr && !(pb->ioFlAttrib & 0x10))
        return dirNFErr;
    return err;
}

OSErr FolderIdOfSpec(const FSSpec* spec, int32_t* dirID)
{
    CInfoPBRec pb;
    OSErr err = CatInfoOfFolder(spec, &pb);
    *dirID = err == noErr ? pb.ioDrDirID : 0;
    return err;
}

OSErr VolumeInfo(ConstStr255Param name, int16_t vRefNum, HParamBlockRec* pb)
{
    if (!pb)
        return paramErr;
    Str255 copy;
    memset(pb, 0, sizeof *pb);
    if (name) {
        // The name is copied with its length byte. Index -1 makes the call look the volume up by
        // name, and index 0 by vRefNum alone.
        memcpy(copy, name, (size_t)name[0] + 1);
        pb->ioNamePtr = copy;
        pb->ioVolIndex = -1;
    } else {
        pb->ioVolIndex = 0;
    }
    pb->ioVRefNum = vRefNum;
    OSErr err = PBHGetVInfoSync(pb);
    pb->ioNamePtr = nullptr;
    return err;
}

OSErr VolumeRefOf(ConstStr255Param name, int16_t vRefNum, int16_t* outVRefNum)
{
    HParamBlockRec pb;
    OSErr err = VolumeInfo(name, vRefNum, &pb);
    *outVRefNum = pb.ioVRefNum;
    return err;
}

OSErr FolderIdOf(int16_t vRefNum, int32_t dirID, ConstStr255Param name, int32_t* parentID)
{
    Str255 copy = {0};
    bool named = name && name[0] > 0;
    if (named)
        memcpy(copy, name, (size_t)name[0] + 1);
    CInfoPBRec pb;
    memset(&pb, 0, sizeof pb);
    pb.ioNamePtr = copy;
    pb.ioVRefNum = vRefNum;
    pb.ioDrDirID = dirID;
    // With a name, index 0 looks that name up inside dirID. Without one, index -1 reads dirID
    // itself, whose ioDrParID is the folder above it.
    pb.ioFDirIndex = named ? 0 : -1;
    OSErr err = PBGetCatInfoSync(&pb);
    // This branch covers a name whose last two characters are ':' and which resolves to a folder;
    // for a length-5 name, name[5] and name[4] must both be ':'. The folder is then read again by
    // its own id on the volume that VolumeRefOf reports.
    if (err == noErr && (pb.ioFlAttrib & 0x10) && named && name[0] >= 2 && name[name[0]] == ':' &&
        name[name[0] - 1] == ':') {
        int16_t volume;
        err = VolumeRefOf(name, vRefNum, &volume);
        if (err == noErr) {
            int32_t folder = pb.ioDrDirID;
            memset(&pb, 0, sizeof pb);
            // The name is emptied and the index set to -1 so that the second lookup goes by folder
            // id alone.
            copy[0] = 0;
            pb.ioNamePtr = copy;
            pb.ioVRefNum = volume;
            pb.ioDrDirID = folder;
            pb.ioFDirIndex = -1;
            err = PBGetCatInfoSync(&pb);
        }
    }
    // On failure *parentID is left as the caller had it.
    if (err == noErr)
        *parentID = pb.ioDrParID;
    return err;
}

OSErr FolderItemCount(const FSSpec* spec, uint16_t* count)
{
    Str63 name;
    memcpy(name, spec->name, sizeof name);
    CInfoPBRec pb;
    memset(&pb, 0, sizeof pb);
    pb.ioNamePtr = name;
    pb.ioVRefNum = spec->vRefNum;
    pb.ioDrDirID = spec->parID;
    pb.ioFDirIndex = 0;
    OSErr err = PBGetCatInfoSync(&pb);
    *count = err == noErr ? pb.ioDrNmFls : 0;
    return err;
}

OSErr FolderItemAt(const FSSpec* folder, int16_t index, Boolean resolveAliases, FSSpec* item,
                   Boolean* isFolder, int32_t* dataLength)
{
    Str255 name;
    CInfoPBRec pb;
    memset(&pb, 0, sizeof pb);
    pb.ioNamePtr = name;
    pb.ioVRefNum = folder->vRefNum;
    pb.ioDrDirID = folder->parID;
    // A positive index makes the call return the index-th item of folder parID and write its name
    // into name. That buffer is a full Str255 because the call is not bounded to 63 characters.
    pb.ioFDirIndex = index;
    OSErr err = PBGetCatInfoSync(&pb);
    if (err != noErr)
        return err;
    Str63 bounded;
    CopyPascalBounded(name, bounded, 63);
    // A name cut to 63 characters names no item: the spec is still made.
    err = FSMakeFSSpec(folder->vRefNum, folder->parID, bounded, item);
    if (err != noErr && err != fnfErr)
        return err;
    // The bounded name is written into item->name again, so the spec carries it even when
    // FSMakeFSSpec returned fnfErr.
    CopyPascalBounded(bounded, item->name, 63);
    bool folderItem = (pb.ioFlAttrib & 0x10) != 0;
    if (resolveAliases) {
        Boolean targetIsFolder = false, wasAliased = false;
        FSSpec target = *item;
        // Aliases are resolved on a copy, so item keeps the alias's own spec. If resolving fails,
        // the catalog's folder flag stands.
        if (ResolveAliasFile(&target, true, &targetIsFolder, &wasAliased) == noErr)
            folderItem = targetIsFolder != 0;
    }
    if (isFolder)
        *isFolder = folderItem;
    if (dataLength)
        *dataLength = pb.ioFlLgLen;
    return noErr;
}

OSErr EnterFolderSpec(FSSpec* spec)
{
    Str63 name;
    memcpy(name, spec->name, sizeof name);
    CInfoPBRec pb;
    memset(&pb, 0, sizeof pb);
    pb.ioNamePtr = name;
    pb.ioVRefNum = spec->vRefNum;
    pb.ioDrDirID = spec->parID;
    pb.ioFDirIndex = 0;
    OSErr err = PBGetCatInfoSync(&pb);
    if (err != noErr)
        return err;
    if (pb.ioFlAttrib & 0x10) {
        // A folder is entered by taking its own id as the parent id and emptying the name, which
        // is the form FolderItemAt reads through folder->parID.
        spec->parID = pb.ioDrDirID;
        spec->name[0] = 0;
    }
    return noErr;
}

FILE* OpenFSRef(const FSRef* ref, const char* mode)
{
    uint8_t path[2048];
    if (FSRefMakePath(ref, path, sizeof path) != noErr)
        return nullptr;
    // The path FSRefMakePath writes, zero-terminated, is handed straight to OpenRegularFile.
    return OpenRegularFile((const char*)path, mode);
}
