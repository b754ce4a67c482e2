#include "ui/common/utility/ModalRunner.h"

#include <QDialog>

namespace utility {
namespace {
ModalRunner& installed()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

void runModal(QDialog& dialog)
{
    if (installed())
        installed()(dialog);
    else
        dialog.exec();
}

void setModalRunner(ModalRunner runner)
{
    installed() = std::move(runner);
}

} // namespace utility
