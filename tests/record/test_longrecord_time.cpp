// How long the record dialog takes to be built and shown with a value of 10 MB in each of its
// four labels, on the real clock. Laying out the whole values took 15.6 s here on an idle
// machine (one such value alone held the game's start-up for 4 s, and for 14 s on a loaded
// two-core machine); laying out only what fits, it takes some 0.2 s, nearly all of it the
// read of the 40 MB file.

#include "record/bj102d.h"
#include "tests/support/storefolder/storefolder.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

TEST(RecordDialogTime, TenMegabytesInEachValueAreShownWithoutDelay) {
    StoreFolder store;
    const QByteArray huge(10 << 20, '9');
    store.WriteRecord(huge, huge, huge, huge);

    QElapsedTimer timer;
    timer.start();
    auto form = std::make_unique<TForm2>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    const qint64 took = timer.elapsed();
    std::cout << "built and shown in " << took << " ms\n";
    // The fault takes five times this even on an idle machine; 3 s leaves the read of the
    // file room on a loaded two-core machine and under the sanitizers.
    EXPECT_LT(took, 3000);
    for (QLabel* label : {form->Label5, form->Label6, form->Label7, form->Label8})
        EXPECT_LT(label->text().size(), 40);
}
