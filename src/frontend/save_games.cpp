// savegames.txt: read once at start, rewritten at start, when a game starts
// and after every completed level. The file is outside input: every value is
// read with a bound and checked before it is used.
#include "save_games.h"

#include "atomic_file.h"
#include "carousel.h"
#include "level_records.h"
#include "menu.h"
#include "picture_catalogue.h"
#include "platform/platform.h"
#include "player.h"
#include "text_file_lines.h"
#include "texture.h"

#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>

SaveGames gSaveGames = {};

static const char kSaveFile[] = "savegames.txt";

// Weights of the seven shield characters in the check.
static const int32_t kShieldWeights[7] = {3, 5, 7, 11, 13, 17, 19};

// A decimal number with optional sign after blanks, as %d reads it; values
// beyond 32 bits are held at the int32 limits. Null when there is no digit,
// else the text after the number.
static const char* ReadInt(const char* s, int32_t* out)
{
    s = SkipBlanks(s);
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        s++;
    }
    if (*s < '0' || *s > '9')
        return nullptr;
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v <= (long long)INT_MAX + 1)
            v = v * 10 + (*s - '0');
        s++;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    *out = (int32_t)v;
    return s;
}

// One word after blanks into out (size bytes, at most size - 1 kept, the
// rest of the word skipped). Null when there is no word.
static const char* ReadWord(const char* s, char* out, size_t size)
{
    s = SkipBlanks(s);
    if (*s == '\0')
        return nullptr;
    size_t n = 0;
    while (*s != '\0' && !IsBlank(*s)) {
        if (n + 1 < size)
            out[n++] = *s;
        s++;
    }
    out[n] = '\0';
    return s;
}

// A float truncated toward zero into the int32 range (NaN gives 0).
static int32_t TruncateToInt32(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return (int32_t)v;
}

int32_t SaveSlotCheck(const SaveSlot* slot)
{
    // 32-bit arithmetic that wraps rather than overflows.
    uint32_t sum = (uint32_t)slot->players + (uint32_t)slot->diff + (uint32_t)slot->count;
    for (int i = 0; i < 7; i++)
        sum += (uint32_t)kShieldWeights[i] * (uint32_t)(int32_t)(signed char)slot->shields[i];
    return TruncateToInt32((float)(int32_t)sum + slot->playTime);
}

bool SaveSlotValuesInRange(const SaveSlot* slot)
{
    return slot->players >= 0 && slot->players <= 2 && slot->diff >= 0 && slot->diff <= 2;
}

enum SaveField { FieldPlayers, FieldDiff, FieldCount, FieldPlayTime, FieldCheck };

static void ReadNumbers(const char* s, SaveField field)
{
    for (int i = 0; i < kSaveSlots; i++) {
        int32_t v = 0;
        s = ReadInt(s, &v);
        if (!s)
            return;
        SaveSlot& slot = gSaveGames.slots[i];
        switch (field) {
        case FieldPlayers: slot.players = v; break;
        case FieldDiff: slot.diff = v; break;
        case FieldCount: slot.count = v; break;
        case FieldPlayTime: slot.playTime = (float)v; break;
        case FieldCheck: slot.check = v; break;
        }
    }
}

static void ReadWords(const char* s, size_t offset, size_t size)
{
    for (int i = 0; i < kSaveSlots; i++) {
        char* field = reinterpret_cast<char*>(&gSaveGames.slots[i]) + offset;
        char word[kSaveNameSize];
        s = ReadWord(s, word, size);
        if (!s)
            return;
        // The whole field is cleared first, as the writer keeps it: the check
        // sums every shield byte, so nothing of an earlier line may stay
        // hidden behind the terminator.
        memset(field, 0, size);
        memcpy(field, word, strlen(word) + 1);
    }
}

static void ApplySaveLine(const char* line)
{
    const char* v;
    int32_t n = 0;
    if ((v = MatchKey(line, "version")) && ReadInt(v, &n))
        gSaveGames.version = n;
    if ((v = MatchKey(line, "numSaves")) && ReadInt(v, &n))
        gSaveGames.numSaves = n;
    if ((v = MatchKey(line, "sPlayers")))
        ReadNumbers(v, FieldPlayers);
    if ((v = MatchKey(line, "sDiff")))
        ReadNumbers(v, FieldDiff);
    if ((v = MatchKey(line, "sPName1")))
        ReadWords(v, offsetof(SaveSlot, pName1), kSaveNameSize);
    if ((v = MatchKey(line, "sPName2")))
        ReadWords(v, offsetof(SaveSlot, pName2), kSaveNameSize);
    if ((v = MatchKey(line, "sBName1")))
        ReadWords(v, offsetof(SaveSlot, bName1), kSaveNameSize);
    if ((v = MatchKey(line, "sBName2")))
        ReadWords(v, offsetof(SaveSlot, bName2), kSaveNameSize);
    if ((v = MatchKey(line, "sShields")))
        ReadWords(v, offsetof(SaveSlot, shields), sizeof(SaveSlot::shields));
    if ((v = MatchKey(line, "sCount")))
        ReadNumbers(v, FieldCount);
    if ((v = MatchKey(line, "sPlayTime")))
        ReadNumbers(v, FieldPlayTime);
    if ((v = MatchKey(line, "sCheck")))
        ReadNumbers(v, FieldCheck);
}

static void SetEmptySlots()
{
    gSaveGames.version = kSaveVersion;
    gSaveGames.numSaves = kSaveSlots;
    for (SaveSlot& slot : gSaveGames.slots) {
        slot.players = 0;
        slot.count = 0;
        slot.playTime = 0.0f;
        slot.check = 0;
        strcpy(slot.shields, "0000000");
        strcpy(slot.pName1, "none");
        strcpy(slot.pName2, "none");
        strcpy(slot.bName1, "none");
        strcpy(slot.bName2, "none");
    }
}

bool ReadSaveGamesFrom(const char* path)
{
    const SaveGames backup = gSaveGames;
    GameTextRead read = path ? ReadGameTextFile(path, ApplySaveLine) : kGameTextAbsent;
    if (read != kGameTextRead) {
        gSaveGames = backup; // a read that failed part-way may have set some fields
        SetEmptySlots();
        return read != kGameTextUnread;
    }
    if (gSaveGames.version != kSaveVersion) {
        gSaveGames = backup;
        return true;
    }
    for (int i = 0; i < kSaveSlots; i++) {
        const SaveSlot& slot = gSaveGames.slots[i];
        // A slot that would restore a player count or difficulty outside
        // their tables counts as tampered, like one whose check fails.
        if (SaveSlotCheck(&slot) != slot.check || !SaveSlotValuesInRange(&slot))
            gSaveGames.slots[i] = backup.slots[i];
    }
    return true;
}

// The text of one field of every slot, each name bounded to its storage.
static void Words(char out[kSaveSlots][kSaveNameSize], size_t offset, size_t size)
{
    for (int i = 0; i < kSaveSlots; i++) {
        const char* field = reinterpret_cast<const char*>(&gSaveGames.slots[i]) + offset;
        size_t n = strnlen(field, size - 1);
        memcpy(out[i], field, n);
        out[i][n] = '\0';
    }
}

bool WriteSaveGamesTo(const char* path)
{
    for (SaveSlot& slot : gSaveGames.slots)
        slot.check = SaveSlotCheck(&slot);
    if (!path)
        return false;
    char p1[kSaveSlots][kSaveNameSize], p2[kSaveSlots][kSaveNameSize];
    char b1[kSaveSlots][kSaveNameSize], b2[kSaveSlots][kSaveNameSize];
    char sh[kSaveSlots][kSaveNameSize];
    Words(p1, offsetof(SaveSlot, pName1), kSaveNameSize);
    Words(p2, offsetof(SaveSlot, pName2), kSaveNameSize);
    Words(b1, offsetof(SaveSlot, bName1), kSaveNameSize);
    Words(b2, offsetof(SaveSlot, bName2), kSaveNameSize);
    Words(sh, offsetof(SaveSlot, shields), sizeof(SaveSlot::shields));
    const SaveSlot* s = gSaveGames.slots;
    static char text[8192];
    int n = snprintf(text, sizeof text,
                     "This is the save file for Kip's game!\n\n\n"
                     "version = %d\n"
                     "numSaves = %d\n"
                     "sPlayers = %d %d %d %d\n"
                     "sDiff = %d %d %d %d\n"
                     "sPName1 = %s %s %s %s\n"
                     "sPName2 = %s %s %s %s\n"
                     "sBName1 = %s %s %s %s\n"
                     "sBName2 = %s %s %s %s\n"
                     "sShields = %s %s %s %s\n"
                     "sCount = %d %d %d %d\n"
                     "sPlayTime = %d %d %d %d\n"
                     "sCheck = %d %d %d %d\n",
                     (int)kSaveVersion, kSaveSlots, (int)s[0].players, (int)s[1].players,
                     (int)s[2].players, (int)s[3].players, (int)s[0].diff, (int)s[1].diff,
                     (int)s[2].diff, (int)s[3].diff, p1[0], p1[1], p1[2], p1[3], p2[0], p2[1], p2[2],
                     p2[3], b1[0], b1[1], b1[2], b1[3], b2[0], b2[1], b2[2], b2[3], sh[0], sh[1], sh[2],
                     sh[3], (int)s[0].count, (int)s[1].count, (int)s[2].count, (int)s[3].count,
                     (int)TruncateToInt32(s[0].playTime), (int)TruncateToInt32(s[1].playTime),
                     (int)TruncateToInt32(s[2].playTime), (int)TruncateToInt32(s[3].playTime),
                     (int)s[0].check, (int)s[1].check, (int)s[2].check, (int)s[3].check);
    if (n < 0 || (size_t)n >= sizeof text)
        return false;
    // A save file that exists but cannot be read holds games this run never
    // saw: the writer does not replace it.
    return WriteFileAtomically(path, text, (size_t)n);
}

bool ReadSaveGames()
{
    char path[4096];
    return ReadSaveGamesFrom(PlatformFilePath(kSaveFile, path, sizeof path) ? path : nullptr);
}

void WriteSaveGames()
{
    char path[4096];
    WriteSaveGamesTo(PlatformFilePath(kSaveFile, path, sizeof path) ? path : nullptr);
}

static void CopyName(char* out, const char* name)
{
    size_t n = strnlen(name, kSaveNameSize - 1);
    memcpy(out, name, n);
    out[n] = '\0';
}

// The base name of a catalogue entry, or "none" for an index outside it.
static const char* EntryName(CharacterImage* const* list, int32_t count, int32_t index)
{
    if (index < 0 || index >= count || !list[index])
        return "none";
    return list[index]->baseName;
}

void StoreGameInSlot()
{
    SaveSlot& slot = gSaveGames.slots[0];
    slot.players = gNumPlayers;
    slot.diff = gDifficulty;
    if (gPlayer1) {
        CopyName(slot.pName1, EntryName(gPlayerImages, gNumPlayerImages, gPlayer1->imageIndex));
        CopyName(slot.bName1, EntryName(gBoardImages, gNumBoardImages, gPlayer1->boardIndex));
    }
    if (gPlayer2) {
        CopyName(slot.pName2, EntryName(gPlayerImages, gNumPlayerImages, gPlayer2->imageIndex));
        CopyName(slot.bName2, EntryName(gBoardImages, gNumBoardImages, gPlayer2->boardIndex));
    }
    for (int i = 0; i < kShieldSlots; i++) {
        // Texture 10 (blank) gives '0', textures 11 to 17 the digits 1 to 7;
        // anything else is stored as an empty slot.
        int32_t texture = gShields[i].texture;
        slot.shields[i] = texture >= 10 && texture <= 17 ? (char)(texture + 38) : '0';
    }
    slot.shields[7] = '\0';
}

bool StoreCompletedLevel()
{
    bool won = true;
    for (const LevelRecord& level : gLevelRecords)
        if (!level.completed)
            won = false;
    if (won)
        gSaveGames.slots[0].players = 0;
    else
        StoreGameInSlot();
    WriteSaveGames();
    return won;
}

// Looks the saved base name up in a catalogue (the last equal entry wins),
// holds the index inside it and returns the entry, or null for an empty
// catalogue.
static CharacterImage* FindEntry(CharacterImage* const* list, int32_t count, const char* name,
                                 int32_t* index)
{
    if (count <= 0)
        return nullptr;
    if (count > kMaxCharacterImages)
        count = kMaxCharacterImages;
    for (int32_t j = 0; j < count; j++)
        if (list[j] && strcmp(list[j]->baseName, name) == 0)
            *index = j;
    if (*index < 0)
        *index = count - 1;
    if (*index >= count)
        *index = 0;
    return list[*index];
}

void RestoreGameFromSlot()
{
    const SaveSlot& slot = gSaveGames.slots[0];
    if (slot.players < 1 || slot.players > 2 || slot.diff < 0 || slot.diff > 2) {
        printf("save slot 0 holds no game to continue\n");
        return;
    }
    gNumPlayers = slot.players;
    gDifficulty = slot.diff;
    Player* players[2] = {gPlayer1, gPlayer2};
    const char* pictures[2] = {slot.pName1, slot.pName2};
    const char* boards[2] = {slot.bName1, slot.bName2};
    for (int i = 0; i < 2; i++) {
        Player* p = players[i];
        if (!p)
            continue;
        if (CharacterImage* e = FindEntry(gPlayerImages, gNumPlayerImages, pictures[i], &p->imageIndex)) {
            SetTextureFile(4 + p->index, e->baseName);
            size_t n = strnlen(e->displayName, sizeof p->name - 1);
            memcpy(p->name, e->displayName, n);
            p->name[n] = '\0';
        }
        if (CharacterImage* e = FindEntry(gBoardImages, gNumBoardImages, boards[i], &p->boardIndex))
            SetTextureFile(6 + p->index, e->baseName);
    }
    if (gMenu)
        gMenu->StartGame();
    for (int i = 0; i < kShieldSlots; i++) {
        char c = slot.shields[i];
        if (c >= '1' && c <= '7') {
            gShields[i] = ShieldSlot{c - 38, 1};
            gLevelRecords[c - '1'].completed = 1;
        } else {
            gShields[i] = ShieldSlot{10, 0};
        }
    }
}
