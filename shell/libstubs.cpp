// Call stubs of the symbol-library, element-databank, exchange, 3D and
// coordinate-input commands (see libstubs.h).

#include "shell/libstubs.h"

#include <cstring>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "kernel/base/globals.h"

namespace {

// A short string whole into a 256-byte field (none counts as empty).
void CopyWhole(uint8_t (&dst)[256], PCStr src) {
  if (!src) {
    dst[0] = 0;
    return;
  }
  // The first byte is the length, so "AB" copies 3 bytes. The longest string, 255 characters,
  // takes 256 and just fills the field. Bytes behind the text keep their old contents.
  std::memcpy(dst, src, size_t(src[0]) + 1);
}

}  // namespace

// This stub and those down to 1103 serve commands that take no argument record; only the number
// and the caller's result variable are passed on.
void CallCmd401(int16_t& result) { CallCmd(401, result); }
void CallCmd402(int16_t& result) { CallCmd(402, result); }
void CallCmd404(int16_t& result) { CallCmd(404, result); }
void CallCmd407(int16_t& result) { CallCmd(407, result); }
void CallCmd412(int16_t& result) { CallCmd(412, result); }
void CallCmd413(int16_t& result) { CallCmd(413, result); }
void CallCmd417(int16_t& result) { CallCmd(417, result); }
void CallCmd419(int16_t& result) { CallCmd(419, result); }
void CallCmd420(int16_t& result) { CallCmd(420, result); }
void CallCmd421(int16_t& result) { CallCmd(421, result); }
void CallCmd423(int16_t& result) { CallCmd(423, result); }
void CallCmd424(int16_t& result) { CallCmd(424, result); }
void CallCmd591(int16_t& result) { CallCmd(591, result); }
void CallCmd592(int16_t& result) { CallCmd(592, result); }
void CallCmd593(int16_t& result) { CallCmd(593, result); }
void CallCmd602(int16_t& result) { CallCmd(602, result); }
void CallCmd1001(int16_t& result) { CallCmd(1001, result); }
void CallCmd1103(int16_t& result) { CallCmd(1103, result); }

// The pattern of all record stubs: the caller owns rec, CallWithRecord gets its address first, and
// the fields are written after it returns. The arguments are therefore complete only once the stub
// itself has returned, and nothing CallWithRecord does to the record can overwrite them.
void CallCmd408(void* ptr, TPtrArgRec& rec, int16_t& result) {
  CallWithRecord(408, &rec, result);
  rec.ptr = ptr;
}

void CallCmd415(const TVec3& point, TPointOnlyArgRec& rec, int16_t& result) {
  CallWithRecord(415, &rec, result);
  rec.point = point;
}

void CallCmd416(void* ptr, const TVec3& point, TPtrPointArgRec& rec, int16_t& result) {
  CallWithRecord(416, &rec, result);
  rec.ptr = ptr;
  rec.point = point;
}

// The symbol and the scan go in as pointers, so both must stay valid for as long as the record is
// used; the reference point and the five option bytes are copied.
void CallCmd409(TSymRec* sym, const TEntScan* scan, const TVec3& ref, int16_t& result, TSymCreateArgRec& rec,
                const uint8_t options[5], PCStr name) {
  CallWithRecord(409, &rec, result);
  rec.sym = sym;
  rec.scan = scan;
  rec.ref = ref;
  std::memcpy(rec.options, options, 5);
  rec.name = StrView(name);
  // Preset so that a reused record does not show the answer of an earlier call.
  rec.ok = 0;
}

void CallCmd410(TSymRec* sym, PCStr name, TSymWriteArgRec& rec, int16_t& result) {
  CallWithRecord(410, &rec, result);
  rec.sym = sym;
  rec.name = StrView(name);
  rec.result = 0;
}

void CallCmd411(TSymRec* sym, PCStr name, PCStr file, int16_t& result, TSymReadArgRec& rec) {
  CallWithRecord(411, &rec, result);
  rec.sym = sym;
  rec.name = StrView(name);
  // The file name may be null and then becomes an empty one; name gets no such test here.
  rec.file = file ? StrView(file) : std::string_view();
  rec.result = 0;
}

void CallCmd422(uint8_t value, TByteArgRec& rec, int16_t& result) {
  CallWithRecord(422, &rec, result);
  rec.value = value;
}

void CallCmd572(int32_t a, int32_t b, int32_t c, PCStr text, TThreeValuesTextArgRec& rec, int16_t& result) {
  CallWithRecord(572, &rec, result);
  rec.a = a;
  rec.b = b;
  rec.c = c;
  // The text is copied into the record, so the caller's string may change or go afterwards.
  CopyWhole(rec.text, text);
}

void CallCmd573(PCStr text, int32_t value, int16_t word, TTextValuesArgRec& rec, int16_t& result) {
  CallWithRecord(573, &rec, result);
  CopyWhole(rec.text, text);
  rec.value = value;
  rec.word = word;
}

void CallCmd594(uint8_t value, TByteArgRec& rec, int16_t& result) {
  CallWithRecord(594, &rec, result);
  rec.value = value;
}

void CallCmd1007(uint8_t flag, int32_t value, TByteValueArgRec& rec, int16_t& result) {
  CallWithRecord(1007, &rec, result);
  rec.flag = flag;
  rec.value = value;
}

void CallCmd1034(TPageFile* file, const TEntScan& scan, uint8_t a, uint8_t b, TScanCopyArgRec& rec,
                 int16_t& result) {
  CallWithRecord(1034, &rec, result);
  rec.file = file;
  // Copies the scan byte by byte, where command 409 keeps a pointer to it. Later changes to the
  // caller's scan do not reach the record, but anything the scan points to is shared. As scan is a
  // reference, sizeof gives the size of the whole object.
  std::memcpy(static_cast<void*>(&rec.scan), &scan, sizeof scan);
  rec.a = a;
  rec.b = b;
}

void CallCmd1037(int16_t value, void* ptr, PCStr text, TCmd1037ArgRec& rec, int16_t& result) {
  CallWithRecord(1037, &rec, result);
  rec.value = value;
  rec.ptr = ptr;
  CopyWhole(rec.text, text);
}

void CallCmd1074(TPageFile* file, const TEntScan& scan, int16_t w1, int16_t w2, uint8_t b1, uint8_t b2,
                 uint8_t b3, PCStr text, TScanOptionsArgRec& rec, int16_t& result) {
  CallWithRecord(1074, &rec, result);
  rec.file = file;
  std::memcpy(static_cast<void*>(&rec.scan), &scan, sizeof scan);
  rec.w1 = w1;
  rec.w2 = w2;
  rec.b1 = b1;
  rec.b2 = b2;
  rec.b3 = b3;
  // A null text is allowed and arrives as an empty string.
  CopyWhole(rec.text, text);
}

void CallGetPointList(void* ptr, int16_t value, PCStr text, TPointListArgRec& rec, int16_t& result) {
  CallWithRecord(1058, &rec, result);
  // The address itself is stored, so the record refers to the caller's byte and that byte must
  // outlive the record's use.
  rec.restart = static_cast<uint8_t*>(ptr);
  rec.object = value;
  CopyWhole(rec.text, text);
}

void CallCoordInputMode(uint8_t options, TPointArgRec& rec, int16_t& result) {
  CallWithRecord(1043, &rec, result);
  // Cleared so that a record used for several inputs in turn does not carry over the kind of the
  // previous result.
  rec.resultKind = 0;
  rec.mode = 4;
  // The default is read at each call, so a changed setting counts from the next input on. Before
  // the kernel globals exist, 1 is used.
  rec.defaultMode = KernelGlobals ? KernelGlobals->PointInputDefault : 1;
  rec.options = options;
}

// Goes through the stub above with options 0, so both ways in prepare the record alike.
void CallCoordInput(TPointArgRec& rec, int16_t& result) { CallCoordInputMode(0, rec, result); }
