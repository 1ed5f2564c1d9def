#include "platform/messagedlg.h"

#include "platform/boxtitle.h"
#include "platform/errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

ModalResult MessageDlgWarning(const QString& text) {
    // No parent: the box is centred on the screen and modal for the whole application.
    QMessageBox box;
    PrepareBox(box, QCoreApplication::translate("MessageDlg", "警告"), QMessageBox::Warning);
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

void MessageDlgInformation(const QString& text) {
    QMessageBox box;
    PrepareBox(box, ApplicationTitle(), QMessageBox::Information);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    FitTitle(box);
    box.exec();
}
