// The registry value entries: each builds a store for its root and path,
// does its one read or write, and lets the store go.

#include "libs/regvals/regvals.h"

#include <cstring>
#include <string>

#include "libs/regvals/regstore.h"

namespace {
// Gives C callers single registry values, with a TRegistryStore built on the stack for each call,
// so no key stays open between calls. Reads use kRead and writes kWrite, which decides whether
// missing keys are created. Text turns a null path, name or text into an empty string before the
// store sees it.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

extern "C" {

int16_t GetRegKey(uint32_t root, const char* path, const char* name, char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  // Copied out before the buffer is overwritten; the length is bounded by size, so a buffer
  // without a zero is not read past its end.
  const std::string def(buffer, strnlen(buffer, size_t(size)));
  TRegistryStore store(root, Text(path), TRegistryStore::kRead);
  const std::string text = store.GetText(Text(name), def);
  if (text.size() < size_t(size)) {
    memcpy(buffer, text.c_str(), text.size() + 1);
    return int16_t(text.size());
  }
  // With size 9, "123456789" is cut to "12345678" and the result is 9; with size 1 only the zero
  // is written.
  memcpy(buffer, text.data(), size_t(size) - 1);
  buffer[size - 1] = 0;
  return size;
}

void SetRegKey(uint32_t root, const char* path, const char* name, const char* text) {
  TRegistryStore store(root, Text(path), TRegistryStore::kWrite);
  store.SetText(Text(name), Text(text));
}

int32_t GetRegInt(uint32_t root, const char* path, const char* name, int32_t def) {
  TRegistryStore store(root, Text(path), TRegistryStore::kRead);
  return store.GetInt(Text(name), def);
}

void SetRegInt(uint32_t root, const char* path, const char* name, int32_t value) {
  TRegistryStore store(root, Text(path), TRegistryStore::kWrite);
  store.SetInt(Text(name), value);
}

double GetRegDouble(uint32_t root, const char* path, const char* name, double def) {
  TRegistryStore store(root, Text(path), TRegistryStore::kRead);
  return store.GetReal(Text(name), def);
}

void SetRegDouble(uint32_t root, const char* path, const char* name, double value) {
  TRegistryStore store(root, Text(path), TRegistryStore::kWrite);
  store.SetReal(Text(name), value);
}

}  // extern "C"
