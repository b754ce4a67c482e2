// Filling the worksheet-sized grid (110 columns, 100 rows) from values and
// painting it into a window-sized image: the worksheet does both after every edit.
#include "bench_main.h"
#include "ui/common/grid/StyleGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int Columns = 110;
constexpr int Rows = 100;

void setUpColumns(DataView_StyleGrid_Bridge::StyleGrid& grid)
{
    // The column count comes first, since the loop addresses each column by index.
    grid.setCols(Columns);
    for (int c = 0; c < Columns; ++c) {
        grid.Column(c)->Heading = QStringLiteral("Column %1").arg(c);
        grid.Column(c)->WidthExpression = QStringLiteral("85");
        grid.setColumnAlignment(c, piDogDataView::Alignments::Right);
    }
    grid.LockColumns(2);
}

// pass shifts every figure, so each refill brings new text: row 1, column 0 holds 2470 on pass 1
// and 2471 on pass 2.
void fill(DataView_StyleGrid_Bridge::StyleGrid& grid, int pass)
{
    // Emptying the grid makes the added rows start at index 0 again, which the calls by r below
    // rely on.
    grid.DeleteAllRows();
    // One buffer serves all rows; every element is overwritten before the next AddRow.
    std::vector<Variant> values(Columns);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c)
            values[static_cast<std::size_t>(c)] = Variant(QString::number((r + 1) * 1234.5 + c + pass, 'f', 0));
        grid.AddRow(values);
        // Rows 0, 10 and so on to 90 get a coloured cell, ten in all.
        if (r % 10 == 0) {
            grid.setCellBackgroundColor(r, 3, 0x000000FF);
            grid.setCellTextColor(r, 3, 0x00FFFFFF);
        }
    }
    grid.setRowBold(Rows - 1, true);
}

void BM_FillAndPaint(benchmark::State& state)
{
    DataView_StyleGrid_Bridge::StyleGrid grid;
    grid.resize(1280, 800);
    setUpColumns(grid);
    grid.show();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    int pass = 0;
    for (auto _ : state) {
        // Refilling is part of the measured time here.
        fill(grid, ++pass);
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillAndPaint)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state)
{
    DataView_StyleGrid_Bridge::StyleGrid grid;
    grid.resize(1280, 800);
    setUpColumns(grid);
    // Filled once before the loop, so that only painting is timed.
    fill(grid, 0);
    grid.show();
    grid.setZoom(1.25);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
