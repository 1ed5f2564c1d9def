// The main of every test program that needs Qt (qtgtest.h).

#include "tests/support/qtgtest.h"

int main(int argc, char** argv) {
    return RunQtGTests(argc, argv);
}
