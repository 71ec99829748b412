// Prints every performance figure, one "name: value" a line.
#include <cstdio>

#include "figures.h"

void Figure(const std::string& name, uint64_t value) {
  std::printf("%s: %llu\n", name.c_str(), static_cast<unsigned long long>(value));
}

int main() {
  LogLineStackFigure();
  ManagerFigures();
  LoggerFigures();
  VuzlogFigures();
  return 0;
}
