#pragma once
// Shared set-up of the scripted sessions that place symbols: the session
// drawing with a symbol body port and the undo journals open, and its
// entities read back.

#include <gtest/gtest.h>

#include <vector>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"

class SymbolSessionFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SymSetBodyPort(&body_);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "work" / "UNDO1.JNL").string(),
                                 (dir_ / "work" / "REDO1.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    SymSetBodyPort(nullptr);
    SessionFixture::TearDown();
  }
  // The entities of one kind that a scan of the drawing meets, in order.
  std::vector<TEntRec> Ents(int16_t kind) {
    std::vector<TEntRec> out;
    TEntScan s;
    ScanInit(s);
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a) && EntGet(e, a); a = ScanNext(e, s))
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  LineBody body_;
  ScriptedSession s;
};
