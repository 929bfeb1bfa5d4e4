// The video-file entries. There is no video system behind them: every one
// reports "unsupported" and touches nothing, so a host that tries to write
// an animation learns at its first call that it cannot.
#include "design/dialogs/include/designdlg.h"

extern "C" {

void kqAVIFileInit(void) {}
void kqAVIFileExit(void) {}
int32_t kqAVIFileOpen(void** file, const char*, uint32_t, void*) {
  if (file) *file = nullptr;
  return DDLG_AVIERR_UNSUPPORTED;
}
int32_t kqAVIFileInfo(void*, void*, int32_t) { return DDLG_AVIERR_UNSUPPORTED; }
int32_t kqAVIFileCreateStream(void*, void** stream, void*) {
  if (stream) *stream = nullptr;
  return DDLG_AVIERR_UNSUPPORTED;
}
int32_t kqAVIStreamSetFormat(void*, int32_t, void*, int32_t) { return DDLG_AVIERR_UNSUPPORTED; }
int32_t kqAVIMakeCompressedStream(void** compressed, void*, void*, void*) {
  if (compressed) *compressed = nullptr;
  return DDLG_AVIERR_UNSUPPORTED;
}
int32_t kqAVIStreamWrite(void*, int32_t, int32_t, void*, int32_t, uint32_t, int32_t* samplesWritten,
                         int32_t* bytesWritten) {
  if (samplesWritten) *samplesWritten = 0;
  if (bytesWritten) *bytesWritten = 0;
  return DDLG_AVIERR_UNSUPPORTED;
}
uint32_t kqAVIStreamRelease(void*) { return 0; }
uint32_t kqAVIFileRelease(void*) { return 0; }
int32_t kqICCompressorChoose(void*, uint32_t, void*, void*, void*, const char*) { return 0; }
void kqICCompressorFree(void*) {}

}  // extern "C"
