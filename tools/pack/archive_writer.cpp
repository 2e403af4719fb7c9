// Builds data.vrx files: header, entries with scrambled data and sums, padding
// to 4 bytes, and the terminator carrying the total of the sums.
#include "archive_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>

// Copied into the header together with its terminating zero byte.
static const char kHeaderText[] = "Kip's Game VRX file v1.0";
static const char kKey[] = "pale gray heron";

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
static void PutLe32(std::string* out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out->push_back((char)((v >> (8 * i)) & 0xFF));
}

// error may be null, and then the reason is dropped.
static void Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
}

bool BuildArchive(const std::vector<ArchiveItem>& items, std::string* out, std::string* error)
{
    // The 264-byte header holds eight zero bytes, then the text and its zero at offset 8, then
    // zeros. 264 and each entry head (8 + 256) are multiples of 4, so every entry's data starts
    // 4-aligned.
    std::string file(264, '\0');
    std::copy(kHeaderText, kHeaderText + sizeof kHeaderText, file.begin() + 8);
    uint32_t total = 0;
    for (const ArchiveItem& item : items) {
        if (item.name.size() > 255 || item.name.find('\0') != std::string::npos) {
            Fail(error, "archive name does not fit: " + item.name);
            return false;
        }
        // The terminator is a size of 0, so an empty entry would read as the end of the archive.
        if (item.data.empty()) {
            Fail(error, "archive entry is empty: " + item.name);
            return false;
        }
        if (item.data.size() > 0x7FFFFF00u) {
            Fail(error, "archive entry is too large: " + item.name);
            return false;
        }
        // The sum is taken over the plain bytes and wraps mod 2^32: "AB" gives 65 + 66 = 131.
        // total wraps the same way.
        uint32_t sum = 0;
        for (unsigned char c : item.data)
            sum += c;
        total += sum;
        PutLe32(&file, (uint32_t)item.data.size());
        PutLe32(&file, sum);
        std::string name(256, '\0');
        std::copy(item.name.begin(), item.name.end(), name.begin());
        file += name;
        size_t start = file.size();
        file += item.data;
        // Each data byte is XORed with the first 15 key bytes in turn, with the key index
        // restarting at every entry's first byte.
        for (size_t i = 0; i < item.data.size(); i++)
            file[start + i] = (char)(file[start + i] ^ kKey[i % 15]);
        while (file.size() % 4 != 0)
            file.push_back('\0');
    }
    // The terminator is a zero size followed by the total of all entry sums.
    PutLe32(&file, 0);
    PutLe32(&file, total);
    *out = file;
    return true;
}

bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items,
                      std::string* error)
{
    std::string bytes;
    if (!BuildArchive(items, &bytes, error))
        return false;
    // The bytes go to path.part and are renamed over path only after a full write and a successful
    // close; on failure the .part file is removed and any old archive at path is left untouched.
    std::string temp = path + ".part";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) {
        Fail(error, "cannot write " + temp);
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, so the handle is always released.
    ok = (fclose(f) == 0) && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        remove(temp.c_str());
        Fail(error, "cannot write " + path);
        return false;
    }
    return true;
}

static bool ReadFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    *out = text.str();
    return true;
}

bool ReadManifests(const std::string& manifestDir, std::vector<ArchiveItem>* items,
                   std::string* error)
{
    std::vector<std::string> manifests;
    // When the folder cannot be opened no manifests are read, and the function returns true with
    // items unchanged.
    if (DIR* dir = opendir(manifestDir.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                manifests.push_back(name);
        }
        closedir(dir);
    }
    // readdir order is unspecified; sorting fixes the order of the entries in the archive.
    std::sort(manifests.begin(), manifests.end());
    for (const std::string& manifest : manifests) {
        std::string path = manifestDir + "/" + manifest;
        std::string text;
        if (!ReadFile(path, &text)) {
            Fail(error, "cannot read manifest " + path);
            return false;
        }
        std::istringstream lines(text);
        std::string line;
        // Blank lines are counted too, so error messages give the manifest's own line numbers.
        int number = 0;
        while (std::getline(lines, line)) {
            number++;
            // Drops the CR of a CRLF line ending.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            // The split is at the first tab, and everything after it, further tabs included, is
            // the path.
            size_t tab = line.find('\t');
            if (tab == std::string::npos) {
                Fail(error, path + ":" + std::to_string(number) + ": no tab in line");
                return false;
            }
            ArchiveItem item;
            item.name = line.substr(0, tab);
            std::string file = line.substr(tab + 1);
            if (!ReadFile(file, &item.data)) {
                Fail(error, path + ":" + std::to_string(number) + ": cannot read " + file);
                return false;
            }
            // Items are appended to whatever the vector already holds, and a repeated name becomes
            // a second entry.
            items->push_back(item);
        }
    }
    return true;
}
