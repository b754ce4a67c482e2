#include "app/ProgramEntry.h"

#include <QApplication>
#include <QLabel>

namespace ProgramEntry {

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambervale"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex Technologies"));
    QApplication::setApplicationVersion(QStringLiteral("26.1.0"));

    // Until the main window exists the program shows a plain placeholder.
    QLabel placeholder(QStringLiteral("Ambervale 2026"));
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.resize(824, 638);
    placeholder.setWindowTitle(QStringLiteral("Ambervale 2026"));
    placeholder.show();
    return app.exec();
}

} // namespace ProgramEntry
