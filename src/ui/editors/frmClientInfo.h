#pragma once

#include "calc/plan/ClientInfo.h"
#include "ui/common/menu/DialogMenuItems.h"
#include "ui/editors/LaidOutDialog.h"

class CustomGroupBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calc::inputs {
struct SpouseInvestmentsJoin;
}

namespace StretchPDS {
class PaintedCanvas;
}

// The client window: the client's and the spouse's names, birth dates,
// employers and identification numbers, the name printed on the reports and
// the household's contact data. It opens after every new or opened client
// file and from "Edit Current Open Client...". Save checks every entry before
// it changes anything, asks before it makes a couple single, stores the
// records and brings the main window up to date; Cancel, the close box and
// "Close Window" store nothing.
class frmClientInfo : public editors::LaidOutDialog,
                      public DialogMenuItems,
                      public editors::ImplicitInstance<frmClientInfo>
{
    Q_OBJECT

public:
    frmClientInfo();
    ~frmClientInfo() override;

    // The laid-out left edges of Save and Cancel (0 until measured); they swap places.
    std::int64_t LeftBtnLeft = 0;
    std::int64_t RightBtnLeft = 0;

    // Whether an entry changed since the window opened.
    bool ContentsChanged() const { return m_changed; }

    QPushButton* cmdCancel() const;
    QPushButton* cmdOK() const;
    QLineEdit* txtClientName() const;
    QLineEdit* txtClientZip() const;
    QLineEdit* txtClientState() const;
    QLineEdit* txtClientAddress1() const;
    QLineEdit* txtClientAddress2() const;
    QLineEdit* txtClientCity() const;
    QLineEdit* txtClientEmail() const;
    QLineEdit* txtClientPhone() const;
    // Members 0 (the client's) and 1 (the spouse's).
    QLineEdit* txtClientID(std::int64_t index) const;
    QLineEdit* txtClientCompany(std::int64_t index) const;
    QLineEdit* txtLastName(std::int64_t index) const;
    QLineEdit* txtFirstName(std::int64_t index) const;
    QLineEdit* txtBirthYear(std::int64_t index) const;
    QComboBox* monthCombo(std::int64_t index) const;
    QComboBox* dayCombo(std::int64_t index) const;
    CustomGroupBox* jcFrames1() const;
    CustomGroupBox* fraPrimary() const;
    CustomGroupBox* fraSpouse() const;
    CustomGroupBox* fraContactInfo() const;

    void cmdCancel_Action();
    void cmdCancel_Open();
    void cmdOK_Open();
    void cmdOK_Action();

    // The entries as the window holds them now.
    calc::plan::ClientInfoEntries entries() const;

    static const QString kRemoveSpouseTitle;
    static const QString kRemoveSpouseText;
    // The question for a spouse whose investments join the client's: the
    // text above, with what becomes of the client's own figures and of the
    // years the spouse's investments contribute told before its last sentence.
    static QString removeSpouseQuestion(const calc::inputs::SpouseInvestmentsJoin& join);

protected:
    void Open() override;

private:
    void measureButtons();
    void fillTexts(int person, const calc::plan::PersonEntries& shown);
    void selectBirthDate(int person, const Client& record);
    // Makes the plan single or a couple as the entries say; false when the
    // user keeps the spouse or the removal fails.
    bool applyCouple(const calc::plan::ClientInfoEntries& entries);
    void updateAges(const calc::plan::ClientInfoEntries& entries);

    bool m_changed = false;
};
