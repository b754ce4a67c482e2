#pragma once

// A user of the program's real file dialogs: in the dialog that comes up, goes
// to the folder given, types the name given and presses Return, as a person
// does; a dialog still open after that is cancelled. What comes up is noted:
// "QFileDialog" for a file dialog, the text of a box (closed with OK), the
// class of another window (closed, or handed to onOther).

#include "support/ModalUser.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace testing_support {

class FileDialogUser
{
public:
    FileDialogUser(const QString& folder, const QString& typed)
        : m_user([this, folder, typed](QWidget& window) {
            if (auto* box = qobject_cast<QMessageBox*>(&window)) {
                seen << box->text();
                if (onBox)
                    onBox(*box);
                box->accept();
                return;
            }
            auto* chooser = qobject_cast<QFileDialog*>(&window);
            seen << QString::fromLatin1(window.metaObject()->className());
            if (!chooser) {
                if (onOther)
                    onOther(window);
                else
                    window.close();
                return;
            }
            if (onChooser)
                onChooser(*chooser);
            // Typed from a step of its own, so that a box the dialog shows
            // comes to this user too.
            QTimer::singleShot(0, chooser, [this, chooser, folder, typed] {
                auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (edit) {
                    chooser->setDirectory(folder);
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, typed);
                    QTest::keyClick(edit, Qt::Key_Return);
                }
                if (afterReturn)
                    afterReturn();
                if (chooser->isVisible())
                    chooser->reject();
            });
        })
    {
    }

    QStringList seen;
    // Runs for each file dialog as it comes up, before anything is typed.
    std::function<void(QFileDialog&)> onChooser;
    // Runs once the name has been typed and Return pressed.
    std::function<void()> afterReturn;
    // Runs for each box before it is closed.
    std::function<void(QMessageBox&)> onBox;
    // Answers a window that is neither a file dialog nor a box, in place of closing it.
    std::function<void(QWidget&)> onOther;

private:
    ModalUser<QWidget> m_user;
};

} // namespace testing_support
