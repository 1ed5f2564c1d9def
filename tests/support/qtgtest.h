#pragma once
// What the main of every test program that needs Qt does: a real QApplication on the
// offscreen platform, the game's fonts, and a private configuration folder so that no test
// touches the player's own record; then all the tests. Returns their exit status.

int RunQtGTests(int argc, char** argv);
