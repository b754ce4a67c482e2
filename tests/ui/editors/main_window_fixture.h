#pragma once

#include "ui/worksheet/plan_window_fixture.h"

#include "editors_fixture.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmExpenses.h"
#include "ui/editors/frmInfusions.h"
#include "ui/editors/frmLiabilities.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>

// The editors opened by the main window's buttons on a client file the test
// made ("Couple.kx8" unless a test names its own files), as the user works in them.
class EditorsFromMainWindowTest : public PlanWindowTest
{
protected:
    void SetUp() override
    {
        installDialogMenuBar();
        PlanWindowTest::SetUp();
        using utility::WindowFactories;
        WindowFactories::add(QStringLiteral("frmAsset2"), [] { return std::make_unique<frmAsset2>(); });
        WindowFactories::add(QStringLiteral("frmExpenses"), [] { return std::make_unique<frmExpenses>(); });
        WindowFactories::add(QStringLiteral("frmInfusions"), [] { return std::make_unique<frmInfusions>(); });
        WindowFactories::add(QStringLiteral("frmLiabilities"), [] { return std::make_unique<frmLiabilities>(); });
        open("Couple.kx8");
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        utility::setWindowRunner(nullptr);
        utility::WindowFactories::clear();
        PlanWindowTest::TearDown();
    }

    // Presses the main window's button; the user acts in the window it opens.
    template <class W> void use(void (frmWorksheet2011::*action)(::CustomButton*), const std::function<void(W&)>& user)
    {
        bool shown = false;
        utility::setWindowRunner([&](QWidget& w) {
            shown = true;
            auto* editor = dynamic_cast<W*>(&w);
            ASSERT_NE(editor, nullptr);
            user(*editor);
        });
        (window.get()->*action)(nullptr);
        EXPECT_TRUE(shown);
    }

    // Types into a cell through its editor, committing with Return.
    static void typeInto(editors::EditorGridWindow& w, int row, const char* key, const QString& text)
    {
        startTyping(w, row, key, text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.sGrid1()->cellEditor(), &enter);
    }
    // Leaves the text in the cell's editor, as when "Add to Plan" is pressed mid-edit.
    static void startTyping(editors::EditorGridWindow& w, int row, const char* key, const QString& text)
    {
        auto& grid = *w.sGrid1();
        grid.EditCell(row, w.column(QString::fromLatin1(key)));
        ASSERT_NE(grid.cellEditor(), nullptr);
        grid.cellEditor()->setText(text);
    }

    // The worksheet's row of the client's age.
    std::int64_t rowOfAge(int age) const
    {
        for (std::int64_t r = 1; r <= window->sVal.lastRow(); ++r)
            if (window->cell(r, QStringLiteral("age0")) == age)
                return r;
        ADD_FAILURE() << "no worksheet row for age " << age;
        return 1;
    }

    static std::vector<QStringList> rows(const char* sql) { return editors_test::queryRows(sql); }
};
