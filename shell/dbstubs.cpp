// Call stubs of the drawing, editing, layer, zone, selection, building,
// picture and exchange commands (dbstubs.h).
#include "shell/dbstubs.h"

#include <string_view>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "kernel/database/records.h"

namespace {

// Prepares calls of commands: a stub passes the command number and the caller's record to Call,
// then fills in the fields the command starts from. The record is the caller's and goes by
// address, so it has to live as long as the command uses it, and so does whatever its pointer
// fields refer to. Texts pass through CopyText, which cuts them to the given capacity and reads
// nil as empty. Commands without a record go through CallCmd, which only puts the number into
// result.
void Call(int16_t command, void* rec, int16_t& result) { CallWithRecord(command, rec, result); }

// A caller's short string (none counts as empty), cut to the capacity.
// The stubs copy the caller's text as it is; a nil text (a caller with no
// prompt of its own) is read as an empty one rather than followed.
void CopyText(PStr dst, int cap, PCStr src) { StrFromView(dst, cap, src ? StrView(src) : std::string_view()); }

// Fills the part that the two selection record types have in common; being a template, it needs
// only the same field names in both. The prompt is left to the caller, because it is a number in
// one type and a text in the other.
template <typename R>
void SelectCommon(TEntScan* scan, TVec3* fence, R& rec, uint8_t passKeysOn) {
  // Only the addresses of the scan and the fence are stored, so the caller has to keep both while
  // the record is in use.
  rec.scan = scan;
  rec.fence = fence;
  // Result kind, key and point are cleared so that a record used again does not show the previous
  // selection.
  rec.resultKind = 0;
  rec.key = 0;
  rec.x = rec.y = rec.z = 0;
  rec.option[0] = passKeysOn;
  rec.option[1] = 0;
  rec.option[2] = 0;
  rec.option[3] = 1;
}

}  // namespace

// --- Selection, layer, zone and junction commands ---

void CallSelectEntities(int16_t prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectMsgArgRec& rec) {
  // The record is handed over before its fields are set, an order the other stubs with a record
  // follow too.
  Call(503, &rec, result);
  rec.prompt = prompt;
  SelectCommon(scan, fence, rec, 1);
}

// The same selection set-up as CallSelectEntities, but with command 502 and the prompt as a text
// held in the record itself, so the caller's string is not needed afterwards.
void CallSelectEntsText(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec) {
  Call(502, &rec, result);
  CopyText(rec.prompt, 255, prompt);
  SelectCommon(scan, fence, rec, 1);
}

void CallSelectEntsTextPlain(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec) {
  CallSelectEntsText(prompt, scan, fence, result, rec);
  // Has to come after the call above, which sets this option to 1; the other options stay as
  // SelectCommon left them.
  rec.option[0] = 0;
}

void CallSelectLayer(int16_t prompt, int16_t data, TSelectLayerArgRec& rec, int16_t& result) {
  Call(521, &rec, result);
  rec.prompt = prompt;
  rec.data = data;
  // Status, layer and key are reset here, so after the command they hold nothing from an earlier
  // use of the record.
  rec.status = 0;
  SetNil(rec.layer);
  rec.key = 0;
}

// Takes no input from the caller: the answer, both texts, the flag and the key are all emptied,
// and whatever the record held before is lost.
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

// The selection-mode machine and the filter menu run on the caller's
// selection record as it stands.
void CallCmd1136(TSelectArgRec& rec, int16_t& result) { Call(1136, &rec, result); }
void CallCmd1137(TSelectArgRec& rec, int16_t& result) { Call(1137, &rec, result); }

// --- Commands with an argument record ---

void CallCmd104(int16_t kind, TValueTableArgRec& rec, int16_t& result) {
  Call(104, &rec, result);
  rec.kind = kind;
}

// The five points, goOn and cutDone are stored as addresses, and only ask is stored as a value.
// The variables behind the pointers must therefore outlive the command, and a change to one of
// them after this call is seen through the record.
void CallCmd391(TVec3* p1, TVec3* p2, TVec3* p3, TVec3* q1, TVec3* q2, uint8_t* goOn, uint8_t ask,
                uint8_t* cutDone, TCutOpeningArgRec& rec, int16_t& result) {
  Call(391, &rec, result);
  rec.p1 = p1;
  rec.p2 = p2;
  rec.p3 = p3;
  rec.q1 = q1;
  rec.q2 = q2;
  rec.goOn = goOn;
  rec.ask = ask;
  rec.cutDone = cutDone;
}

// Commands 395, 1128, 3003 and 3009 use the same record type and differ here only in the command
// number.
void CallCmd395(int16_t number, TNumberArgRec& rec, int16_t& result) {
  Call(395, &rec, result);
  rec.number = number;
}

void CallCmd552(uint8_t flag, const TVec3& point, TPointCoordArgRec& rec, int16_t& result) {
  Call(552, &rec, result);
  rec.flag = flag;
  // The point counts only with the flag set: flag 0 with point (5, 2, 0) stores (0, 0, 0), so no
  // stale coordinates travel along.
  rec.point = flag ? point : TVec3{0, 0, 0};
}

void CallCmd558(int16_t fileSlot, TLglAddr layer, TLayerDeleteArgRec& rec, int16_t& result) {
  Call(558, &rec, result);
  rec.layer = layer;
  rec.fileSlot = fileSlot;
}

// The file name is copied and cut to 255 characters; zoom, clear and percentage are stored as
// given, with no range check here.
void CallCmd559(PCStr fileName, uint8_t zoom, uint8_t clear, int16_t& result, TLayerFileArgRec& rec,
                float percentage) {
  Call(559, &rec, result);
  CopyText(rec.fileName, 255, fileName);
  rec.zoom = zoom;
  rec.clear = clear;
  rec.percentage = percentage;
}

void CallCmd584(uint8_t flag, TFlagArgRec& rec, int16_t& result) {
  Call(584, &rec, result);
  rec.flag = flag;
}

// A nil name arrives as an empty text, so the command cannot tell the two apart.
void CallCmd586(PCStr name, TFileNameArgRec& rec, int16_t& result) {
  Call(586, &rec, result);
  CopyText(rec.name, 255, name);
}

void CallCmd1086(uint8_t pickMode, TPointTableArgRec& rec, int16_t& result) {
  Call(1086, &rec, result);
  rec.pickMode = pickMode;
}

// Stores the address of the caller's mask, not its bytes, so the mask has to stay in place while
// the record is used.
void CallCmd1087(uint8_t* mask, TPictureMaskArgRec& rec, int16_t& result) {
  Call(1087, &rec, result);
  rec.mask = mask;
}

// Sets no field, so the key in the record is whatever the caller left there.
void CallCmd1090(TKeyArgRec& rec, int16_t& result) { Call(1090, &rec, result); }

// Both arguments are kept as addresses, as with the mask of CallCmd1087.
void CallCmd1096(uint8_t* mask, uint8_t* single, TPhotoConstructArgRec& rec, int16_t& result) {
  Call(1096, &rec, result);
  rec.mask = mask;
  rec.single = single;
}

void CallCmd1126(const TEntRec& ent, TEntRec& rec, int16_t& result) {
  Call(1126, &rec, result);
  // A caller may pass one record as both source and argument; it then already holds the entity and
  // the copy is skipped.
  if (&rec != &ent) rec = ent;
}

void CallCmd1128(int16_t number, TNumberArgRec& rec, int16_t& result) {
  Call(1128, &rec, result);
  rec.number = number;
}

void CallCmd3003(int16_t number, TNumberArgRec& rec, int16_t& result) {
  Call(3003, &rec, result);
  rec.number = number;
}

void CallCmd3009(int16_t number, TNumberArgRec& rec, int16_t& result) {
  Call(3009, &rec, result);
  rec.number = number;
}

// The version is passed on unchecked; the file name is cut to 255 characters like the other texts.
void CallCmd3020(PCStr fileName, int16_t version, TExportArgRec& rec, int16_t& result) {
  Call(3020, &rec, result);
  CopyText(rec.fileName, 255, fileName);
  rec.version = version;
}

void CallWallOpeningCmd(const TVec3& point, uint8_t flag, TWallStartArgRec& rec, int16_t& result) {
  Call(1105, &rec, result);
  // The point is copied, so the caller may change its own afterwards without affecting the record.
  rec.point = point;
  rec.flag = flag;
}

// --- Commands without an argument record ---

void CallCmd(int16_t command, int16_t& result) { result = command; }

// Nothing runs inside these stubs: CallCmd101 leaves 101 in result and returns, and whatever
// result held before is overwritten. The number in the name and the number passed have to agree
// when one is added.
void CallCmd101(int16_t& result) { CallCmd(101, result); }
void CallCmd102(int16_t& result) { CallCmd(102, result); }
void CallCmd103(int16_t& result) { CallCmd(103, result); }
void CallCmd105(int16_t& result) { CallCmd(105, result); }
void CallCmd106(int16_t& result) { CallCmd(106, result); }
void CallCmd107(int16_t& result) { CallCmd(107, result); }
void CallCmd108(int16_t& result) { CallCmd(108, result); }
void CallCmd330(int16_t& result) { CallCmd(330, result); }
void CallCmd351(int16_t& result) { CallCmd(351, result); }
void CallCmd392(int16_t& result) { CallCmd(392, result); }
void CallCmd393(int16_t& result) { CallCmd(393, result); }
void CallCmd394(int16_t& result) { CallCmd(394, result); }
void CallCmd400(int16_t& result) { CallCmd(400, result); }
void CallCmd425(int16_t& result) { CallCmd(425, result); }
void CallCmd510(int16_t& result) { CallCmd(510, result); }
void CallCmd512(int16_t& result) { CallCmd(512, result); }
void CallCmd515(int16_t& result) { CallCmd(515, result); }
void CallCmd519(int16_t& result) { CallCmd(519, result); }
void CallCmd526(int16_t& result) { CallCmd(526, result); }
void CallCmd535(int16_t& result) { CallCmd(535, result); }
void CallCmd536(int16_t& result) { CallCmd(536, result); }
void CallCmd538(int16_t& result) { CallCmd(538, result); }
void CallCmd541(int16_t& result) { CallCmd(541, result); }
void CallCmd542(int16_t& result) { CallCmd(542, result); }
void CallCmd543(int16_t& result) { CallCmd(543, result); }
void CallCmd544(int16_t& result) { CallCmd(544, result); }
void CallCmd546(int16_t& result) { CallCmd(546, result); }
void CallCmd547(int16_t& result) { CallCmd(547, result); }
void CallCmd548(int16_t& result) { CallCmd(548, result); }
void CallCmd555(int16_t& result) { CallCmd(555, result); }
void CallCmd561(int16_t& result) { CallCmd(561, result); }
void CallCmd567(int16_t& result) { CallCmd(567, result); }
void CallCmd569(int16_t& result) { CallCmd(569, result); }
void CallCmd571(int16_t& result) { CallCmd(571, result); }
void CallCmd581(int16_t& result) { CallCmd(581, result); }
void CallCmd582(int16_t& result) { CallCmd(582, result); }
void CallCmd589(int16_t& result) { CallCmd(589, result); }
void CallCmd1000(int16_t& result) { CallCmd(1000, result); }
void CallCmd1082(int16_t& result) { CallCmd(1082, result); }
void CallCmd1091(int16_t& result) { CallCmd(1091, result); }
void CallCmd1094(int16_t& result) { CallCmd(1094, result); }
void CallCmd1099(int16_t& result) { CallCmd(1099, result); }
void CallCmd1109(int16_t& result) { CallCmd(1109, result); }
void CallCmd1111(int16_t& result) { CallCmd(1111, result); }
void CallCmd1123(int16_t& result) { CallCmd(1123, result); }
void CallCmd1138(int16_t& result) { CallCmd(1138, result); }
void CallCmd1139(int16_t& result) { CallCmd(1139, result); }
// Unlike its neighbours this one carries a record. It is untyped and no field is set here, so the
// caller must supply the type the command expects, already filled in.
void CallCmd1135(void* rec, int16_t& result) { CallWithRecord(1135, rec, result); }
void CallCmd1140(int16_t& result) { CallCmd(1140, result); }
// Takes an untyped, ready-filled record in the same way as CallCmd1135.
void CallCmd1141(void* rec, int16_t& result) { CallWithRecord(1141, rec, result); }
void CallCmd1142(int16_t& result) { CallCmd(1142, result); }
void CallCmd3000(int16_t& result) { CallCmd(3000, result); }
void CallCmd3001(int16_t& result) { CallCmd(3001, result); }
void CallCmd3010(int16_t& result) { CallCmd(3010, result); }
void CallCmd3011(int16_t& result) { CallCmd(3011, result); }
void CallCmd3012(int16_t& result) { CallCmd(3012, result); }
void CallCmd3021(int16_t& result) { CallCmd(3021, result); }
void CallCmd3023(int16_t& result) { CallCmd(3023, result); }
