/*
 * Forms the PDF export's file names, from the client file or the date and from the path the user
 * chose.
 */
#include "reports/ReportOutput.h"

#include <QFileInfo>

namespace ReportOutput {

QString suggestedPdfName(const QString& clientFile, const QDate& today)
{
    // completeBaseName drops only the last suffix: "Smith.v2.dat" suggests "Smith.v2.pdf".
    if (!clientFile.isEmpty())
        return QFileInfo(clientFile).completeBaseName() + QStringLiteral(".pdf");
    return QStringLiteral("Ambervale Report ") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

QString pdfPath(const QString& chosen)
{
    if (chosen.right(3).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".pdf");
}

} // namespace ReportOutput
