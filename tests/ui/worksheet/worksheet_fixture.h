#pragma once

#include "support/Fakes.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <gtest/gtest.h>

// A main window built on the offscreen platform, with the seams replaced.
class WorksheetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qvGlobalFunctions::resetGlobals();
        window = frmWorksheet2011::create();
    }
    void TearDown() override
    {
        window.reset();
        qvGlobalFunctions::resetGlobals();
    }

    testing_support::SeamGuard seams;
    std::unique_ptr<frmWorksheet2011> window;
};
