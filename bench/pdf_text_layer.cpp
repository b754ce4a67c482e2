// A 1,000-page report like the detailed report's year tables (a heading
// with the clients' names, one of them in CJK, forty rows of figures in
// regular and bold type, a page number) written to PDF: the text layer's
// correction of the file Qt's engine writes, and the whole save for scale.
#include "bench_main.h"
#include "platform/report/PdfTextLayer.h"
#include "platform/report/Render.h"
#include "support/LongReport.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace BKS_Shorts;

constexpr int ReportPages = 1000;

const Document& report()
{
    static const DocumentPtr document = testing_support::yearTablesReport(ReportPages, 40);
    return *document;
}

// The report as Qt's engine writes it, before its text layer is corrected.
const QByteArray& enginePdf()
{
    static const QByteArray pdf = testing_support::enginePdf(report());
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
