#pragma once

#include "ui/editors/LaidOutDialog.h"

class CustomGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The program password window: sets, changes or removes the password the
// program asks for at start. Only the password's digest is stored. While a
// password is stored, Save and Remove Password first ask for it and change
// nothing on a wrong or cancelled answer. The entries are emptied whenever
// the window closes.
class frmAppPassword : public editors::LaidOutDialog, public editors::ImplicitInstance<frmAppPassword>
{
    Q_OBJECT

public:
    frmAppPassword();
    ~frmAppPassword() override;

    // The menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    // The laid-out left edges of Save and Cancel, taken when the first of the
    // two opens (0 until then); the buttons swap places.
    std::int64_t LeftBtnLeft = 0;
    std::int64_t RightBtnLeft = 0;

    QPushButton* cmdCancel() const;
    CustomGroupBox* jcFrames1() const;
    QLineEdit* txtPwd2() const;
    QLineEdit* txtPwd() const;
    QLabel* Label3(std::int64_t index) const;
    QLabel* Label2(std::int64_t index) const;
    QPushButton* cmdOK() const;
    QLabel* Label1() const;
    QPushButton* cmdReset() const;

    void cmdCancel_Action();
    void cmdCancel_Open();
    void cmdOK_Action();
    void cmdOK_Open();
    void cmdReset_Action();

    static const QString kEmptyMessage;
    static const QString kMismatchMessage;
    static const QString kRemovedMessage;
    static const QString kWrongCurrentMessage;

protected:
    void Open() override;
    void hideEvent(QHideEvent* event) override;

private:
    void measureButtons();
    // True when no password is stored, or the user gives the stored one.
    bool currentPasswordGiven();
};
