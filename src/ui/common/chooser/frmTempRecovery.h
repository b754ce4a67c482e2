#pragma once

#include "ui/common/chooser/AnchoredPlacement.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The recovery tool: copies every backup of the local "Backups" folder into
// "FromBackups" inside a folder the user chooses, each named so that the
// program opens it as a client file: the newest first, each whole or not at
// all, and tells how many could not be copied, and why.
class frmTempRecovery : public QWidget
{
    Q_OBJECT

public:
    explicit frmTempRecovery(QWidget* parent = nullptr);

    // The one instance, made on first use; a closed window is discarded and the next use makes a fresh one.
    static frmTempRecovery* instance();

    // The folder chosen with Choose; empty for none.
    QString Destination;

    void PushButton1_Action(); // Choose
    void PushButton2_Action(); // Recover

    QPushButton* PushButton1() const { return m_choose; }
    QPushButton* PushButton2() const { return m_recover; }

    // The name a backup gets in the recovery folder: its own when it holds
    // ".kx8" (any letter case), otherwise with ".kx8" added.
    static QString recoveredName(const QString& backupName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();

    QPushButton* m_choose = nullptr;
    QPushButton* m_recover = nullptr;
    AnchoredPlacement m_placement;
};
