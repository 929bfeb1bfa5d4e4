// The host commands' settings in the drawing's editing settings.
#include "sketchsrv/drawingsettings.h"

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/selfilter.h"

namespace sketch {
namespace {

template <typename F>
void Change(F f) {
  TEditSettings s = EditSettingsGet();
  const TEditSettings before = s;
  f(s);
  EditSettingsPutIfChanged(before, s);
}

}  // namespace

TDrawingSettings& DrawingSettings() {
  static TDrawingSettings settings;
  return settings;
}

int16_t TDrawingSettings::SelModeWord() { return EditSettingsGet().selMode; }
void TDrawingSettings::SelModeWordSet(int16_t mode) {
  Change([&](TEditSettings& s) { s.selMode = mode; });
}
int16_t TDrawingSettings::GetSelectionMode() {
  const int16_t kind = SelAreaKindGet();
  return kind >= 1 && kind <= 3 ? kind : 2;
}
void TDrawingSettings::SetSelectionMode(int16_t mode) { SelAreaKindPut(mode); }
int16_t TDrawingSettings::StretchMode() { return EditSettingsGet().stretchWindow; }
void TDrawingSettings::StretchModeSet(int16_t mode) {
  Change([&](TEditSettings& s) { s.stretchWindow = mode; });
}
bool TDrawingSettings::RotaCopy() { return EditSettingsGet().rotCopy != 0; }
void TDrawingSettings::RotaCopySet(bool on) {
  Change([&](TEditSettings& s) { s.rotCopy = on; });
}
bool TDrawingSettings::RotaDragFlag() { return EditSettingsGet().rotDynamic != 0; }
void TDrawingSettings::RotaDragFlagSet(bool on) {
  Change([&](TEditSettings& s) { s.rotDynamic = on; });
}
float TDrawingSettings::RotaAngle() { return EditSettingsGet().rotAngle; }
void TDrawingSettings::RotaAngleSet(float radians) {
  Change([&](TEditSettings& s) { s.rotAngle = radians; });
}
bool TDrawingSettings::MirrCopy() { return EditSettingsGet().mirCopy != 0; }
void TDrawingSettings::MirrCopySet(bool on) {
  Change([&](TEditSettings& s) { s.mirCopy = on; });
}

}  // namespace sketch
