// The game's entry point.
#include <cstdio>

int main() {
  std::puts("Dravik");
  return 0;
}
