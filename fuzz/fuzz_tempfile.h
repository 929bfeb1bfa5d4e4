#pragma once
// The one temporary file a fuzz target writes its input to, made once per
// process under /tmp with the target's prefix.
#include <stdlib.h>
#include <unistd.h>

#include <string>

inline const std::string& FuzzTempName(const char* prefix) {
  static std::string name = [prefix] {
    std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd >= 0) close(fd);
    return tmpl;
  }();
  return name;
}
