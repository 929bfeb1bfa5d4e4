/* A library the binding tests load before they bind its entry. */
#include <stdint.h>

int32_t DcFakeAnswer(int32_t v) { return v + 1; }
