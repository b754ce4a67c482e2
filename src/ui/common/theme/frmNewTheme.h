#pragma once

#include <QDialog>

class CustomButton;
class QLabel;

// The first-run choice between the metal and the classic theme. Shown once,
// at start-up, while no theme has been stored; the button pressed becomes
// the theme. Its close box and Escape leave it with nothing chosen; it
// consumes the Quit command.
class frmNewTheme : public QDialog
{
    Q_OBJECT

public:
    explicit frmNewTheme(QWidget* parent = nullptr);

    QLabel* Label1() const { return m_title; }
    QLabel* Label2() const { return m_text; }
    CustomButton* CustomButton1() const { return m_metal; }
    CustomButton* CustomButton2() const { return m_classic; }

    void CustomButton1_Action();
    void CustomButton2_Action();
    bool Event_CancelClose(bool appQuitting) const;
    // This window's handler of the menu item "Quit" while it is in front.
    bool _Quit_Action() const { return true; }

    // At start-up: writes the stored theme to the current theme and, when
    // it is still empty, shows the chooser modally.
    static void checkThemeAtStart();

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_text;
    CustomButton* m_metal;
    CustomButton* m_classic;
};
