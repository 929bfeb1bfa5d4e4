// Entries that the binding tests look up.
extern "C" __attribute__((visibility("default"))) int Alpha(int x) { return x + 1; }
extern "C" __attribute__((visibility("default"))) int Beta(int x) { return x * 2; }
