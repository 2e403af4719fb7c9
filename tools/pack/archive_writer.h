// The writer of data.vrx, shared by the packer and the tests: named entries,
// scrambled with the archive key, each with its byte sum, and the terminator.
#pragma once

#include <string>
#include <vector>

struct ArchiveItem {
    std::string name; // archive name, kept byte for byte (at most 255 bytes, no zero)
    std::string data; // plain bytes (at least one)
};

// The whole file for the items in order. False, with a reason in *error
// (when given), for a name that does not fit or holds a zero, or an empty item.
bool BuildArchive(const std::vector<ArchiveItem>& items, std::string* out, std::string* error);

// BuildArchive written to path; the file is replaced only by a complete one.
bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items,
                      std::string* error);

// Reads the items of every *.txt manifest in manifestDir, the manifests in
// file-name order and their lines in order, each line "<name>\t<file path>".
// A missing folder holds no manifests. False on an unreadable manifest or file
// or a line without a tab.
bool ReadManifests(const std::string& manifestDir, std::vector<ArchiveItem>* items,
                   std::string* error);
