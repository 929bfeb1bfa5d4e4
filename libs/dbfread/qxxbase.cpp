// Record interface over numbered table slots.
//
// Open tables sit in 22 slots (0..21). Records cross as flat data blocks
// described by type codes (see QxxRecord in dbfread.h); every failure the
// library detects gives -1. The work is done by the table engine
// (dbengine.h), which the slot table reaches only through its entries.

#include <cstdlib>
#include <cstring>

#include "libs/dbfread/dbengine.h"
#include "libs/dbfread/dbfread.h"

namespace {

struct SlotState {
  EngContext ctx{};
  EngTable* slots[kQxxSlots] = {};
  int openCount = 0;
};

// The process-wide state, set up on first use as at library load: the engine
// context initialised, then its report, safety and share settings cleared.
SlotState& State() {
  static SlotState* s = [] {
    auto* st = new SlotState;
    EngInit(&st->ctx, 0, 6100);
    auto* words = reinterpret_cast<uint8_t*>(&st->ctx);
    for (size_t off : {size_t(0), size_t(28), size_t(68)}) memset(words + off, 0, 4);
    return st;
  }();
  return *s;
}

bool IsTextCode(uint8_t code) { return code == '1' || code == '2' || code == '3'; }

// A length-prefixed string as a NUL-terminated one.
void FromPascal(const uint8_t* s, char out[256]) {
  const size_t n = s[0];
  memcpy(out, s + 1, n);
  out[n] = 0;
}

EngTable* SlotTable(int32_t slot) {
  if (slot < 0 || slot >= kQxxSlots) return nullptr;
  return State().slots[slot];
}

int32_t Register(EngTable* t) {
  SlotState& s = State();
  for (int i = 0; i < kQxxSlots; ++i)
    if (s.slots[i] == t) return i;
  for (int i = 0; i < kQxxSlots; ++i)
    if (!s.slots[i]) {
      s.slots[i] = t;
      ++s.openCount;
      return i;
    }
  return -1;
}

// Raises the run-time's file handle limit; the system's limit serves here.
void SetHandleCount(int) {}

// The type code of field i (from 1): the character at position 2i - 1 of
// the description. Positions beyond the 256 bytes have no code.
uint8_t CodeOf(const QxxRecord* rec, int i) {
  const int pos = 2 * i - 1;
  return pos < 256 ? rec->codes[pos] : 0;
}

// Selects the table's "INDEXTAG" tag and seeks the key; false when either fails.
bool SeekKey(EngTable* t, const uint8_t* key) {
  EngTag* tag = EngTagFind(t, "INDEXTAG");
  if (!tag) return false;
  EngTagSelect(t, tag);
  char k[256];
  FromPascal(key, k);
  return EngSeek(t, k) == 0;
}

}  // namespace

extern "C" {

int32_t Qxxbase_Open(const uint8_t* name, int32_t zero) {
  if (zero != 0 || !name) return -1;
  char n[256];
  FromPascal(name, n);
  SlotState& s = State();
  if (s.openCount >= kQxxSlots) return -1;
  SetHandleCount(40);
  EngTable* t = EngOpen(&s.ctx, n);
  if (!t) return -1;
  const int32_t slot = Register(t);
  if (slot < 0) EngClose(t);
  return slot;
}

int32_t Qxxbase_Create(const uint8_t* name, int32_t zero, const void* fieldList,
                       uint8_t overwrite) {
  if (zero != 0 || !name || !fieldList) return -1;
  const auto* bytes = static_cast<const uint8_t*>(fieldList);
  int16_t count;
  memcpy(&count, bytes, 2);
  const int fields = count - 1;
  // The engine's field information holds 127 fields and its end entry.
  if (fields < 1 || fields > kQxxMaxFields) return -1;

  char n[256];
  FromPascal(name, n);

  // The names are made NUL-terminated in copies of our own; the caller's
  // list is left as it was, so it can be used again.
  auto* info = static_cast<EngFieldInfo*>(calloc(kQxxMaxFields + 1, sizeof(EngFieldInfo)));
  auto* names = static_cast<char(*)[12]>(calloc(size_t(fields), 12));
  auto cleanup = [&] {
    free(info);
    free(names);
  };
  if (!info || !names) {
    cleanup();
    return -1;
  }
  for (int i = 0; i < fields; ++i) {
    QxxFieldEntry e;
    memcpy(&e, bytes + 2 + size_t(i) * sizeof e, sizeof e);
    const size_t len = e.name[0] > 11 ? 11 : e.name[0];
    memcpy(names[i], e.name + 1, len);
    names[i][len] = 0;
    info[i].name = names[i];
    info[i].type = int16_t(static_cast<signed char>(e.type));
    info[i].length = e.length;
    info[i].decimals = e.decimals;
  }

  SlotState& s = State();
  if (s.openCount >= kQxxSlots) {
    cleanup();
    return -1;
  }
  SetHandleCount(40);
  if (EngTable* existing = EngOpen(&s.ctx, n)) {
    EngPreClose(existing);
    EngClose(existing);
    if (!overwrite) {
      cleanup();
      return -1;
    }
  } else if (!overwrite && EngTableExists(n)) {
    // A file of that name that is no table (or is in use) is not replaced
    // without the overwrite flag either.
    cleanup();
    return -1;
  }
  EngTable* t = EngCreate(&s.ctx, n, info, 0);
  cleanup();
  if (!t) return -1;
  const int32_t slot = Register(t);
  if (slot < 0) EngClose(t);
  return slot;
}

int32_t Qxxbase_Close(int32_t slot, int32_t zero) {
  if (zero != 0) return -1;
  EngTable* t = SlotTable(slot);
  if (!t) return -1;
  EngPreClose(t);
  if (EngClose(t) != 0) return -1;  // the slot keeps the table
  State().slots[slot] = nullptr;
  --State().openCount;
  return 0;
}

int32_t Qxxbase_AppendRecord(int32_t slot, int32_t zero, const QxxRecord* rec) {
  if (zero != 0 || !rec) return -1;
  EngTable* t = SlotTable(slot);
  if (!t || !rec->data) return -1;
  EngRecordBlank(t);
  const auto* data = static_cast<const uint8_t*>(rec->data);
  size_t offset = 0;
  const int count = EngFieldCount(t);
  for (int i = 1; i <= count; ++i) {
    EngField* f = EngFieldByNumber(t, i);
    const uint8_t code = CodeOf(rec, i);
    const char type = EngFieldType(f);
    if (type == 'C' && IsTextCode(code)) {
      // The string's length byte is cut to its code's room, so a bad length
      // never reaches into the next value.
      const size_t room = size_t(QxxCodeRoom(code));
      size_t len = data[offset];
      if (len > room - 1) len = room - 1;
      char text[256];
      memcpy(text, data + offset + 1, len);
      text[len] = 0;
      if (EngAssignText(f, text) != 0) return -1;
      offset += room;
    } else if (type == 'N' && EngFieldDecimals(f) != 0 && code == '5') {
      float v;
      memcpy(&v, data + offset, 4);
      if (EngAssignDouble(f, double(v)) != 0) return -1;
      offset += 4;
    } else if (type == 'N' && EngFieldDecimals(f) == 0 && code == '4') {
      int16_t v;
      memcpy(&v, data + offset, 2);
      if (EngAssignInt(f, v) != 0) return -1;
      offset += 2;
    } else {
      return -1;
    }
  }
  return EngAppend(t);
}

int32_t Qxxbase_DeleteRecord(int32_t slot, int32_t zero, const uint8_t* key) {
  if (zero != 0 || !key) return -1;
  EngTable* t = SlotTable(slot);
  if (!t || !SeekKey(t, key)) return -1;
  EngDeleteMark(t);
  return EngDeleteEnd(t);
}

int32_t Qxxbase_GetRecord(int32_t slot, int32_t zero, const uint8_t* key, QxxRecord* rec) {
  if (zero != 0 || !key || !rec) return -1;
  EngTable* t = SlotTable(slot);
  if (!t || !rec->data || !SeekKey(t, key)) return -1;
  const int count = EngFieldCount(t);
  if (count < 1) return count;
  auto* data = static_cast<uint8_t*>(rec->data);
  size_t offset = 0;
  for (int i = 1; i <= count; ++i) {
    EngField* f = EngFieldByNumber(t, i);
    const uint8_t code = CodeOf(rec, i);
    const char type = EngFieldType(f);
    if (type == 'C' && IsTextCode(code)) {
      const size_t room = size_t(QxxCodeRoom(code));
      const char* text = EngFieldText(f);
      size_t len = strlen(text);
      // A text wider than the code's room is handed without its trailing
      // blanks; one that is still too long is refused rather than written
      // past the room.
      if (len > room - 1)
        while (len > 0 && text[len - 1] == ' ') --len;
      if (len > room - 1) return -1;
      data[offset] = uint8_t(len);
      memcpy(data + offset + 1, text, len);
      offset += room;
    } else if (type == 'N' && EngFieldDecimals(f) != 0 && code == '5') {
      const float v = float(EngFieldDouble(f));
      memcpy(data + offset, &v, 4);
      offset += 4;
    } else if (type == 'N' && EngFieldDecimals(f) == 0 && code == '4') {
      int32_t w = EngFieldInt(f);
      if (w > INT16_MAX) w = INT16_MAX;
      if (w < INT16_MIN) w = INT16_MIN;
      const int16_t v = int16_t(w);
      memcpy(data + offset, &v, 2);
      offset += 2;
    } else {
      return -1;
    }
  }
  return count;
}

}  // extern "C"
