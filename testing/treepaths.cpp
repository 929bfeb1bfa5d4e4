// The run-time paths of testing/treepaths.h: the build tree is the nearest
// folder above the running program that holds CMakeCache.txt, the source tree
// the one that cache names as its home.
#include "testing/treepaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

namespace {

namespace fs = std::filesystem;

// A variable set to an empty text counts as unset, so both root lookups then go on to their own
// search.
std::string FromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

fs::path BuildRoot() {
  if (std::string env = FromEnv("AD_BUILD_ROOT"); !env.empty()) return env;
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (fs::path d = dir; !d.empty(); d = d.parent_path()) {
    if (fs::exists(d / "CMakeCache.txt", ec)) return d;
    // The parent of "/" is "/" itself, so without this break a search that finds no cache would
    // never end.
    if (d == d.root_path()) break;
  }
  // With no cache found, the folder above the program's own is taken: /b/tests/run gives /b.
  return dir.parent_path();
}

fs::path SourceRoot(const fs::path& build) {
  if (std::string env = FromEnv("AD_SOURCE_ROOT"); !env.empty()) return env;
  std::ifstream cache(build / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  }
  return build.parent_path();
}

}  // namespace

extern "C" const char* ad_tree_path(int tree, const char* rel) {
  static std::mutex guard;
  static std::map<std::pair<int, std::string>, std::string> made;
  // Both roots are worked out once, on the first call, build before source because the source
  // lookup reads the build tree's cache; later changes to the environment have no effect.
  static const fs::path build = BuildRoot();
  static const fs::path source = SourceRoot(build);
  std::lock_guard<std::mutex> lock(guard);
  const std::string r = rel ? rel : "";
  auto [it, fresh] = made.try_emplace({tree, r});
  if (fresh) {
    const fs::path& root = tree == 0 ? source : build;
    it->second = r.empty() ? root.string() : (root / r).string();
  }
  // The pointer stays valid because map entries never move and none is erased or changed once
  // filled.
  return it->second.c_str();
}
