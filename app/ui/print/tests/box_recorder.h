#pragma once
// The message boxes a printing form shows, recorded instead of shown
// (caption, then text).
#include <string>
#include <vector>

#include "platform/ui/msgbox.h"

class TBoxRecorder {
 public:
  TBoxRecorder() : previous_(plat::SetMessageBoxHandler(&Record)) { Boxes().clear(); }
  ~TBoxRecorder() { plat::SetMessageBoxHandler(previous_); }
  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
  }

 private:
  static int Record(const std::string& text, const std::string& caption, unsigned) {
    Boxes().push_back(caption + ": " + text);
    return plat::IDOK;
  }
  plat::MessageBoxHandler previous_;
};
