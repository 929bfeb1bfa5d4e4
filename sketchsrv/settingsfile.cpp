// Reading and writing the editor's settings section.
#include "sketchsrv/settingsfile.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/text/inifile.h"
#include "platform/text/trim.h"

namespace sketch {
namespace {

// One key of the section: its name and the field it fills.
struct TIniKey {
  const char* name;
  enum Kind { I32, I16, Bool, Real } kind;
  size_t offset;
};

#define KEY(name, kind, field) {name, TIniKey::kind, offsetof(TEditorIniValues, field)}
// In the file's order. "clkwise" serves two values: the rotation's flag here
// and the element command's, written after the table under the same key, so
// the file keeps the element's flag and reading gives it to both.
const TIniKey kKeys[] = {
    KEY("Button", I32, button),
    KEY("Auxlines", I16, auxlines),
    KEY("View", I16, view),
    KEY("Symbol", I16, symbol),
    KEY("Snapgrid", Bool, snapGrid),
    KEY("Showgrid", Bool, showGrid),
    KEY("Snapdivs", Real, snapDivs),
    KEY("Numdivs", I16, numDivs),
    KEY("Orthmode", Bool, orthMode),
    KEY("osnap", I16, osnap),
    KEY("select", I16, select),
    KEY("movDrag", I16, movDrag),
    KEY("movcopy", Bool, movCopy),
    KEY("rotcopy", Bool, rotCopy),
    KEY("dynamrot", Bool, dynamRot),
    KEY("rotang", Real, rotAng),
    KEY("clkwise", Bool, rotClockwise),
    KEY("mircopy", Bool, mirCopy),
    KEY("stretchtype", I16, stretchType),
    KEY("erase", I16, erase),
    KEY("trim", I16, trim),
    KEY("Ausrunden-Radius", Real, filletRadius),
    KEY("Abkanten-Abstand", Real, chamferDistance),
    KEY("linetype", I16, lineType),
    KEY("factor", Real, factor),
    KEY("hatchselect", I16, hatchSelect),
    KEY("hatchtype", I16, hatchType),
    KEY("hatchang", Real, hatchAngle),
    KEY("hatchfactor", Real, hatchFactor),
    KEY("Teiler", I16, divisions),
};
#undef KEY

// The separate key earlier versions wrote the rotation's flag under.
constexpr const char* kOldRotationKey = "rotclkwise";

}  // namespace

std::string IniFloatText(double value) {
  char buf[64];
  // Values kept in 4-byte reals are written in their own shortest form.
  const float f = float(value);
  const auto r = double(f) == value ? std::to_chars(buf, buf + sizeof buf, f)
                                    : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

double IniFloatValue(const std::string& text, double def) {
  std::string_view t = text;
  t = plat::TrimTextLeftOf(t, " +");
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : def;
}

TEditorIniValues EditorIniRead(const std::string& fileName) {
  TEditorIniValues v;
  plat::IniFile ini(fileName);
  auto* base = reinterpret_cast<unsigned char*>(&v);
  for (const TIniKey& k : kKeys) {
    void* at = base + k.offset;
    switch (k.kind) {
      case TIniKey::I32:
        *static_cast<int32_t*>(at) = ini.ReadInteger(kEditorSection, k.name, *static_cast<int32_t*>(at));
        break;
      case TIniKey::I16:
        *static_cast<int16_t*>(at) =
            int16_t(ini.ReadInteger(kEditorSection, k.name, *static_cast<int16_t*>(at)));
        break;
      case TIniKey::Bool:
        *static_cast<bool*>(at) = ini.ReadBool(kEditorSection, k.name, *static_cast<bool*>(at));
        break;
      case TIniKey::Real:
        *static_cast<double*>(at) =
            IniFloatValue(ini.ReadString(kEditorSection, k.name), *static_cast<double*>(at));
        break;
    }
  }
  v.elementClockwise = ini.ReadInteger(kEditorSection, "clkwise", 0) != 0;
  // Files written by earlier versions of this program hold the rotation's
  // flag apart under kOldRotationKey; it is still taken from there.
  if (ini.ValueExists(kEditorSection, kOldRotationKey))
    v.rotClockwise = ini.ReadBool(kEditorSection, kOldRotationKey, v.rotClockwise);
  return v;
}

bool EditorIniWrite(const std::string& fileName, const TEditorIniValues& v) {
  plat::IniFile ini(fileName, false);
  const auto* base = reinterpret_cast<const unsigned char*>(&v);
  for (const TIniKey& k : kKeys) {
    const void* at = base + k.offset;
    switch (k.kind) {
      case TIniKey::I32: ini.WriteInteger(kEditorSection, k.name, *static_cast<const int32_t*>(at)); break;
      case TIniKey::I16: ini.WriteInteger(kEditorSection, k.name, *static_cast<const int16_t*>(at)); break;
      case TIniKey::Bool: ini.WriteBool(kEditorSection, k.name, *static_cast<const bool*>(at)); break;
      case TIniKey::Real:
        ini.WriteString(kEditorSection, k.name, IniFloatText(*static_cast<const double*>(at)));
        break;
    }
  }
  ini.WriteInteger(kEditorSection, "clkwise", v.elementClockwise ? 1 : 0);
  // The older key goes once the file is written again: left in place it would
  // bring back a rotation flag older than the one just saved.
  ini.DeleteKey(kEditorSection, kOldRotationKey);
  return ini.UpdateFile();
}

}  // namespace sketch
