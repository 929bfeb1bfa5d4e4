#pragma once
// The building-element edit dialog, a library the drawing program loads by
// name (libelemedit.so). Its entries:
//   editDlg: opens the modal dialog "Konstrukce okna / dveří / ostění / stěn"
//     over the element in workDir + elementFile, with the 2D editor of the
//     component registered under the editor's class id embedded. The four
//     texts are zero-terminated (folders end with a separator); the six
//     numbers are 16-bit values passed as 32-bit. Result: 0 "Storno" (or
//     the editor is missing or too old), 1 "DB >>" (the detail symbols are
//     saved in workDir), 2 "<< 3D", -1 the dialog ended otherwise (the
//     editor did not start).
//   wallDlg: the wall variant on the program's own folders, without the
//     editor check.
//   deinitEditDlg: nothing; callers call it before they unload the library.
#include <cstdint>

#if defined(__GNUC__)
#define ELEMEDIT_EXPORT __attribute__((visibility("default")))
#else
#define ELEMEDIT_EXPORT
#endif

extern "C" {
ELEMEDIT_EXPORT int32_t editDlg(const char* iniName, const char* progDir, const char* workDir,
                                const char* elementFile, int32_t scaleType, int32_t gridColour, int32_t bigCursor,
                                int32_t cursorColour, int32_t inputStyle, int32_t kind);
ELEMEDIT_EXPORT int32_t wallDlg();
ELEMEDIT_EXPORT void deinitEditDlg();
}

using TElemEditDlg = int32_t (*)(const char*, const char*, const char*, const char*, int32_t, int32_t, int32_t,
                                 int32_t, int32_t, int32_t);
