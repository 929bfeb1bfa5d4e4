#pragma once
// The roof library loaded by name, as a host loads it; its entries bound by
// name.
#include <dlfcn.h>

struct GeladeneBibliothek {
  void* so = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
  ~GeladeneBibliothek() {
    if (so) dlclose(so);
  }
  template <class F>
  F bind(const char* name) {
    return reinterpret_cast<F>(dlsym(so, name));
  }
};
