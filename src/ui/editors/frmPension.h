#pragma once

#include "ui/editors/LaidOutDialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The pension cost-of-living dialog: for the years before a pension starts
// and for the years after, no adjustment, the plan's inflation or a custom
// percentage from 0 % to 10 %. Opening shows the client's pension record; OK
// writes both people's records, marks the plan changed and reruns the
// projection. The close box, and Escape, leave everything as it was.
class frmPension : public editors::LaidOutDialog, public editors::ImplicitInstance<frmPension>
{
    Q_OBJECT

public:
    frmPension();
    ~frmPension() override;

    // The menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    CustomGroupBox* jcFrames1() const;
    QLineEdit* txtPensBeforeCustom() const;
    // Members 0 to 2; none for another index.
    QRadioButton* optPensBefore(std::int64_t index) const;
    // Members 0 to 3; none for another index.
    QLabel* Label5(std::int64_t index) const;
    QLabel* Label1() const;
    QLabel* Label2() const;
    CustomGroupBox* jcFrames2() const;
    QLineEdit* txtPensAfterCustom() const;
    QRadioButton* optPensAfter(std::int64_t index) const;
    QLabel* Label6() const;
    QLabel* Label3() const;
    QLabel* Label4() const;
    QLabel* Label8() const;
    QPushButton* cmdOK() const;

    FieldOutcome txtPensBeforeCustom_LostFocus();
    bool txtPensBeforeCustom_MouseDown(int x, int y);
    FieldOutcome txtPensAfterCustom_LostFocus();
    bool txtPensAfterCustom_MouseDown(int x, int y);
    void cmdOK_Action();
    void cmdOK_Open() { }

protected:
    void Open() override;

private:
    // The selected option of a phase (0 before the pension starts, 1 after), tested in the order 0, 1, 2; -1 when none
    // is.
    std::int64_t selectedOption(int which) const;
    // Checks a custom percentage typed: one out of range is told and handed
    // back, selected, to be corrected (OK refuses it until then).
    FieldOutcome checkCustom(int which);
    // Runs the custom check on a custom phase typed into since its last check;
    // false (with the message shown) when it refuses the text.
    bool customAccepted(int which);

    // Whether each custom field was typed into since it was filled or checked.
    std::array<bool, 2> m_customEdited { false, false };
};
