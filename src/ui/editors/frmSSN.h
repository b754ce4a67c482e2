#pragma once

#include "ui/editors/LaidOutDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Social Security options dialog: whether the plan uses the built-in
// estimate and which share of it (100, 75, 50 or 25 %), and the yearly
// cost-of-living adjustment of the benefit. It shows the client's record; OK
// stores the choices for both people and in "Plan.ini", sets the main
// window's amount fields, marks the plan changed and reruns the projection.
// OK is the only way out; Escape presses it.
class frmSSN : public editors::LaidOutDialog, public editors::ImplicitInstance<frmSSN>
{
    Q_OBJECT

public:
    frmSSN();
    ~frmSSN() override;

    // The menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    // The national Social Security agency's web site.
    static const QString kAgencySite;

    // Whether the main window's client amount field was enabled at opening.
    bool txtSocSec_StateOnOpen = false;

    CustomGroupBox* jcFrames4() const;
    QLabel* Label15() const;
    QLabel* hyperSSA() const;
    QPushButton* cmdOK() const;
    CustomGroupBox* jcFrames2() const;
    QLineEdit* txtSocSecCOLA() const;
    QLabel* Label14() const;
    QLabel* Label10() const;
    QLabel* Label12() const;
    QLabel* Label13() const;
    CustomGroupBox* jcFrames1() const;
    QCheckBox* SSNEnableEstimateCheckBox() const;
    QRadioButton* opt100() const;
    QRadioButton* opt75() const;
    QRadioButton* opt50() const;
    QRadioButton* opt25() const;
    QLabel* Label1() const;
    QLabel* Label11() const;

    // A contextual click copies the site's address; any other opens it.
    bool hyperSSA_MouseDown(bool contextual);
    void cmdOK_Action();
    void cmdOK_Open() { }
    bool SSNEnableEstimateCheckBox_MouseDown();

protected:
    void Open() override;

private:
    // What the COLA field showed at opening: OK keeps the stored COLA while it still does.
    QString m_colaShown;
};
