#pragma once

#include "ui/common/menu/DialogMenuItems.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/dialogs/DialogControls.h"

class App;
class CustomButton;

namespace StretchPDS {
class PaintedCanvas;
}

// The adviser details window: the contact details that brand the printed
// report and the splash preview, and the advertising text the preview shows.
// It shows the application's branding values and saves them back into them
// and into "Dodu.ini" (section "Dodu_Set").
class frmCustom : public StretchPDS::StretchWindow, public DialogMenuItems, public dialogs::SingleInstance<frmCustom>
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 696;
    static constexpr int DesignHeight = 580;

    frmCustom();
    ~frmCustom() override;

    // The menu command: the window, shown modally until it is left.
    static void showModalFromMenu();

    QCheckBox* mySplash() const;
    StretchPDS::PaintedCanvas* jcFrames2() const;
    dialogs::TextArea* txtAd() const;
    QGroupBox* fraMain() const;
    StretchPDS::PaintedCanvas* ucHorizontal3DLine1() const;
    StretchPDS::PaintedCanvas* ucHorizontal3DLine2() const;
    QLineEdit* txtAgency() const;
    QLineEdit* txtName() const;
    QLineEdit* txtTitle() const;
    QLineEdit* txtStreet1() const;
    QLineEdit* txtStreet2() const;
    QLineEdit* txtCity() const;
    QLineEdit* txtState() const;
    QLineEdit* txtZip() const;
    QLineEdit* txtPhone1() const;
    QLineEdit* txtFax() const;
    QLineEdit* txtEmail() const;
    QLineEdit* txtWebsite() const;
    QLabel* label(const char* name) const;
    CustomButton* cmdPreview1() const;
    CustomButton* cmdCancel() const;
    CustomButton* cmdEnter() const;
    const dialogs::DialogControls& controls() const { return m_controls; }

    void cmdPreview1_Action();
    void cmdCancel_Action();
    void cmdEnter_Action();
    // Copies the fields into the branding values and writes section "Dodu_Set".
    void SaveChanges();

    // The contact name the window shows: first name, one blank, last name.
    static QString contactName(const App& app);

protected:
    // The window's own open step: fills the fields from the branding values.
    void Open() override;
    void reject() override;

private:
    void Layout();
    void CreateControls();
    void connectEvents(const dialogs::ControlRow& row, QWidget* control);
    void leave();

    dialogs::DialogControls m_controls;
};

// The splash screen as the adviser details window previews it: one window
// for the run, hidden between previews.
class frmSplashPreview : public QDialog
{
    Q_OBJECT

public:
    frmSplashPreview();

    static frmSplashPreview& instance();

    // The lines of the contact block and the advertising box.
    struct Lines
    {
        QString company, name, title, street, city, phone, email, website, advertising;
        bool branded = false;
    };
    // What the preview shows for the branding values: the adviser's details
    // when the agency is filled, else the maker's.
    static Lines linesFor(const App& app);

    // Fills the preview from the saved values and shows it.
    void Init();
    void cmdClosePreview_Action();

    QLabel* label(const char* name) const;
    QFrame* rectContact() const { return m_rectContact; }
    QFrame* rectAdd() const { return m_rectAdd; }
    QPushButton* cmdClosePreview() const { return m_close; }

    // The frame around the contact lines: from the name line down, or from
    // the agency line when branded (15 points higher, 34 taller).
    static const QRect DefaultContactFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();

    dialogs::DialogControls m_controls;
    QFrame* m_rectContact = nullptr;
    QFrame* m_rectAdd = nullptr;
    QPushButton* m_close = nullptr;
};
