#include "platform/widgets/PrintDialogs.h"

#include "platform/Seams.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

// The print dialog's "..." button beside the output file chooses the file
// with the program's own save dialog (the presenter's), which takes a typed
// name as it stands, double quotes and all, and a name ending in "/" as a
// folder's; the framework's file dialog would read quotes as its syntax for
// a list of names. As the framework's button does, a file chosen becomes the
// output file and the print goes to a file (the printer list's last entry).
// A dialog without those parts is left as it is.
void chooseOutputFileAsTyped(QPrintDialog& dialog)
{
    auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!browse || !file || !printers)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, [file, printers] {
        const QString chosen
            = platform::presenter().chooseSaveFile(QPrintDialog::tr("Print To File ..."), file->text(), QString());
        if (chosen.isEmpty())
            return;
        file->setText(chosen);
        printers->setCurrentIndex(printers->count() - 1);
    });
}

class PlatformPrintDialogs : public PrintDialogs
{
public:
    explicit PlatformPrintDialogs(QWidget* parent)
        : m_parent(parent)
    {
    }
    bool choosePageSetup(QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, m_parent.data());
        return dialog.exec() == QDialog::Accepted;
    }
    bool choosePrinter(QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, m_parent.data());
        chooseOutputFileAsTyped(dialog);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPointer<QWidget> m_parent;
};

} // namespace

std::unique_ptr<PrintDialogs> platformPrintDialogs(QWidget* parent)
{
    return std::make_unique<PlatformPrintDialogs>(parent);
}
