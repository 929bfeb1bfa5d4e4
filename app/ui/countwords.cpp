// A count with the word after it in its Czech form.
#include "app/ui/countwords.h"

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"

std::string CountWithWord(int32_t n, int16_t one, int16_t few, int16_t many) {
  Str255 t;
  MsgAddLongInt(t, 255, n);
  MsgAddPlural(t, 255, n, one, few, many);
  return plat::OemToUtf8(t.view());
}
