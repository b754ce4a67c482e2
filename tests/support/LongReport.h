#pragma once

#include "platform/report/Document.h"
#include "platform/report/Items.h"
#include "platform/report/Render.h"
#include "platform/report/StyleSet.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>

namespace testing_support {

// A report like the detailed report's year tables, as long as asked: on each
// page a heading with the clients' names, one of them in CJK, `rows` rows of
// figures in regular and bold type, and a page number.
inline BKS_Shorts::DocumentPtr yearTablesReport(int pages, int rows)
{
    using namespace BKS_Shorts;
    auto document = std::make_shared<Document>();
    document->Title = QStringLiteral("Retirement Plan");
    auto heading = newStyleSet();
    heading->TextSize = 14;
    heading->TextBold = true;
    auto figures = newStyleSet();
    figures->TextSize = 8;
    auto totals = newStyleSet();
    totals->TextSize = 8;
    totals->TextBold = true;
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_shared<Page>(612, 792);
        page->Append(std::make_shared<TextItem>(
            QStringLiteral("Retirement Plan for Ada Marsh and 山田花子"), 36, 36, 540, 20, heading));
        for (int row = 0; row < rows; ++row) {
            const double top = 80 + row * 16;
            page->Append(std::make_shared<TextItem>(QString::number(60 + row), 36, top, 30, 12, figures));
            for (int column = 0; column < 7; ++column) {
                const int value = (p * 7919 + row * 104729 + column * 1299709) % 9000000;
                page->Append(std::make_shared<TextItem>(
                    QStringLiteral("$%L1").arg(value), 80 + column * 70, top, 66, 12, column == 6 ? totals : figures));
            }
        }
        page->Append(std::make_shared<TextItem>(QStringLiteral("Page %1").arg(p + 1), 500, 750, 76, 12, figures));
        document->AppendPage(page);
    }
    return document;
}

// The document as Qt's engine writes it to PDF, before the program corrects
// its text layer.
inline QByteArray enginePdf(const BKS_Shorts::Document& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int p = 0; p < document.PageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        BKS_Shorts::drawPage(painter, *document.Page(p), &document, BKS_Shorts::View());
    }
    painter.end();
    return buffer.data();
}

} // namespace testing_support
