// A 1,000-page report like the detailed report's year tables (a heading
// with the clients' names, one of them in CJK, forty rows of figures in
// regular and bold type, a page number) written to PDF: the text layer's
// correction of the file Qt's engine writes, and the whole save for scale.
#include "bench_main.h"
#include "platform/report/PdfTextLayer.h"
#include "platform/report/Render.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

using namespace BKS_Shorts;

constexpr int ReportPages = 1000;

DocumentPtr thousandPageReport()
{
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
    for (int p = 0; p < ReportPages; ++p) {
        auto page = std::make_shared<Page>(612, 792);
        page->Append(std::make_shared<TextItem>(
            QStringLiteral("Retirement Plan for Ada Marsh and 山田花子"), 36, 36, 540, 20, heading));
        for (int row = 0; row < 40; ++row) {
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

const Document& report()
{
    static const DocumentPtr document = thousandPageReport();
    return *document;
}

// The report as Qt's engine writes it, before its text layer is corrected.
const QByteArray& enginePdf()
{
    static const QByteArray pdf = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int p = 0; p < report().PageCount(); ++p) {
            if (p > 0)
                writer.newPage();
            drawPage(painter, *report().Page(p), &report(), View());
        }
        painter.end();
        return buffer.data();
    }();
    return pdf;
}

void BM_TextLayerOfThousandPageReport(benchmark::State& state)
{
    const QByteArray& pdf = enginePdf();
    for (auto _ : state) {
        const QByteArray corrected = correctedPdfTextLayer(pdf);
        if (corrected == pdf)
            state.SkipWithError("the text layer was not corrected");
        benchmark::DoNotOptimize(corrected.data());
    }
    state.counters["MB"] = static_cast<double>(pdf.size()) / 1e6;
}
BENCHMARK(BM_TextLayerOfThousandPageReport)->Unit(benchmark::kMillisecond);

void BM_ThousandPageReportToPdf(benchmark::State& state)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!writePdf(report(), buffer))
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_ThousandPageReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
