#include "app/app.h"

#include <cstdio>

namespace auraduel::app {
int Main(int, char**) {
    std::puts("Aura Duel");
    return 0;
}
}  // namespace auraduel::app
