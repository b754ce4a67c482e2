#pragma once

#include "ui/common/menu/DialogMenuItems.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/dialogs/DialogControls.h"

#include <array>

class CustomButton;

namespace StretchPDS {
class PaintedCanvas;
}

// The disclaimer and compliance editor: the title of the disclaimers page,
// the cover-page disclaimer and the disclaimers page's text, each with its
// font and size. Edits go into the application object at once; "Save & Close"
// writes "Dodu.ini" (section "Compliance") and "DoduDisclaimers.txt"; Cancel,
// Escape or closing the window put back what the application object held when
// the editor opened, so reports never print texts the files do not hold.
class frmComply : public StretchPDS::StretchWindow, public DialogMenuItems, public dialogs::SingleInstance<frmComply>
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 675;
    static constexpr int DesignHeight = 555;

    frmComply();
    ~frmComply() override;

    // The menu command: the editor, shown modally until it is left.
    static void showModalFromMenu();

    // The page the text area shows: 0 the cover page, 1 the disclaimers page.
    qint64 disclaimerNum = 0;

    // The controls, as their classes.
    StretchPDS::PaintedCanvas* cnvDisclaimers() const;
    dialogs::TextArea* txtDisclaimer1() const;
    QComboBox* cboFontsScreen() const;
    QComboBox* cboFontSize() const;
    QLabel* Label10() const;
    QLabel* Label2() const;
    QLabel* Label3() const;
    QGroupBox* fraDisclaimer() const;
    QLineEdit* txtDisclaimerTitle() const;
    QComboBox* cboTitleFonts() const;
    QComboBox* cboTitleFontSize() const;
    QCheckBox* showDisclaimerScreen() const;
    QCheckBox* showDisclaimerOnReports() const;
    QLabel* Label4() const;
    QLabel* Label5() const;
    QLabel* Label6() const;
    QLabel* Label1() const;
    CustomButton* cmdHelp() const;
    CustomButton* cmdCancel() const;
    CustomButton* cmdEnter() const;
    dialogs::SegmentedControl* SegmentedControl1() const;
    const dialogs::DialogControls& controls() const { return m_controls; }

    // The window's open steps: the controls' own, then the window's (also run
    // by the first show).
    void openWindow();

    void cnvDisclaimers_Paint(QPainter& g);
    void txtDisclaimer1_Open();
    void txtDisclaimer1_LostFocus();
    void cboFontsScreen_Open();
    void cboFontsScreen_Change();
    void cboFontSize_Open();
    void cboFontSize_Change();
    void cboTitleFonts_Open();
    void cboTitleFonts_Change();
    void cboTitleFontSize_Open();
    void cboTitleFontSize_Change();
    void cmdHelp_Action();
    void cmdCancel_Action();
    void cmdEnter_Action();
    void SegmentedControl1_Action(qint64 index);

    // Opening's clean-up of a stored font or size: a font shorter than two
    // characters or reading as "None" becomes "Arial"; an empty size or one
    // reading as "None" becomes "12".
    static QString normalisedFont(const QString& font);
    static QString normalisedSize(const QString& size);
    // The size a size text shows: the number it begins with, fractions kept; 0 when none.
    static double sizeValue(const QString& size);
    // The disclaimers page composed from texts 1 to 6, two line ends between each.
    static QString composedPage();

protected:
    // The window's own open step, after the controls' and the base's.
    void Open() override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    struct Snapshot
    {
        QString title;
        std::array<QString, 8> texts, fonts, sizes;
    };

    void Layout();
    void CreateControls();
    void connectEvents(const dialogs::ControlRow& row, QWidget* control);
    void applyTextFont();
    void applyTextSize();
    void takeSnapshot();
    void restoreSnapshot();
    void finish();

    dialogs::DialogControls m_controls;
    Snapshot m_snapshot;
    bool m_controlsOpened = false;
    bool m_done = false;
};
