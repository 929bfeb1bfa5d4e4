#pragma once
// A temporary folder for one test, removed with everything in it (even
// files whose rights a test took away) when the test ends. Tests only.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

class TestTempDir {
 public:
  explicit TestTempDir(std::string_view prefix = "archdesk") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    const char* made = ::mkdtemp(tmpl.data());
    path_ = made ? made : "";
    dir_ = path_.empty() ? "" : path_ + "/";
  }
  ~TestTempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TestTempDir(const TestTempDir&) = delete;
  TestTempDir& operator=(const TestTempDir&) = delete;

  // The folder without and with its trailing "/".
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }
  std::string file(std::string_view name) const { return dir_ + std::string(name); }
  std::string operator/(std::string_view name) const { return file(name); }

  // Writes a file and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    std::string p = file(name);
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }
  std::string read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

 private:
  std::string path_, dir_;
};

// Names of a test folder's files for records that keep a name in a few
// dozen characters (a symbol's or a reference drawing's name): the full
// name where it fits in `cap` characters; else, under a long temporary
// folder, the same file by a short absolute name through the current
// folder ("/proc/self/cwd/plan.vx6"), the test folder made current for the
// names' life and the folder before given back at their end. Tests only.
class ShortNames {
 public:
  ShortNames(std::string folder, size_t cap) : folder_(std::move(folder)), cap_(cap) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  }
  ~ShortNames() {
    std::error_code ec;
    if (!before_.empty()) std::filesystem::current_path(before_, ec);
  }
  ShortNames(const ShortNames&) = delete;
  ShortNames& operator=(const ShortNames&) = delete;

  std::string operator()(std::string_view leaf) {
    const std::string full = folder_ + "/" + std::string(leaf);
    if (full.size() <= cap_) return full;
    if (before_.empty()) {
      before_ = std::filesystem::current_path();
      std::filesystem::current_path(folder_);
    }
    return "/proc/self/cwd/" + std::string(leaf);
  }

 private:
  std::string folder_;
  size_t cap_;
  std::filesystem::path before_;
};

