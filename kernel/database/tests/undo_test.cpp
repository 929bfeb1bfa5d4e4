// The undo journal over a drawing: steps of adds, changes and deletes undone
// and redone to the same bytes, empty steps dropped, labels, the pending
// wall dimensions, references, and a journal reopened after a crash.
#include "kernel/database/undo.h"

#include <memory>
#include <random>
#include <tuple>

#include "kernel/database/entimage.h"
#include "kernel/database/tests/rawdwg.h"

namespace {

struct StatePort : IUndoStatePort {
  bool canUndo = false, canRedo = false;
  std::string undoLabel, redoLabel;
  void UndoStateChanged(bool u, bool r, PCStr ul, PCStr rl) override {
    canUndo = u, canRedo = r, undoLabel = StrStd(ul), redoLabel = StrStd(rl);
  }
};

class UndoTest : public RawDwgTest {
 protected:
  void SetUp() override {
    RawDwgTest::SetUp();
    A = AddLayer("WALLS", true);
    B = AddLayer("TEXT", true);
    e1 = AddEnt(A, Line(0, 0, 10, 0));
    e2 = AddEnt(A, Circle(5, 5, 1));
    e3 = AddEnt(B, Line(1, 1, 2, 2));
    UndoSetStatePort(&state_);
    ASSERT_TRUE(UndoJournalsOpen(file_, (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    UndoSetStatePort(nullptr);
    RawDwgTest::TearDown();
  }

  static PCStr Label(const char* t) {
    static Str255 s;
    s = t;
    return s.b;
  }

  // An update: the chain made as long as the record needs (its first chunk
  // kept), then rewritten.
  void UpdateEnt(TEntRec e) {
    TLglAddr head = e.own;
    ASSERT_TRUE(BlockChainResize(file_, head, EntBlockCount(e)));
    ASSERT_TRUE(head == e.own);
    PutEnt(e);
  }
  // The entity moved to the end of another layer at its own address, as an
  // update that changes the layer does it.
  void MoveToLayer(const TLglAddr& at, const TLglAddr& layer) {
    TEntImage img;
    ASSERT_TRUE(EntImageCapture(file_, at, img));
    ASSERT_EQ(EntImageRemove(file_, at), kImgOk);
    ChunkPutAddr(img.chunks[0].bytes, 1, kNilAddr);
    ChunkPutAddr(img.chunks[0].bytes, 2, Layer(layer).lastEnt);
    ChunkPutAddr(img.chunks[1].bytes, 1, layer);
    img.layer = layer;
    ASSERT_EQ(EntImageRestore(file_, img, 0), kImgOk);
  }
  // The entity taken out and added again at a new address.
  TLglAddr ReAdd(const TLglAddr& at, const TLglAddr& layer) {
    TEntRec e = Ent(at);
    EXPECT_EQ(EntImageRemove(file_, at), kImgOk);
    AddEnt(layer, Line(9, 9, 9, 9));  // takes the chunks just freed
    return AddEnt(layer, e);
  }

  StatePort state_;
  TLglAddr A, B, e1, e2, e3;
};

TEST_F(UndoTest, AddsChangesAndDeletesUndoAndRedoToTheSameBytes) {
  std::vector<std::vector<uint8_t>> images{Image()};

  // Step 1: two adds.
  UndoBeginStep();
  TLglAddr n1 = AddEnt(A, Line(3, 3, 4, 4));
  UndoNoteAdded(Ent(n1));
  TEntRec t{};
  t.kind = VXEntTxt;
  t.factor = 1;
  t.text.txtsiz = 2;
  StrFromView(t.text.txt, 255, "short");
  TLglAddr n2 = AddEnt(B, t);
  UndoNoteAdded(Ent(n2));
  UndoEndStepText(Label("ADD"));
  images.push_back(Image());

  // Step 2: a change in place, a change that needs more chunks, and a delete.
  UndoBeginStep();
  TEntRec c = Ent(e1);
  UndoNoteChanged(c);
  c.lin.pt2 = {20, 0, 0};
  c.color = 5;
  UpdateEnt(c);
  TEntRec tx = Ent(n2);
  UndoNoteChanged(tx);
  StrFromView(tx.text.txt, 255, std::string(100, 'x'));  // a longer chain
  UpdateEnt(tx);
  TEntRec d = Ent(e2);
  UndoNoteDeleted(d);
  ASSERT_EQ(EntImageRemove(file_, e2), kImgOk);
  UndoEndStepText(Label("EDIT"));
  images.push_back(Image());

  // Step 3: a layer change of its own and a move to another layer.
  UndoBeginStep();
  TLyrRec l = Layer(B);
  UndoNoteLayerFwd(l);
  l.color = 12;
  PutLayer(l);
  UndoNoteChanged(Ent(e3));
  MoveToLayer(e3, A);
  UndoEndStepText(Label("LAYERS"));
  images.push_back(Image());

  for (size_t i = 1; i < images.size(); i++) ASSERT_NE(images[i], images[i - 1]) << i;
  EXPECT_EQ(UndoStepCount(), 3);
  EXPECT_TRUE(state_.canUndo);
  EXPECT_EQ(state_.undoLabel, "LAYERS");

  for (int i = 3; i > 0; i--) {
    ASSERT_TRUE(UndoStepGlobal()) << i;
    EXPECT_EQ(Image(), images[size_t(i - 1)]) << "after undoing step " << i;
  }
  EXPECT_FALSE(UndoStepGlobal());
  EXPECT_EQ(RedoStepCount(), 3);
  EXPECT_EQ(state_.redoLabel, "ADD");
  for (int i = 1; i <= 3; i++) {
    ASSERT_TRUE(RedoStep()) << i;
    EXPECT_EQ(Image(), images[size_t(i)]) << "after redoing step " << i;
  }
  EXPECT_FALSE(RedoStep());
  // And back once more: undo of a redone step.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), images[2]);
  EXPECT_TRUE(Sites().empty());
}

// A wall with two openings hung on it (parts have no layer): the wall's
// image holds its parts; a note of a part goes to its wall, once a step.
TEST_F(UndoTest, WallsGoWithTheirParts) {
  TEntRec w{};
  w.kind = VXEntWall;
  w.factor = 1;
  WaCoInitDefault(w.wall.Bound);
  w.wall.Bound.Width = 2;
  w.wall.firstChild = w.wall.lastChild = kNilAddr;
  TLglAddr wall = AddEnt(A, w);
  TLglAddr parts[2];
  for (int i = 0; i < 2; i++) {
    TEntRec o{};
    o.kind = VXEntWallOpen;
    o.factor = 1;
    o.layer = kNilAddr;
    o.wopen.wall = wall;
    o.firstAtr = o.lastAtr = o.next = kNilAddr;
    o.prev = i ? parts[0] : kNilAddr;
    o.file = file_;
    TLglAddr head = kNilAddr;
    ASSERT_TRUE(BlockChainAlloc(file_, head, int16_t(EntBlockCount(o)), true));
    o.own = head;
    PutEnt(o);
    parts[i] = head;
  }
  TEntRec p0 = Ent(parts[0]);
  p0.next = parts[1];
  PutEnt(p0);
  w = Ent(wall);
  w.wall.firstChild = parts[0];
  w.wall.lastChild = parts[1];
  PutEnt(w);
  std::vector<TLglAddr> chunks;
  ASSERT_TRUE(EntStorageChunks(file_, wall, chunks));
  EXPECT_EQ(chunks.size(), size_t(EntBlockCount(w) + 2 * EntBlockCount(p0)));
  const std::vector<uint8_t> before = Image();

  UndoBeginStep();
  TEntRec o = Ent(parts[1]);
  UndoNoteChanged(o);  // goes to the wall
  UndoNoteChanged(Ent(parts[0]));  // the wall is noted already
  o.wopen.Depth = 30;
  PutEnt(o);
  UndoEndStepText(Label("PART"));
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), before);

  UndoBeginStep();
  UndoNoteDeleted(Ent(wall));
  ASSERT_EQ(EntImageRemove(file_, wall), kImgOk);
  EXPECT_FALSE(BlockInUse(file_, parts[1]));  // the parts went with it
  UndoEndStepText(Label("DELWALL"));
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(Ent(parts[1]).wopen.wall, wall);
  EXPECT_TRUE(Sites().empty());
}

TEST_F(UndoTest, EmptyStepsAreDroppedAndANewStepClearsRedo) {
  UndoBeginStep();
  UndoBeginStep();  // no second start mark
  UndoEndStepText(Label("NOTHING"));
  EXPECT_EQ(UndoStepCount(), 0);
  EXPECT_FALSE(UndoStepOpen());
  EXPECT_FALSE(state_.canUndo);

  UndoBeginStep();
  UndoNoteAdded(Ent(AddEnt(A, Line(0, 0, 1, 1))));
  UndoEndStepText(Label("LONGLABEL12"));
  ASSERT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(state_.undoLabel, "LONGLABE");  // 8 characters kept
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(RedoStepCount(), 1);
  UndoBeginStep();
  UndoNoteChanged(Ent(e1));
  UndoEndStepText(Label("NEW"));
  EXPECT_EQ(RedoStepCount(), 0);
  EXPECT_FALSE(state_.canRedo);
}

TEST_F(UndoTest, ANoteOutsideAStepStartsOne) {
  TLglAddr n = AddEnt(A, Line(0, 0, 1, 1));
  UndoNoteAdded(Ent(n));
  EXPECT_TRUE(UndoStepOpen());
  // Undo ends the open step first and undoes it.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_FALSE(ScanReadEnt(file_, n, *std::make_unique<TEntRec>()));
}

TEST_F(UndoTest, ReferencesNameAnEntityByAddressOrByLayerAndCadid) {
  TEntRec e = Ent(e3);
  e.index = 77;
  PutEnt(e);
  TEntRef ref;
  EntRefMake(Ent(e3), ref);
  EXPECT_EQ(std::string(ref.layer, 8), "TEXT    ");
  EXPECT_EQ(ref.cadid.get(), 77);
  TEntRec got;
  ASSERT_TRUE(EntRefFind(file_, ref, got));
  EXPECT_EQ(got.own, e3);
  // Moved to another address on its layer: found by layer name and CADID.
  ReAdd(e3, B);
  ASSERT_TRUE(EntRefFind(file_, ref, got));
  EXPECT_EQ(got.index, 77);
  EXPECT_FALSE(got.own == e3);
  ref.cadid.set(78);
  EXPECT_FALSE(EntRefFind(file_, ref, got));
}

bool RecordUpdate(const char layer[8], int32_t cadid, int16_t op);
std::vector<std::tuple<std::string, int32_t, int16_t>> g_updates;
bool RecordUpdate(const char layer[8], int32_t cadid, int16_t op) {
  g_updates.emplace_back(std::string(layer, 8), cadid, op);
  return true;
}

TEST_F(UndoTest, PendingWallDimensionsAreReplayedOnceAtTheStepEnd) {
  g_updates.clear();
  UndoSetWallDimUpdate(RecordUpdate);
  UndoBeginStep();
  UndoWallPendingAdd("WALLS   ", 5, 2);
  UndoWallPendingAdd("WALLS   ", 6, 1);
  UndoWallPendingAdd("WALLS   ", 5, 0);  // a later delete wins
  UndoWallPendingAdd("WALLS   ", 5, 3);  // and stays a delete
  EXPECT_EQ(UndoWallPendingCount(), 2);
  UndoEndStepText(Label("X"));
  UndoSetWallDimUpdate(nullptr);
  ASSERT_EQ(g_updates.size(), 2u);
  EXPECT_EQ(g_updates[0], std::make_tuple(std::string("WALLS   "), 5, int16_t(0)));
  EXPECT_EQ(g_updates[1], std::make_tuple(std::string("WALLS   "), 6, int16_t(1)));
  EXPECT_EQ(UndoWallPendingCount(), 0);
  UndoWallPendingAdd("WALLS   ", 9, 2);
  UndoBeginStep();  // a new step drops what was pending
  EXPECT_EQ(UndoWallPendingCount(), 0);
}

TEST_F(UndoTest, AStepTornByACrashIsNotUndoneButTheOnesBeforeAre) {
  UndoBeginStep();
  TLglAddr n = AddEnt(A, Line(0, 0, 1, 1));
  UndoNoteAdded(Ent(n));
  UndoEndStepText(Label("KEEP"));
  UndoBeginStep();
  UndoNoteDeleted(Ent(e1));  // the step never ends: the program stops here
  // The journal as the next run finds it.
  std::filesystem::copy_file(dir_ / "UNDO1.JNL", dir_ / "CRASH.JNL");
  TUndoFile f;
  ASSERT_TRUE(UndoFileOpen(f, (dir_ / "CRASH.JNL").string(), kJournalUndo));
  EXPECT_EQ(f.steps.size(), 1u);
  EXPECT_GT(f.cutBytes, 0);
  UndoFileClose(f, false);
}

// Random steps of adds, changes, moves to another layer and deletes, neighbours on the same layer
// included (a delete next to an entity added or deleted earlier in the same
// step): every undo gives back the bytes before its step, every redo the
// bytes after it.
TEST_F(UndoTest, RandomStepsUndoAndRedoToTheSameBytes) {
  std::mt19937 rng(7);
  std::vector<TLglAddr> live{e1, e2, e3};
  std::vector<std::vector<uint8_t>> images{Image()};
  const int kSteps = 120;
  for (int step = 0; step < kSteps; step++) {
    UndoBeginStep();
    const int ops = 1 + int(rng() % 5);
    for (int k = 0; k < ops; k++) {
      const unsigned op = live.size() < 3 ? 0 : rng() % 4;
      if (op == 0) {  // add at the end of a layer
        TLglAddr layer = rng() % 2 ? A : B;
        TLglAddr n = AddEnt(layer, Line(float(step), float(k), float(step + 1), float(rng() % 50)));
        UndoNoteAdded(Ent(n));
        live.push_back(n);
      } else if (op == 1) {  // delete: often the newest, so neighbours go together
        size_t i = rng() % 2 ? live.size() - 1 : rng() % live.size();
        UndoNoteDeleted(Ent(live[i]));
        ASSERT_EQ(EntImageRemove(file_, live[i]), kImgOk);
        live.erase(live.begin() + long(i));
      } else if (op == 3) {  // to the end of the other layer, at its own address
        TLglAddr at = live[rng() % live.size()];
        UndoNoteChanged(Ent(at));
        MoveToLayer(at, Ent(at).layer == A ? B : A);
      } else {  // change in place
        TEntRec c = Ent(live[rng() % live.size()]);
        UndoNoteChanged(c);
        c.color = int16_t(1 + rng() % 15);
        UpdateEnt(c);
      }
    }
    UndoEndStepText(Label("STEP"));
    images.push_back(Image());
  }
  for (int i = kSteps; i > 0; i--) {
    ASSERT_TRUE(UndoStepGlobal()) << i;
    ASSERT_EQ(Image(), images[size_t(i - 1)]) << "after undoing step " << i;
  }
  for (int i = 1; i <= kSteps; i++) {
    ASSERT_TRUE(RedoStep()) << i;
    ASSERT_EQ(Image(), images[size_t(i)]) << "after redoing step " << i;
  }
  EXPECT_TRUE(Sites().empty());
}

}  // namespace
