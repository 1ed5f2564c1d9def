#include "tests/support/qtgtest.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int RunQtGTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The statistics too: no test counts its hands into the user's own.
    qputenv("XDG_STATE_HOME", config.path().toUtf8());
    qputenv("HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    MapJapaneseFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
