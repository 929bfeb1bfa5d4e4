// A writer library for the binding tests that exports every entry but
// SetMoveVec: the binding must refuse it as a whole.
#include <cstdint>

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

PARTIAL_EXPORT int32_t InitAcad(const uint8_t*, char*) { return 0; }
PARTIAL_EXPORT int32_t CreateNewFile(int16_t, char*) { return 0; }
PARTIAL_EXPORT void AddVoxtHeader() {}
PARTIAL_EXPORT void AddVoxtLayers() {}
PARTIAL_EXPORT void UpdateLayers() {}
PARTIAL_EXPORT void AddVoxtEntity() {}
PARTIAL_EXPORT void SettoModelSpace() {}
PARTIAL_EXPORT int32_t AddVoxtDimStyle() { return 0; }
PARTIAL_EXPORT void AddComplexLinetype() {}
PARTIAL_EXPORT void AddLinetype() {}
PARTIAL_EXPORT void AddStyleFont() {}
PARTIAL_EXPORT int32_t SaveFile() { return 0; }
PARTIAL_EXPORT void CloseAll() {}
PARTIAL_EXPORT int32_t CreateNewBlock() { return 0; }
PARTIAL_EXPORT void EndBlock() {}
PARTIAL_EXPORT void SetKoordExact() {}
PARTIAL_EXPORT void SetGradExact() {}
