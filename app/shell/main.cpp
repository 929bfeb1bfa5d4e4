// Program entry of the drawing program.
#include <cstdio>

int main(int, char**) {
  std::printf("archdesk: no start-up steps are built yet.\n");
  return 0;
}
