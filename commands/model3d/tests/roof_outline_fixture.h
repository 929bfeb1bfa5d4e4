/*
 * Builds a polyline entity in the drawing's file for roof tests to fill. One working copy of the
 * entity stays in memory and the helpers change it first: vertices and attributes are linked into
 * the file's chains through its first and last addresses, then the entity is written again so that
 * the stored record follows. AddVertex is the exception and leaves that writing to a later
 * SetClosed or attribute call.
 */
#pragma once
// A roof outline polyline on the first layer of a scratch drawing, with
// helpers that add its vertices and its attributes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/infoprompt.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/open_drawing.h"
#include "testing/infopanels.h"

class RoofOutlineTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    SetInfoPromptPort(&panels_);
    file_ = Dwg()->file;
    SetPixelSize(0.01f);
    DwgEntInit(outline_, VXEntPln);
    outline_.file = file_;
    outline_.layer = DwgCurLayer();
    TLglAddr own = kNilAddr;
    // The chunks come first because the entity is stored at the address kept in own.
    ASSERT_TRUE(BlockChainAlloc(file_, own, int16_t(EntChunkCount(outline_)), true));
    outline_.own = own;
    ASSERT_TRUE(EntChainWrite(outline_));
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    OpenDrawingTest::TearDown();
  }
  void AddVertex(float x, float y) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = {x, y, 0};
    ASSERT_TRUE(PolyvertAddTo(v, outline_.pln.firstVert, outline_.pln.lastVert, file_));
  }
  void SetClosed(bool closed) {
    outline_.pln.pclos = closed ? 1 : 0;
    ASSERT_TRUE(EntChainWrite(outline_));
  }
  void Add(TAtrRec& a) {
    ASSERT_TRUE(AtrAddTo(file_, a, outline_.firstAtr, outline_.lastAtr));
    ASSERT_TRUE(EntChainWrite(outline_));
  }
  void AddReal(const std::string& name, float v) {
    TAtrRec a;
    AtrInit(a, 1);
    AtrSetName(a, name.data(), int(name.size()));
    a.rl = v;
    Add(a);
  }
  void AddPacked(const std::string& name, const std::vector<uint8_t>& bytes) {
    TAtrRec a;
    AtrInit(a, 2);
    AtrSetName(a, name.data(), int(name.size()));
    // A length byte precedes the data, so one value holds at most 255 bytes.
    a.s.str[0] = uint8_t(bytes.size());
    std::memcpy(a.s.str + 1, bytes.data(), bytes.size());
    Add(a);
  }
  static void Put(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
  // "~N": one slope and its start height.
  void AddEdge(int edge, float angle, float height) {
    // Bytes 8 to 19 stay zero, among them the table flag at byte 12 that AddKeyedEdge sets.
    std::vector<uint8_t> b(20, 0);
    Put(b, 0, angle), Put(b, 4, height);
    AddPacked("~" + std::to_string(edge), b);
  }
  // "~N" naming a step table.
  void AddKeyedEdge(int edge, const std::string& key) {
    std::vector<uint8_t> b(17 + key.size(), 0);
    // Byte 12 marks a keyed edge, byte 16 holds the key's length and the key follows: "A" makes 18
    // bytes and refers to the attribute "%A".
    b[12] = 1;
    b[16] = uint8_t(key.size());
    std::memcpy(b.data() + 17, key.data(), key.size());
    AddPacked("~" + std::to_string(edge), b);
  }
  InfoPanelsDouble panels_;
  TPageFile* file_ = nullptr;
  TEntRec outline_;
};
