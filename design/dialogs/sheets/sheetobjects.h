#pragma once
// Creating and destroying the objects behind the sheet entries' handles:
// 1 when made (0 when it could not be), and destroying clears the handle.
#include <cstdint>

template <class T>
int32_t CreateSheetObject(void** handle) {
  if (!handle) return 0;
  try {
    *handle = new T();
    return 1;
  } catch (...) {
    return 0;
  }
}

template <class T>
int32_t DestroySheetObject(void** handle) {
  if (!handle) return 1;
  delete static_cast<T*>(*handle);
  *handle = nullptr;
  return 1;
}
