#pragma once
// The calls between the program and the object-update plug-in: the
// callbacks the program hands to "Init" (texts are zero-terminated) and the
// plug-in's own entries.

#include <cstdint>

namespace x3k {

using TImportObject = void (*)(const char* file);
using TSetKey = void (*)(int32_t slot, const char* label, const char* hint);
using TShowInfo = void (*)(const char* text, int32_t icon);
using TGetPath = const char* (*)(int32_t entry);
using TGetAttribute = const char* (*)(const char* name);
using TSetAttribute = void (*)(const char* name, const char* value);
using TGetRegistryKey = const char* (*)();

using TInit = void (*)(TImportObject, TSetKey, TShowInfo, TGetPath, TGetAttribute, TSetAttribute, TGetRegistryKey,
                       void* window, const char* url, int32_t number);
using TVoid = void (*)();
using TCommand = uint8_t (*)(int32_t key);

}  // namespace x3k
