// Saves record after record until it is killed: record n holds Money 1000 + n, Win n,
// Lose n % 7 and Time "T<n>". Prints the store's file name once the first record is saved,
// then the number of every record as soon as it is saved.

#include "record/regini.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int n = 1;; ++n) {
        TRegIniFile file(QStringLiteral("Software"));
        file.WriteInteger(QStringLiteral("BJ\\Money"), QStringLiteral("Money"), 1000 + n);
        file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), n);
        file.WriteInteger(QStringLiteral("BJ\\Lose"), QStringLiteral("Lose"), n % 7);
        file.WriteString(QStringLiteral("BJ\\Time"), QStringLiteral("Time"),
                         QStringLiteral("T%1").arg(n));
        file.UpdateFile();
        if (n == 1)
            std::printf("%s\n", file.FileName().toUtf8().constData());
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
