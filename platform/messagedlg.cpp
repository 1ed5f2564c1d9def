#include "platform/messagedlg.h"

#include "platform/boxtitle.h"
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

ModalResult MessageDlgWarning(const QString& text) {
    // No parent: the box is centred on the screen and modal for the whole application.
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(QCoreApplication::translate("MessageDlg", "警告"));
    // In the table's face, as the dialogs are: Windows gives message boxes, their labels and
    // buttons the system's message font of their own, which the application's font does not
    // reach; what is set on the box itself does.
    box.setFont(DesignFont(kProportionalGothic, 12, false));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The button box orders buttons by role, and the order of roles differs between
    // desktops. Giving all three the same role keeps them in the order they are added.
    QPushButton* yes = box.addButton(QCoreApplication::translate("MessageDlg", "はい(&Y)"),
                                     QMessageBox::ActionRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("MessageDlg", "いいえ(&N)"),
                                    QMessageBox::ActionRole);
    QPushButton* cancel =
        box.addButton(QCoreApplication::translate("MessageDlg", "ｷｬﾝｾﾙ"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    FitTitle(box);
    box.exec();
    const QAbstractButton* answer = box.clickedButton();
    if (answer == yes)
        return mrYes;
    if (answer == no)
        return mrNo;
    return mrCancel;
}
