#pragma once
// Arms the heap double: the n-th block from now on is refused (n < 0: none).
void heapFehlerBei(long n);
// Blocks taken since the last arming.
long heapZaehler();
// Blocks taken and not yet given back (through the double).
long heapOffen();
