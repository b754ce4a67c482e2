#pragma once

#include "ui/common/menu/DialogMenuItems.h"
#include "ui/editors/LaidOutDialog.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The default open/save location window: a fixed default folder (with or
// without the offer to adopt each newly used folder) or always the folder
// used last. OK writes the three keys of the registry-style store; Cancel,
// Escape, the close box and "Close Window" write nothing.
class frmPrefs : public editors::LaidOutDialog, public DialogMenuItems, public editors::ImplicitInstance<frmPrefs>
{
    Q_OBJECT

public:
    frmPrefs();
    ~frmPrefs() override;

    // The menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    // The folder held as the default location (its native path); empty: none.
    QString defaultSaveLocation;

    QPushButton* pbDone() const;
    QPushButton* pbCancel() const;
    QGroupBox* GroupBox1() const;
    QPlainTextEdit* tfDefSaveLoc() const;
    QPushButton* pbReset() const;
    QPushButton* pbChoose() const;
    QRadioButton* rbUseDefaultPath() const;
    QRadioButton* rbUseMostRecentLocation() const;
    QCheckBox* cbAskToUpdate() const;

    void pbDone_Action();
    void pbCancel_Action();
    void pbReset_Action();
    void pbChoose_Action();
    void rbUseDefaultPath_Action();
    void rbUseMostRecentLocation_Action();

    static const QString kSaveFailedMessage;

protected:
    void Open() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void hold(const QString& folder);
    void enableFolderControls(bool enabled);
};
