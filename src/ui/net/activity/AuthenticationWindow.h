#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The name-and-password prompt of a download that meets a server or proxy
// asking for credentials. It shows its caller's message and name, never the
// password it is given, and is made afresh for every question.
class ActivityViewer_AuthenticationWindow : public QDialog
{
    Q_OBJECT

public:
    ActivityViewer_AuthenticationWindow();

    // The open prompt, or a new one.
    static ActivityViewer_AuthenticationWindow& instance();

    bool userResponse = false;

    QLabel* MessageLabel() const { return m_message; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    QLineEdit* UNameField() const { return m_name; }
    QLineEdit* PasswordField() const { return m_password; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* OKButton() const { return m_ok; }

    // Shows the prompt modally; true when OK was pressed, and then name and
    // password hold what was typed. Otherwise both stay as they were. The
    // prompt is closed when this returns.
    bool GetAuthentication(QString& name, QString& password, const QString& message);

    void CancelButton_Action();
    void OKButton_Action();

protected:
    void reject() override;

private:
    void CreateControls();

    QLabel* m_message = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
};
