// Defaults of new roofs: the built-in values (both libraries) and, in the
// older library, the user's defaults from the family ini file over them.
#ifndef ROOF_OLDER_ROOF_DEFAULTS_H
#define ROOF_OLDER_ROOF_DEFAULTS_H

#include <stdint.h>

struct DachGenerelles;

// Built-in general values, and detail and timber values.
void DachSetzeGrundwerteAllgemein(DachGenerelles& g);
void DachSetzeGrundwerteDetails(DachGenerelles& g);
// The roof texture cache of the general settings (four texts or null).
char** DachTexturCache();

// Built-in values, then the ini file's over them; *err is always 0.
void DachLiesStandardAllgemein(DachGenerelles* g, int32_t* err);
void DachLiesStandardDetails(DachGenerelles* g, int32_t* err);
// Both of the above, then the eaves box and rafter head sections; the purlin
// head type starts at 0 here.
void DachLiesStandard(DachGenerelles* g, int32_t* err);

#endif
