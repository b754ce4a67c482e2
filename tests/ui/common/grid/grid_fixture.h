#pragma once

#include "ui/common/grid/StyleGrid.h"

#include <gtest/gtest.h>

#include <memory>

// A shown style grid of a few columns and rows, each cell holding "c<col>r<row>" (1-based).
class StyleGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<DataView_StyleGrid_Bridge::StyleGrid>();
        grid->resize(600, 400);
        grid->setCols(4);
        for (int r = 1; r <= 6; ++r) {
            grid->AppendRow(QString());
            for (int c = 1; c <= 4; ++c)
                grid->setCellText(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        }
        grid->show();
    }

    std::unique_ptr<DataView_StyleGrid_Bridge::StyleGrid> grid;
};
