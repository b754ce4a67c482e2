#include "platform/widgets/PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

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
