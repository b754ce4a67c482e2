#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The prompt for the program password at start: made afresh for one use and
// shown modally. Login with the right password closes it with Authenticated
// true; a wrong entry leaves it open for another try; Cancel closes it with
// Authenticated false. Return presses Login; Escape presses nothing.
class frmAppPasswordGet : public QDialog
{
    Q_OBJECT

public:
    explicit frmAppPasswordGet(QWidget* parent = nullptr);

    bool Authenticated = false;

    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QLineEdit* txtPwd() const { return m_txtPwd; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2(int index = 0) const { return index == 0 ? m_label2 : nullptr; }
    QLabel* Label3() const { return m_label3; }
    QWidget* cnvIcon() const { return m_cnvIcon; }

    void cmdOK_Action();
    void cmdCancel_Action();

    // Shows a new prompt modally and gives whether the right password was typed.
    static bool askAtStart();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();

    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QLineEdit* m_txtPwd = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label1 = nullptr;
    QWidget* m_cnvIcon = nullptr;
    QLabel* m_label3 = nullptr;
};
