#pragma once
// A program folder of a test's own, made from the built one: programs and
// libraries hard-linked (a program and the editor library find their folder
// from their own path, which a symbolic link would lead back to the built
// one), settings, lists and folders copied. What the program writes beside
// itself then stays out of the built folder, which other tests read at the
// same time. Tests only.

#include <filesystem>
#include <string>
#include <system_error>

// Fills `own` (made if missing, best beside `built`, on its file system)
// from `built`, without its programs unless `programs`; the first failure's
// text, or empty.
inline std::string FillProgramFolder(const std::filesystem::path& built, const std::filesystem::path& own,
                                     bool programs = true) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(own, ec);
  if (ec) return own.string() + ": " + ec.message();
  for (const auto& e : fs::directory_iterator(built, ec)) {
    const fs::path to = own / e.path().filename();
    const std::string name = e.path().filename().string();
    std::error_code step;
    if (e.is_directory()) {
      fs::copy(e.path(), to, fs::copy_options::recursive, step);
    } else if (name.find(".so") != std::string::npos ||
               (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
      if (!programs && name.find(".so") == std::string::npos) continue;
      fs::create_hard_link(e.path(), to, step);
      if (step) fs::copy_file(e.path(), to, step = {});
    } else {
      fs::copy_file(e.path(), to, step);
    }
    if (step) return to.string() + ": " + step.message();
  }
  return ec ? built.string() + ": " + ec.message() : std::string();
}
