#include "platform/errorbox.h"

#include "platform/boxtitle.h"
#include "rtl/rtl.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <vector>

using rtl::BalancedIsolates;
using rtl::Exception;

namespace {

QString& Title() {
    static QString title;
    return title;
}

// Failures can carry outside text of any length (a stake of a megabyte). The box shows a
// message of up to kMaxShown characters as it is; a longer one keeps its start and its end,
// which says what went wrong, around an ellipsis.
constexpr qsizetype kMaxShown = 300;
constexpr qsizetype kKeptEachSide = 140;

// The cut goes through the outside text, and so through its isolate (IsolatedText): the
// start would leave it open over the ellipsis and the end, the end would have its close
// without its start. Each kept piece is closed in itself, so the outside text in it still
// cannot reorder the words around it.
QString Closed(const QString& piece) {
    return QString::fromStdString(BalancedIsolates(piece.toStdString()));
}

QString ShortenedForBox(const QString& message) {
    if (message.size() <= kMaxShown)
        return message;
    qsizetype head = kKeptEachSide;
    qsizetype tail = message.size() - kKeptEachSide;
    // Never split a character made of two UTF-16 units.
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(tail).isLowSurrogate())
        ++tail;
    return Closed(message.left(head)) + QStringLiteral(" … ") + Closed(message.mid(tail));
}

// Nothing may leave a handler into Qt's event dispatch, not even a failure to show the box
// (out of memory): then the failure goes unreported and the program goes on.
template <typename Show> void Report(Show show) noexcept {
    try {
        show();
    } catch (...) {
    }
}

bool& Unattended() {
    static bool unattended = false;
    return unattended;
}

// The messages of the boxes open now, innermost last.
std::vector<QString>& OpenMessages() {
    static std::vector<QString> messages;
    return messages;
}

void WriteToStandardError(const QString& message) {
    std::fprintf(stderr, "blackjack: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

QString ApplicationTitle() {
    return Title();
}

bool RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        Report([&] { ShowException(failure); });
    } catch (...) {
        Report([] {
            ShowErrorMessage(
                QCoreApplication::translate("ErrorBox", "予期しないエラーが発生しました"));
        });
    }
    return false;
}

void ShowException(const std::exception& failure) {
    if (const auto* own = dynamic_cast<const Exception*>(&failure)) {
        const std::string& message = own->Message();
        ShowErrorMessage(QString::fromUtf8(message.data(), qsizetype(message.size())));
        return;
    }
    ShowErrorMessage(QString::fromUtf8(failure.what()));
}

void ShowErrorMessage(const QString& message) {
    if (Unattended()) {
        WriteToStandardError(message + QLatin1Char('.'));
        return;
    }
    // No parent: the box stands over all windows of the program, which take no input while
    // it is open; its own event loop keeps timers and painting going.
    QMessageBox box;
    PrepareBox(box, ApplicationTitle(), QMessageBox::Critical);
    // The text is painted, not selectable as the styles make it: a selectable label lays its
    // text out as a document, which takes the direction of the whole from the first strong
    // letter even inside an isolate, so that right-to-left letters of outside text would
    // turn the program's words around. Painted text takes its direction past isolates, as
    // the bidirectional algorithm says.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.setText(ShortenedForBox(message + QLatin1Char('.')));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    FitTitle(box);
    OpenMessages().push_back(message + QLatin1Char('.'));
    box.exec();
    OpenMessages().pop_back();
}

void SetFailuresUnattended(bool on) {
    if (on && !Unattended()) {
        for (const QString& message : OpenMessages())
            WriteToStandardError(message);
    }
    Unattended() = on;
}
