#pragma once
// Sees the message boxes the program opens (the error box, the warning question) and
// answers them, so that a test can drive handlers that fail without a box blocking it:
//
//     ErrorBoxCatcher boxes;
//     Form1->Button1->click();
//     EXPECT_EQ(boxes.Messages(), QStringList{"'x' は整数ではありません."});
//
// Each box is recorded as it is shown and then answered from the event loop it runs: by
// the chosen answer if it has such a button, else as closing its frame does (OK for the
// error box, Cancel for the warning question).

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

struct CaughtBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList buttons; // captions, left to right
    QMessageBox::StandardButtons standardButtons;
    QString defaultButton;
    QString escapeButton;
    QString answer;        // the caption of the button that answered the box
    bool timedOut = false; // held open and never dismissed: closed after a few seconds
};

class ErrorBoxCatcher : public QObject {
public:
    ErrorBoxCatcher();
    ~ErrorBoxCatcher() override;

    const std::vector<CaughtBox>& Boxes() const { return boxes_; }
    // The texts of all boxes seen, in order.
    QStringList Messages() const;
    int Count() const { return static_cast<int>(boxes_.size()); }
    void Clear() { boxes_.clear(); }

    // How the boxes from now on are answered: by a standard button, or by the button with
    // this caption ("いいえ(&N)"; the accelerator may be left out: "いいえ").
    void SetAnswer(QMessageBox::StandardButton button);
    void SetAnswer(const QString& buttonCaption);

    // With auto-dismiss off, boxes stay open until DismissOpen() is called (from a timer's
    // step, say), to see what runs while a box is open.
    void SetAutoDismiss(bool on) { autoDismiss_ = on; }
    void DismissOpen();
    bool IsOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QMessageBox* box, std::size_t index);

    std::vector<CaughtBox> boxes_;
    std::vector<std::pair<QPointer<QMessageBox>, std::size_t>> open_;
    QMessageBox::StandardButton answerButton_ = QMessageBox::NoButton;
    QString answerCaption_;
    bool autoDismiss_ = true;
};
