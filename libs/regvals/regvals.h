#pragma once
// regvals: single registry values (texts, 32-bit integers, reals) by root
// key, key path and value name, over the platform's registry store.
//
// Root keys are the 32-bit predefined key values (0x80000000 for the classes
// root, 0x80000001 for the current user, ...). Key paths use "\". Texts are
// single-byte (ANSI) and zero-terminated. Reads open existing keys for
// reading only and create nothing; writes create the missing keys of the
// path. A read that finds no key or no value gives the default.

#include <cstdint>

#if defined(__GNUC__)
#define REGVALS_EXPORT __attribute__((visibility("default")))
#else
#define REGVALS_EXPORT
#endif

extern "C" {

// Reads a text value into buffer (size bytes, 16-bit); the buffer's current
// text is the default. A text shorter than size is copied whole with its
// zero, and the result is its length; otherwise size - 1 characters and a
// zero are copied and the result is size. A size of 0 or less writes
// nothing and gives 0.
REGVALS_EXPORT int16_t GetRegKey(uint32_t root, const char* path, const char* name, char* buffer,
                                 int16_t size);
// Writes text as a text value (its zero included).
REGVALS_EXPORT void SetRegKey(uint32_t root, const char* path, const char* name, const char* text);
// The 4-byte value, or def when it cannot be read (missing, or not 1 to 4 bytes).
REGVALS_EXPORT int32_t GetRegInt(uint32_t root, const char* path, const char* name, int32_t def);
REGVALS_EXPORT void SetRegInt(uint32_t root, const char* path, const char* name, int32_t value);
// Reals are stored as text with six decimals and a point ("0.500000"); a
// stored text that does not begin with a number gives def.
REGVALS_EXPORT double GetRegDouble(uint32_t root, const char* path, const char* name, double def);
REGVALS_EXPORT void SetRegDouble(uint32_t root, const char* path, const char* name, double value);

}  // extern "C"
