#pragma once
// The program's file dialog answered from a queue of file names (none
// left: cancelled), with the requests it was shown kept. Tests only.

#include <string>
#include <vector>

#include "macro/select/fileselect.h"

inline std::vector<std::string> g_answers;  // the files the dialog gives, in order
inline std::vector<TFileDialogRequest> g_requests;

inline bool FileDialog(TFileDialogRequest& r, std::string& chosen) {
  g_requests.push_back(r);
  if (g_answers.empty()) return false;
  chosen = g_answers.front();
  g_answers.erase(g_answers.begin());
  return true;
}
