// Whole-file reads for the loaders of loose files.
#include "file_bytes.h"

#include <cstdlib>

unsigned char* ReadAndCloseFile(FILE* file, size_t* length)
{
    if (!file)
        return nullptr;
    unsigned char* data = nullptr;
    size_t size = 0, capacity = 0;
    for (;;) {
        if (size == capacity) {
            capacity = capacity ? capacity * 2 : 65536;
            unsigned char* grown = (unsigned char*)realloc(data, capacity + 1);
            if (!grown) {
                free(data);
                fclose(file);
                return nullptr;
            }
            data = grown;
        }
        size_t got = fread(data + size, 1, capacity - size, file);
        size += got;
        if (got == 0)
            break;
    }
    fclose(file);
    data[size] = 0;
    *length = size;
    return data;
}
