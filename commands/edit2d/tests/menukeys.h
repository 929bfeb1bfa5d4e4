#pragma once
// Finding the root menu's keys by their labels in the editing tests.

#include <gtest/gtest.h>

#include "shell/cmdstate.h"
#include "testing/scripted.h"

// The key code of the slot labelled with message msg; 0 when none is.
inline int16_t KeyLabelled(const ScriptedSession& s, int16_t msg) {
  for (int i = 1; i <= 20; ++i)
    if (s.KeyLabel(i) == ScriptedSession::Msg(msg, 8)) return int16_t(i <= 10 ? 314 + i : 329 + i);
  return 0;
}

// The root command started; on its second page (Shift+F10) the key of the
// construction menu pressed. False when the key is not there.
inline bool OpenConstructionMenu(ScriptedSession& s) {
  s.Start(kCmdRoot);
  if (!s.Run()) return false;
  s.Key(349).Run();
  const int16_t key = KeyLabelled(s, 3863);
  if (key == 0) return false;
  s.Key(key).Run();
  return true;
}
