#include "tests/support/errorboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// "いいえ(&N)" and "&OK" as "いいえ" and "OK".
QString WithoutAccelerator(QString caption) {
    static const QRegularExpression mark(QStringLiteral("\\(&[^)]\\)$"));
    return caption.remove(mark).remove(QLatin1Char('&')).trimmed();
}

// The buttons as the box lays them out, left to right.
QList<QAbstractButton*> ButtonsInOrder(QMessageBox& box) {
    QList<QAbstractButton*> ordered;
    if (auto* buttonBox = box.findChild<QDialogButtonBox*>()) {
        if (QLayout* layout = buttonBox->layout()) {
            for (int i = 0; i < layout->count(); ++i)
                if (auto* button = qobject_cast<QAbstractButton*>(layout->itemAt(i)->widget()))
                    ordered << button;
        }
    }
    if (ordered.size() != box.buttons().size())
        ordered = box.buttons();
    return ordered;
}

} // namespace

ErrorBoxCatcher::ErrorBoxCatcher() {
    qApp->installEventFilter(this);
}

ErrorBoxCatcher::~ErrorBoxCatcher() {
    qApp->removeEventFilter(this);
}

QStringList ErrorBoxCatcher::Messages() const {
    QStringList texts;
    for (const CaughtBox& box : boxes_)
        texts << box.text;
    return texts;
}

void ErrorBoxCatcher::SetAnswer(QMessageBox::StandardButton button) {
    answerButton_ = button;
    answerCaption_.clear();
}

void ErrorBoxCatcher::SetAnswer(const QString& buttonCaption) {
    answerButton_ = QMessageBox::NoButton;
    answerCaption_ = buttonCaption;
}

bool ErrorBoxCatcher::IsOpen() const {
    for (const auto& [box, index] : open_)
        if (box && box->isVisible())
            return true;
    return false;
}

void ErrorBoxCatcher::DismissOpen() {
    const auto open = open_;
    for (const auto& [box, index] : open)
        if (box)
            Answer(box, index);
}

bool ErrorBoxCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show)
        return false;
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box)
        return false;

    CaughtBox seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.textFormat = box->textFormat();
    seen.modality = box->windowModality();
    for (QAbstractButton* button : ButtonsInOrder(*box))
        seen.buttons << button->text();
    seen.standardButtons = box->standardButtons();
    if (QPushButton* button = box->defaultButton())
        seen.defaultButton = button->text();
    if (QAbstractButton* button = box->escapeButton())
        seen.escapeButton = button->text();
    boxes_.push_back(seen);
    const std::size_t index = boxes_.size() - 1;
    open_.emplace_back(box, index);

    // Answered from the box's own event loop, once it runs.
    const QPointer<QMessageBox> guarded(box);
    if (autoDismiss_) {
        QTimer::singleShot(0, box, [this, guarded, index] {
            if (guarded)
                Answer(guarded, index);
        });
    } else {
        QTimer::singleShot(5000, box, [this, guarded, index] {
            if (guarded && guarded->isVisible()) {
                if (index < boxes_.size())
                    boxes_[index].timedOut = true;
                Answer(guarded, index);
            }
        });
    }
    return false;
}

void ErrorBoxCatcher::Answer(QMessageBox* box, std::size_t index) {
    std::erase_if(open_, [box](const auto& entry) { return entry.first == box || !entry.first; });
    if (!box->isVisible())
        return;
    QAbstractButton* chosen = nullptr;
    if (answerButton_ != QMessageBox::NoButton)
        chosen = box->button(answerButton_);
    if (!answerCaption_.isEmpty()) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answerCaption_ ||
                WithoutAccelerator(button->text()) == WithoutAccelerator(answerCaption_))
                chosen = button;
    }
    if (chosen)
        chosen->click();
    else
        box->close(); // as the frame's close button: the escape button answers
    if (index < boxes_.size() && box->clickedButton())
        boxes_[index].answer = box->clickedButton()->text();
}
