// Program entry of the drawing program: the start-up steps, the main form
// and the command loop run from here.
#include "app/shell/startup.h"

int main(int argc, char** argv) { return ArchdeskMain(argc, argv); }
