// Field tables: walking a block field by field.
#include "libs/vxformat/fieldtable.h"

#include <cstdio>
#include <cstring>

#include "libs/vxformat/le.h"
#include "libs/vxformat/numtext.h"

namespace {

// Calls f(run, imageOffset, fileOffset-or--1) for each run, where the file
// offset is that of the chosen form (-1 when the run is not in it).
template <class F>
void Walk(const TFieldTable& t, bool newCfg, F f) {
  // The two offsets advance separately: image over every run, file only over runs present in the
  // chosen form. With runs of 4, 2 and 4 bytes, the middle one flagged kFieldNewCfg, the old form
  // gives image offsets 0, 4, 6 and file offsets 0, -1, 4.
  int image = 0, file = 0;
  for (int i = 0; i < t.count; ++i) {
    const TFieldRun& r = t.runs[i];
    bool inFile = newCfg || !(r.flags & kFieldNewCfg);
    f(r, image, inFile ? file : -1);
    image += RunBytes(r);
    if (inFile) file += RunBytes(r);
  }
}

// Writes a character field blank-padded: its characters up to the first zero
// byte, then blanks.
void PutBlankPad(uint8_t* dst, const uint8_t* src, int n) {
  int k = 0;
  while (k < n && src[k] != 0) ++k;
  // Bytes after the first zero are dropped: 'A' 'B' 0 'x' with n = 4 becomes "AB" and two blanks.
  // A field with no zero byte fills all n bytes and gets no terminator.
  std::memcpy(dst, src, size_t(k));
  std::memset(dst + k, ' ', size_t(n - k));
}

}  // namespace

// The record holds no Pad runs, so rec is counted here instead of using Walk's image offset. Short
// input returns false but still fills the whole record, with zeros for what was not read. Runs
// absent from the old form are zeroed too, without affecting the result.
bool FieldTableDecode(const TFieldTable& t, const uint8_t* file, int len, bool newCfg,
                      uint8_t* record) {
  bool whole = true;
  int rec = 0;
  Walk(t, newCfg, [&](const TFieldRun& r, int, int fo) {
    if (r.type == TFieldType::Pad) {
      if (fo >= 0 && fo + RunBytes(r) > len) whole = false;
      return;
    }
    int w = FieldTypeSize(r.type);
    for (int k = 0; k < r.count; ++k, rec += w) {
      // Checked per element, so a cut run keeps its leading values: four int16 at offset 6 with
      // len 10 copy those at 6 and 8 and zero the other two.
      int at = fo + k * w;
      if (fo >= 0 && at + w <= len) {
        std::memcpy(record + rec, file + at, size_t(w));
      } else {
        std::memset(record + rec, 0, size_t(w));
        if (fo >= 0) whole = false;
      }
    }
  });
  return whole;
}

// No length is passed, so file must have room for every run of the chosen form.
void FieldTableEncode(const TFieldTable& t, const uint8_t* record, bool newCfg, uint8_t* file) {
  int rec = 0;
  Walk(t, newCfg, [&](const TFieldRun& r, int, int fo) {
    int n = RunBytes(r);
    if (r.type == TFieldType::Pad) {
      if (fo >= 0) std::memset(file + fo, 0, size_t(n));
      return;
    }
    if (fo >= 0) {
      if (r.flags & kFieldBlankPad)
        PutBlankPad(file + fo, record + rec, n);
      else
        std::memcpy(file + fo, record + rec, size_t(n));
    }
    // Advances even when the run is not written, because the record still holds it; otherwise
    // later fields would be read from the wrong place.
    rec += n;
  });
}

// Unlike the record, the image has room for Pad runs, and their bytes are copied from the file as
// they stand.
bool FieldTableToImage(const TFieldTable& t, const uint8_t* file, int len, bool newCfg,
                       uint8_t* image) {
  bool whole = true;
  Walk(t, newCfg, [&](const TFieldRun& r, int io, int fo) {
    int w = FieldTypeSize(r.type);
    for (int k = 0; k < r.count; ++k) {
      int at = fo + k * w;
      if (fo >= 0 && at + w <= len) {
        std::memcpy(image + io + k * w, file + at, size_t(w));
      } else {
        std::memset(image + io + k * w, 0, size_t(w));
        if (fo >= 0) whole = false;
      }
    }
  });
  return whole;
}

// Pad bytes are written as zero whatever the image holds, and character runs are copied without
// blank padding.
void FieldTableFromImage(const TFieldTable& t, const uint8_t* image, bool newCfg, uint8_t* file) {
  Walk(t, newCfg, [&](const TFieldRun& r, int io, int fo) {
    if (fo < 0) return;
    int n = RunBytes(r);
    if (r.type == TFieldType::Pad)
      std::memset(file + fo, 0, size_t(n));
    else
      std::memcpy(file + fo, image + io, size_t(n));
  });
}

namespace {

const char* TypeName(TFieldType t) {
  switch (t) {
    case TFieldType::Pad: return "pad";
    case TFieldType::U8: return "uint8";
    case TFieldType::Char: return "char";
    case TFieldType::Bool: return "bool";
    case TFieldType::I16: return "int16";
    case TFieldType::I32: return "int32";
    case TFieldType::F32: return "float32";
    case TFieldType::F64: return "float64";
    case TFieldType::Str80: return "string[80]";
  }
  return "?";
}

void AppendValue(std::string& out, TFieldType t, const uint8_t* p) {
  char buf[64];
  switch (t) {
    case TFieldType::Pad:
    case TFieldType::U8:
    case TFieldType::Bool: std::snprintf(buf, sizeof buf, "%u", p[0]); break;
    case TFieldType::Char:
      std::snprintf(buf, sizeof buf, (p[0] >= 32 && p[0] < 127) ? "'%c'" : "\\x%02x", p[0]);
      break;
    case TFieldType::I16: std::snprintf(buf, sizeof buf, "%d", GetLeI16(p)); break;
    case TFieldType::I32: std::snprintf(buf, sizeof buf, "%d", GetLeI32(p)); break;
    // The temporary string from NumG lives until the end of the full expression, so c_str() stays
    // valid during the call.
    case TFieldType::F32: std::snprintf(buf, sizeof buf, "%s", vxf::NumG(double(GetLeF32(p))).c_str()); break;
    case TFieldType::F64: std::snprintf(buf, sizeof buf, "%s", vxf::NumG(GetLeF64(p)).c_str()); break;
    case TFieldType::Str80: {
      // The length byte is capped, so a value such as 200 reads only 80 characters. The text goes
      // straight to out because it can exceed buf.
      int n = p[0] > 80 ? 80 : p[0];
      out += '"';
      for (int i = 1; i <= n; ++i) out += (p[i] >= 32 && p[i] < 127) ? char(p[i]) : '?';
      out += '"';
      return;
    }
  }
  out += buf;
}

}  // namespace

std::string FieldTableDump(const TFieldTable& t, const uint8_t* image) {
  std::string out;
  // Only the image offset is used, and it is the same for either form.
  Walk(t, true, [&](const TFieldRun& r, int io, int) {
    char head[96];
    std::snprintf(head, sizeof head, "%4d %3d x %-10s %-18s", io, r.count, TypeName(r.type),
                  r.name ? r.name : "");
    out += head;
    int w = FieldTypeSize(r.type);
    for (int k = 0; k < r.count; ++k) {
      out += k ? " " : "";
      AppendValue(out, r.type, image + io + k * w);
    }
    out += '\n';
  });
  return out;
}
