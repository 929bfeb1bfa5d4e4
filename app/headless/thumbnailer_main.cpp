// archdesk-thumbnailer -s SIZE INPUT OUTPUT.png: the plan of a drawing as a
// file manager's thumbnail (headlessexport.h).
#include "app/headless/headlessexport.h"

int main(int argc, char** argv) { return ThumbnailerMain(argc, argv); }
