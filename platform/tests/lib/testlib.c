/* A library the platform tests load by name. */
#include <stdint.h>

int32_t AdPlatTestTwice(int32_t v) { return 2 * v; }
