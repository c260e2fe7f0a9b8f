#include "app/app.h"

int main(int argc, char** argv) {
    return auraduel::app::Main(argc, argv);
}
