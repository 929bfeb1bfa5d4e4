/*
 * Prepares the shell's commands for the loop. A stub writes the command number into the caller's
 * result, and the ones with an argument record also make that record the loop's pending one and
 * give its fields their starting values. The selection stubs share one routine for everything but
 * the prompt.
 */
#include "app/shell/dbstubs.h"

#include <cstring>

#include "app/shell/cmdloop.h"

namespace {

void Call(int16_t command, void* rec, int16_t& result) {
  result = command;
  // Only the address is stored, so the fields may be filled after this call, but the caller must
  // keep the record alive while it is pending.
  CmdLoop().pending = rec;
}

template <typename R>
void SelectCommon(TEntScan* scan, TVec3* fence, R& rec, uint8_t passKeysOn) {
  rec.scan = scan;
  rec.fence = fence;
  rec.resultKind = 0;
  rec.key = 0;
  rec.x = rec.y = rec.z = 0;
  rec.option[0] = passKeysOn;
  rec.option[1] = 0;
  rec.option[2] = 0;
  rec.option[3] = 1;
}

}  // namespace

void CallCmd(int16_t command, int16_t& result) { result = command; }

void CallSelectEntities(int16_t prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectMsgArgRec& rec) {
  Call(503, &rec, result);
  rec.prompt = prompt;
  SelectCommon(scan, fence, rec, 1);
}

void CallSelectEntsText(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec) {
  Call(502, &rec, result);
  StrFromView(rec.prompt, 255, StrView(prompt));
  SelectCommon(scan, fence, rec, 1);
}

void CallSelectEntsTextPlain(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec) {
  CallSelectEntsText(prompt, scan, fence, result, rec);
  // Replaces the 1 set by the call above, so the options become 0, 0, 0, 1.
  rec.option[0] = 0;
}

void CallSelectLayer(int16_t prompt, int16_t data, TSelectLayerArgRec& rec, int16_t& result) {
  Call(521, &rec, result);
  rec.prompt = prompt;
  rec.data = data;
  rec.status = 0;
  SetNil(rec.layer);
  rec.key = 0;
}

void CallZoneCmd(TZoneArgRec& rec, int16_t& result) {
  Call(1134, &rec, result);
  rec.answer = 0;
  rec.zone = "";
  rec.flag = 0;
  rec.group = "";
  rec.key = 0;
}

void CallCmd1117(int16_t set, TSetNumberArgRec& rec, int16_t& result) {
  Call(1117, &rec, result);
  rec.set = set;
}
