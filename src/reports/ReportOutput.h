#pragma once

#include <QDate>
#include <QString>

// The names the PDF export gives and takes.
namespace ReportOutput {

// The suggested file name: the open client file's name without its
// extension, else "Ambervale Report " and today's date (YYYY-MM-DD); ".pdf".
QString suggestedPdfName(const QString& clientFile, const QDate& today);

// The chosen path, with ".pdf" appended unless its name already ends in the
// three letters "pdf" (in any case).
QString pdfPath(const QString& chosen);

} // namespace ReportOutput
