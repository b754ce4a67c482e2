#pragma once

#include "ui/common/menu/DialogMenuItems.h"
#include "ui/editors/LaidOutDialog.h"

class CustomButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace StretchPDS {
class PaintedCanvas;
}

// The plan notes window: the title the notes are printed under and the notes
// themselves, both kept in the plan record. Save & Close stores them and marks
// the plan changed when a stored text changed; Cancel, the close box and
// "Close Window" store nothing.
class frmClientNotes : public editors::LaidOutDialog,
                       public DialogMenuItems,
                       public editors::ImplicitInstance<frmClientNotes>
{
    Q_OBJECT

public:
    frmClientNotes();
    ~frmClientNotes() override;

    // The main window's command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    StretchPDS::PaintedCanvas* fraDisclaimer() const;
    QPlainTextEdit* txtNotes() const;
    QLineEdit* txtClientNotesTitle() const;
    QLabel* Label7(std::int64_t index) const;
    QLabel* Label4() const;
    CustomButton* cmdHelp() const;
    CustomButton* cmdCancel() const;
    CustomButton* cmdEnter() const;

    void txtNotes_Open();
    void txtClientNotesTitle_Open();
    void cmdEnter_Action();
    void cmdCancel_Action();
    void cmdHelp_Action();
};
