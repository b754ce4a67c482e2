// The ages of the plan keep their bounds however a figure comes in: every
// age field typed with every figure that matters and left in every way a
// person leaves it, with no client file and with one open. After every box
// the plan can be projected, the screen shows it, a save writes it, the
// report's Personal Information page prints it, and no error report comes.

#include "typed_figure_fixture.h"

#include "report_sections_fixture.h"

#include "app/PrintCommands.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanValues.h"
#include "data/AppFolders.h"
#include "platform/report/TextDump.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"
#include "reports/frmPrint.h"
#include "ui/editors/frmClientInfo.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using namespace typed_figure_testing;

namespace {

// An age field of the table, of the client (0), the spouse (1) or the plan (-1).
struct AgeField
{
    const char* name;
    int person;
};
const AgeField kAgeFields[] = {
    { "txtAge", 0 },
    { "txtRetAge", 0 },
    { "txtSocSecAge", 0 },
    { "txtSocSecStopAge", 0 },
    { "txtPensionAge", 0 },
    { "txtPensionStopAge", 0 },
    { "txtAge1", 1 },
    { "txtRetAge1", 1 },
    { "txtSocSecAge1", 1 },
    { "txtSocSecStopAge1", 1 },
    { "txtPensionAge1", 1 },
    { "txtPensionStopAge1", 1 },
    { "txtEndIllustrationAge", -1 },
};
// The fields of a third of the table.
constexpr int kThirdFields = 5;

// The ages of the open plan a field, a save or a page shows; -1 where a
// person has none.
struct PlanAges
{
    std::int64_t end = -1;
    std::array<std::int64_t, 2> age { -1, -1 };
    std::array<std::int64_t, 2> birthYear { -1, -1 };
    std::array<double, 2> retAge { -1, -1 };
    std::array<double, 2> socSecStart { -1, -1 }, socSecStop { -1, -1 };
    std::array<double, 2> pensionStart { -1, -1 }, pensionStop { -1, -1 };
    bool operator==(const PlanAges&) const = default;
};

std::string describe(const PlanAges& a)
{
    QString text = QStringLiteral("end %1").arg(a.end);
    for (std::size_t p = 0; p < 2; ++p)
        text += QStringLiteral("; %1: age %2 born %3 retires %4, benefit %5-%6, pension %7-%8")
                    .arg(p ? "spouse" : "client")
                    .arg(a.age[p])
                    .arg(a.birthYear[p])
                    .arg(a.retAge[p])
                    .arg(a.socSecStart[p])
                    .arg(a.socSecStop[p])
                    .arg(a.pensionStart[p])
                    .arg(a.pensionStop[p]);
    return text.toStdString();
}

class AgeBoundsTest : public PlanEqualsScreenTest
{
protected:
    void SetUp() override
    {
        PlanEqualsScreenTest::SetUp();
        setEverySection(0);
        app().prtIncludeAssumptions = 1;
        // The cases read what the plan, the fields, the files and the pages
        // hold, not pixels: the main window is not painted.
        mainWindow()->setUpdatesEnabled(false);
    }

    EntryField* fieldNamed(const char* name) const { return mainWindow()->findChild<EntryField*>(QLatin1String(name)); }

    // The plan's ages, as its records and the persons' current ages hold them.
    static PlanAges planAges()
    {
        PlanAges a;
        a.end = qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            const std::shared_ptr<Client> person = p ? qv::gSpouse : qv::gClient;
            if (!person)
                continue;
            a.age[i] = qv::gAge[p];
            a.birthYear[i] = person->GetColumn(QStringLiteral("BirthYear")).toInt64();
            a.retAge[i] = person->GetColumn(QStringLiteral("RetAge")).toDouble();
            const auto socSec = p ? qv::gSocSec1 : qv::gSocSec0;
            const auto pension = p ? qv::gPension1 : qv::gPension0;
            a.socSecStart[i] = socSec->GetColumn(QStringLiteral("StartAge")).toDouble();
            a.socSecStop[i] = socSec->GetColumn(QStringLiteral("StopAge")).toDouble();
            a.pensionStart[i] = pension->GetColumn(QStringLiteral("StartAge")).toDouble();
            a.pensionStop[i] = pension->GetColumn(QStringLiteral("StopAge")).toDouble();
        }
        return a;
    }

    // The ages the main window's fields show (the birth years are the plan's).
    PlanAges screenAges() const
    {
        PlanAges a = planAges();
        const auto shown = [this](const char* name, int person) {
            return EntryField::readNumber(fieldNamed(person ? (QByteArray(name) + '1').constData() : name)->text());
        };
        a.end = static_cast<std::int64_t>(EntryField::readNumber(mainWindow()->txtEndIllustrationAge()->text()));
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (a.age[i] < 0)
                continue;
            a.age[i] = static_cast<std::int64_t>(shown("txtAge", p));
            a.retAge[i] = shown("txtRetAge", p);
            a.socSecStart[i] = shown("txtSocSecAge", p);
            a.socSecStop[i] = shown("txtSocSecStopAge", p);
            a.pensionStart[i] = shown("txtPensionAge", p);
            a.pensionStop[i] = shown("txtPensionStopAge", p);
        }
        return a;
    }

    // A column of a person's first row of a table in a saved file; -1 where
    // it holds none.
    static double personColumn(sqlite3* db, const char* column, const char* table, int person)
    {
        const Variant v = Storm::queryScalar(db,
            QStringLiteral("SELECT %1 FROM %2 WHERE ClientID = %3 ORDER BY ID LIMIT 1")
                .arg(QLatin1String(column), QLatin1String(table))
                .arg(person));
        return v.isNil() ? -1.0 : v.toDouble();
    }

    // The ages a saved file holds (its current ages those of the plan).
    static PlanAges fileAges(const QString& path)
    {
        PlanAges a = planAges();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return {};
        a.end = Storm::queryScalar(db, QStringLiteral("SELECT EndIllustrationAge FROM Plan")).toInt64();
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (a.age[i] < 0)
                continue;
            const auto of = [&](const char* column, const char* table) { return personColumn(db, column, table, p); };
            a.birthYear[i] = static_cast<std::int64_t>(of("BirthYear", "Client"));
            a.retAge[i] = of("RetAge", "Client");
            a.socSecStart[i] = of("StartAge", "SocSec");
            a.socSecStop[i] = of("StopAge", "SocSec");
            a.pensionStart[i] = of("StartAge", "Pension");
            a.pensionStop[i] = of("StopAge", "Pension");
        }
        sqlite3_close(db);
        return a;
    }

    // The figures the detailed report's Personal Information page prints
    // beside a label: the client's, then the spouse's, each time it stands.
    static QList<QStringList> printed(const QString& dump, const QString& label)
    {
        struct Text
        {
            double left, top;
            QString text;
        };
        std::vector<Text> texts;
        static const QRegularExpression line(QStringLiteral(R"re(^\s*text (\S+) (\S+) \S+ \S+ \[.*\] "(.*)"$)re"));
        for (const QString& l : dump.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = line.match(l);
            if (m.hasMatch())
                texts.push_back({ m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3) });
        }
        QList<QStringList> rows;
        for (const Text& t : texts) {
            if (t.text != label)
                continue;
            std::vector<const Text*> beside;
            for (const Text& v : texts)
                if (std::abs(v.top - t.top) < 0.5 && v.left > t.left)
                    beside.push_back(&v);
            std::sort(beside.begin(), beside.end(), [](const Text* a, const Text* b) { return a->left < b->left; });
            QStringList figures;
            for (const Text* v : beside)
                figures << v->text;
            rows << figures;
        }
        return rows;
    }

    // The ages the report's Personal Information page prints, the others the plan's.
    static PlanAges reportAges()
    {
        PlanAges a = planAges();
        const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, a.age[0], a.end);
        rptDetailReport report(snapshot);
        report.PageSetup();
        report.oDoc = std::make_shared<BKS_Shorts::Document>();
        report.SetupStyles();
        const QString dump = BKS_Shorts::dumpPage(*report.Assumptions(), report.oDoc.get());
        const QList<QStringList> current = printed(dump, QStringLiteral("Current Age:"));
        const QList<QStringList> retirement = printed(dump, QStringLiteral("Retirement Age:"));
        const QList<QStringList> starts = printed(dump, QStringLiteral("Start Age:"));
        if (current.size() != 1 || retirement.size() != 1 || starts.size() != 2)
            return {};
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (a.age[i] < 0)
                continue;
            if (current[0].size() <= p || retirement[0].size() <= p || starts[0].size() <= p || starts[1].size() <= p)
                return {};
            a.age[i] = current[0][p].toLongLong();
            a.retAge[i] = retirement[0][p].toDouble();
            a.socSecStart[i] = starts[0][p].toDouble();
            a.pensionStart[i] = starts[1][p].toDouble();
        }
        return a;
    }

    // The plan can be projected: the younger person has a year to the end,
    // each person retires from the current age to the year before the end
    // (a person at or past the end, whose ages run past it, at the current
    // age); the projection's first row is this year at the client's age.
    void expectProjectable(const PlanAges& a) const
    {
        EXPECT_LE(a.end, 117);
        std::int64_t younger = a.age[0];
        for (std::size_t p = 0; p < 2; ++p) {
            if (a.age[p] < 0)
                continue;
            younger = std::min(younger, a.age[p]);
            EXPECT_GE(a.age[p], 0) << p;
            // A spouse of 100 or more whose plan was opened retires at 99,
            // as the load keeps her (nothing raises a spouse's at the projection).
            if (p == 1 && a.age[p] >= 100) {
                EXPECT_GE(a.retAge[p], 99) << p;
            } else {
                EXPECT_LE(static_cast<double>(a.age[p]), a.retAge[p]) << p;
            }
            EXPECT_LE(a.retAge[p], static_cast<double>(std::max(a.end - 1, a.age[p]))) << p;
        }
        EXPECT_LE(younger, a.end);
        frmWorksheet2011* w = mainWindow();
        ASSERT_GE(w->sVal.lastRow(), 1);
        EXPECT_EQ(w->cell(1, QStringLiteral("year")), QDate::currentDate().year());
        EXPECT_EQ(w->cell(1, QStringLiteral("age0")), a.age[0]);
    }

    // Types the figure into the field as a person does: a click, the text
    // there removed, the figure typed (a field refuses what it does not take).
    void typeFigure(EntryField* field, const QString& figure)
    {
        QApplication::setActiveWindow(mainWindow());
        if (!field->isFocusedField())
            QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->isFocusedField()) << field->objectName().toStdString();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, figure);
    }

    // The ways of leaving the field; a saving way writes the file it names.
    struct AgeLeaving
    {
        const char* way;
        std::function<void(EntryField&, int page)> leave;
        bool saves = false;
        // Whether the way is there now: Save Client is a client file's command.
        std::function<bool()> available = [] { return true; };
    };
    std::vector<AgeLeaving> ageLeavings()
    {
        const auto click = [](QWidget* w) {
            ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        };
        return {
            { "Tab", [](EntryField& f, int) { QTest::keyClick(&f, Qt::Key_Tab); } },
            { "a click on another field",
                [this, click](EntryField&, int page) {
                    click(page == 2 ? static_cast<QWidget*>(mainWindow()->txtInflation())
                                    : fieldNamed(page ? "txtTaxBalance1" : "txtTaxBalance"));
                } },
            { "a click on a page tab",
                [this](EntryField&, int page) { ASSERT_NO_FATAL_FAILURE(clickTab(page == 0 ? 1 : 0)); } },
            { "a menu command (Social Security)",
                [this](EntryField&, int) {
                    menu::MenuBarView* bar = view();
                    QAction* action = bar->actionFor(bar->model()->find(QStringLiteral("menSSN")).get());
                    ASSERT_NE(action, nullptr);
                    ASSERT_TRUE(action->isEnabled());
                    action->trigger();
                } },
            { "Ctrl+S",
                [this](EntryField&, int) { press(Qt::Key_S, Qt::ControlModifier); },
                true,
                [] { return !qv::ClientFile.isEmpty(); } },
            { "Save As",
                [this](EntryField&, int) { press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
                true },
            { "the close box",
                [this](EntryField&, int) {
                    // A changed client file is asked about (Yes saves it);
                    // then the window goes and the program would end: the
                    // test keeps it, to look at what it ended with.
                    closeBox();
                    testing_support::settle();
                    if (!mainWindow()->isVisible()) {
                        if (QTimer* quit = harness->application->quitTimer())
                            quit->stop();
                        mainWindow()->show();
                        QApplication::setActiveWindow(mainWindow());
                    }
                } },
        };
    }

    // The figures typed into a field of the person (-1: the plan), from the
    // plan's ages: 0, 1, below the current age, the end less one, the end,
    // one more, the oldest living person's age, one more, three past any
    // end, nothing and letters.
    static QStringList figuresFor(const PlanAges& a, int person)
    {
        const std::int64_t age = a.age[static_cast<std::size_t>(std::max(person, 0))];
        return { QStringLiteral("0"),
            QStringLiteral("1"),
            QString::number(age - 5),
            QString::number(a.end - 1),
            QString::number(a.end),
            QString::number(a.end + 1),
            QStringLiteral("117"),
            QStringLiteral("118"),
            QStringLiteral("150"),
            QStringLiteral("725"),
            QStringLiteral("999"),
            QString(),
            QStringLiteral("ab") };
    }

    // The plan's ages as they were: records, current ages and the years
    // derived from the birth years, the fields, the already-retired mode
    // and the projection; the plan unchanged.
    void restore(
        const PlanAges& a, const std::array<std::int64_t, 2>& rbd, const std::array<std::int64_t, 2>& noPenalty)
    {
        frmWorksheet2011* w = mainWindow();
        w->clearControlFocus();
        const auto set = [](Storm::DBObject& record, const char* column, double value) {
            record.SetColumn(QLatin1String(column), calc::plan::storedNumber(value));
        };
        set(*qv::gPlan, "EndIllustrationAge", static_cast<double>(a.end));
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            Client& person = *(p ? qv::gSpouse : qv::gClient);
            qv::gAge[p] = a.age[i];
            qv::RBDYear[p] = rbd[i];
            qv::NoPenaltyYear[p] = noPenalty[i];
            set(person, "BirthYear", static_cast<double>(a.birthYear[i]));
            set(person, "RetAge", a.retAge[i]);
            set(*(p ? qv::gSocSec1 : qv::gSocSec0), "StartAge", a.socSecStart[i]);
            set(*(p ? qv::gSocSec1 : qv::gSocSec0), "StopAge", a.socSecStop[i]);
            set(*(p ? qv::gPension1 : qv::gPension0), "StartAge", a.pensionStart[i]);
            set(*(p ? qv::gPension1 : qv::gPension0), "StopAge", a.pensionStop[i]);
            const QString suffix = p ? QStringLiteral("1") : QString();
            // A field that shows its figure already is left as it is.
            const auto show = [&](const char* field, double value) {
                EntryField* f = fieldNamed((QLatin1String(field) + suffix).toLatin1().constData());
                const QString text = QString::number(value, 'g', 15);
                if (f->text() != text || f->mUserEnteredValue != text)
                    f->SetValue(text);
            };
            show("txtAge", static_cast<double>(a.age[i]));
            show("txtRetAge", a.retAge[i]);
            show("txtSocSecAge", a.socSecStart[i]);
            show("txtSocSecStopAge", a.socSecStop[i]);
            show("txtPensionAge", a.pensionStart[i]);
            show("txtPensionStopAge", a.pensionStop[i]);
        }
        if (EntryField* end = w->txtEndIllustrationAge(); end->text() != QString::number(a.end))
            end->SetValue(QString::number(a.end));
        w->showAlreadyRetiredMode();
        w->CalcFuture();
        w->setContentsChanged(false);
    }

    // Every row of the table on the plan as it stands now, each from that
    // plan again: a row that leaves the plan open as it was (with no file,
    // or with a file) has its ages put back; one that does not (a Save As
    // with no file, a close that closed the file) has it loaded again by
    // `reload`.
    void runTable(const std::function<void()>& reload, std::span<const AgeField> fields)
    {
        const QDir documents(harness->seams.folders->documents());
        frmWorksheet2011* w = mainWindow();
        const PlanAges start = planAges();
        ASSERT_GE(start.age[1], 0) << "the plan has a spouse";
        const bool withFile = !qv::ClientFile.isEmpty();
        const std::array<std::int64_t, 2> rbd { qv::RBDYear[0], qv::RBDYear[1] };
        const std::array<std::int64_t, 2> noPenalty { qv::NoPenaltyYear[0], qv::NoPenaltyYear[1] };
        // The menu bar's items as the plan open has them enabled.
        view()->refresh();
        const auto reset = [&] {
            if (qv::ClientFile.isEmpty() == withFile) {
                reload();
                view()->refresh();
            } else if (planAges() != start || screenAges() != start) {
                restore(start, rbd, noPenalty);
            }
            mainWindow()->setContentsChanged(false);
            ASSERT_EQ(planAges(), start) << describe(planAges());
            ASSERT_EQ(screenAges(), start) << describe(screenAges());
        };
        // The report's page is made from the plan's ages: once made for
        // ages, it is that page again.
        std::vector<PlanAges> printedRight;
        const auto expectPrinted = [&](const PlanAges& plan) {
            if (std::find(printedRight.begin(), printedRight.end(), plan) != printedRight.end())
                return;
            const PlanAges printed = reportAges();
            EXPECT_EQ(printed, plan) << describe(printed) << "\n" << describe(plan);
            if (printed == plan)
                printedRight.push_back(plan);
        };
        // What a row wrote goes, so that the folders do not grow with the table.
        const auto removeWritten = [](const QString& saved) {
            QFile::remove(saved);
            QDir backups(qv::GetBackupsFolderPath());
            for (const QString& name : backups.entryList(QDir::Files))
                backups.remove(name);
        };

        int n = 0;
        for (const AgeField& af : fields) {
            const int page = af.person < 0 ? 2 : af.person;
            for (const QString& figure : figuresFor(start, af.person)) {
                for (const AgeLeaving& leaving : ageLeavings()) {
                    SCOPED_TRACE(QStringLiteral("%1 <- '%2', %3")
                                     .arg(QLatin1String(af.name), figure, QLatin1String(leaving.way))
                                     .toStdString());
                    // With no client file Save Client is no command (its key does nothing).
                    if (!leaving.available())
                        continue;
                    w->tTabStrip()->setValue(page);
                    EntryField* f = fieldNamed(af.name);
                    ASSERT_NE(f, nullptr);
                    // The current age can be typed only while no client file is open.
                    if (qv::ClientFile.isEmpty() && f->objectName().startsWith(QLatin1String("txtAge")))
                        f->setReadOnly(false);
                    dialogs->shown.clear();
                    harness->seams.reporter->reports.clear();
                    const QString saved = documents.absoluteFilePath(QStringLiteral("Ages%1.kx8").arg(++n));
                    dialogs->setNextPath(saved);
                    const QString openFile = qv::ClientFile;
                    ASSERT_NO_FATAL_FAILURE(typeFigure(f, figure));
                    leaving.leave(*f, page);
                    testing_support::settle();
                    // A figure handed back holds; its field shows the plan.
                    const bool held = f->holdsFigure();

                    const PlanAges plan = planAges();
                    expectProjectable(plan);
                    EXPECT_EQ(screenAges(), plan) << describe(screenAges()) << "\n" << describe(plan);
                    expectPrinted(plan);
                    if ((leaving.saves && !held) || savedAtClose) {
                        const QString written = savedAtClose ? openFile : qv::ClientFile;
                        // A file saved under a new name is opened, and the
                        // load keeps a retirement age at most 99: a spouse of
                        // 100 or more retires at 99 once opened, as the file
                        // opened again has her (the client's is raised to the
                        // age again by the projection's check of it).
                        PlanAges opened = fileAges(written);
                        if (!savedAtClose && qv::ClientFile != openFile)
                            opened.retAge[1] = std::min(opened.retAge[1], 99.0);
                        EXPECT_EQ(opened, plan) << describe(opened) << "\n" << describe(plan);
                    }
                    savedAtClose = false;
                    EXPECT_TRUE(harness->seams.reporter->reports.empty());
                    for (const auto& box : dialogs->shown)
                        EXPECT_NE(box.title, QStringLiteral("Ages Changed")) << box.text.toStdString();
                    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('|').toStdString();
                    unexpected.clear();
                    if (held)
                        QTest::keyClick(f, Qt::Key_Tab);
                    if (leaving.saves)
                        removeWritten(saved);
                    ASSERT_NO_FATAL_FAILURE(reset());
                }
            }
        }
    }

    // The questions a row may bring: where files go (Yes, once), and the
    // close box's save question (Yes); any other is named.
    QStringList unexpected;
    bool savedAtClose = false;
    std::unique_ptr<ModalUser<QWidget>> user = std::make_unique<ModalUser<QWidget>>([this](QWidget& box) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        if (message && message->text().contains(QStringLiteral("default location"))) {
            message->button(QMessageBox::Yes)->click();
        } else if (message && message->text() == kSaveQuestion) {
            savedAtClose = true;
            message->button(QMessageBox::Yes)->click();
        } else {
            answerTheBox(box, false, unexpected);
        }
    });
};

// The table in thirds that run side by side: each with no client file (the
// default plan) or with Ada's file, for a third of the fields.
struct TableThird
{
    bool withFile;
    int fields; // the first field of the third, in kAgeFields; the third holds the next few
};

class AgeTableTest : public AgeBoundsTest, public ::testing::WithParamInterface<TableThird>
{
};

TEST_P(AgeTableTest, EveryAgeFieldTimesEveryFigureTimesEveryWayOfLeavingKeepsThePlanProjectable)
{
    frmWorksheet2011* w = mainWindow();
    const auto toDefaults = [w] {
        w->clearControlFocus();
        w->setContentsChanged(false);
        ASSERT_TRUE(w->returnToDefaults());
        ASSERT_TRUE(qv::ClientFile.isEmpty());
    };
    const auto toAda = [this, w] {
        w->setContentsChanged(false);
        QFile::remove(clientFile);
        testing_support::writeClientFile(clientFile, plan());
        ASSERT_TRUE(harness->application->OpenDocument(clientFile, false));
    };
    const TableThird third = GetParam();
    const std::span<const AgeField> all(kAgeFields);
    const auto fields = all.subspan(
        std::size_t(third.fields), std::min<std::size_t>(kThirdFields, all.size() - std::size_t(third.fields)));
    if (third.withFile) {
        runTable(toAda, fields);
    } else {
        ASSERT_NO_FATAL_FAILURE(toDefaults());
        runTable(toDefaults, fields);
    }
}

INSTANTIATE_TEST_SUITE_P(Thirds,
    AgeTableTest,
    ::testing::Values(TableThird { false, 0 },
        TableThird { false, kThirdFields },
        TableThird { false, 2 * kThirdFields },
        TableThird { true, 0 },
        TableThird { true, kThirdFields },
        TableThird { true, 2 * kThirdFields }),
    [](const ::testing::TestParamInfo<TableThird>& third) {
        return std::string(third.param.withFile ? "WithAFile" : "WithoutAFile") + "FromField"
            + std::to_string(third.param.fields + 1);
    });

// A client file and the defaults file as an earlier program wrote them
// after a current age of 725 was typed (born 1301, retiring at 725) each
// open as a plan that can be projected, with one box that names the file
// and what was changed; the projection's check of the age then raises the
// retirement age the load held at 99 to the age, in its own box. A save
// writes the plan as it opened.
TEST_F(AgeBoundsTest, AFileAndTheDefaultsHoldingAnAgeOf725OpenWithinTheBoundsAndSaySo)
{
    frmWorksheet2011* w = mainWindow();
    const int year = QDate::currentDate().year();
    const auto expectAgeChecked = [&](const auto& box) {
        EXPECT_EQ(box.title, QStringLiteral("Age"));
        EXPECT_EQ(box.text, QStringLiteral("Age cannot be greater than Retirement Age."));
    };
    const auto expectOpenedWithin = [&](const QString& fileName) {
        ASSERT_EQ(dialogs->shown.size(), 2u);
        expectAgeChecked(dialogs->shown.back());
        const auto& box = dialogs->shown.front();
        EXPECT_EQ(box.title, QStringLiteral("Ages Changed"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral(
            "The plan in \"%1\" holds an End Illustration at Age that leaves the Client's Current Age of ")
                                            .arg(fileName)))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("Client's year of birth: 1301, now %1").arg(year - 110)))
            << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("Retirement Age"))) << box.text.toStdString();
        const PlanAges plan = planAges();
        expectProjectable(plan);
        EXPECT_EQ(screenAges(), plan) << describe(screenAges()) << "\n" << describe(plan);
        EXPECT_EQ(reportAges(), plan) << describe(reportAges()) << "\n" << describe(plan);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('|').toStdString();
    };
    testing_support::ClientFilePlan aged = plan();
    aged.client.push_back({ "BirthYear", whole(1301) });
    aged.client.push_back({ "RetAge", whole(725) });

    const QString file = QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("Ada725.kx8"));
    testing_support::writeClientFile(file, aged);
    dialogs->shown.clear();
    ASSERT_TRUE(harness->application->OpenDocument(file, false));
    ASSERT_NO_FATAL_FAILURE(expectOpenedWithin(QStringLiteral("Ada725.kx8")));
    const PlanAges opened = planAges();
    EXPECT_EQ(opened.birthYear[0], year - 110);
    w->setContentsChanged(true);
    press(Qt::Key_S, Qt::ControlModifier);
    testing_support::settle();
    EXPECT_EQ(fileAges(file), opened) << describe(fileAges(file));
    // Opened again, the bounds say nothing more; the load holds the
    // retirement age at 99 again, and the check raises it again.
    dialogs->shown.clear();
    ASSERT_TRUE(harness->application->OpenDocument(file, false));
    EXPECT_EQ(planAges(), opened) << describe(planAges());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    expectAgeChecked(dialogs->shown.front());

    // The defaults file, loaded when the client file is closed.
    const QString defaults = qv::GetDefaultsFileLoad();
    w->setContentsChanged(false);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(defaults).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "UPDATE Client SET BirthYear = 1301, RetAge = 725 WHERE ClientID = 0", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    dialogs->shown.clear();
    ASSERT_TRUE(w->returnToDefaults());
    ASSERT_NO_FATAL_FAILURE(expectOpenedWithin(QFileInfo(defaults).fileName()));
    // Save As Default Data writes the plan as it opened.
    const PlanAges defaultPlan = planAges();
    dialogs->shown.clear();
    ASSERT_TRUE(w->_FileSaveDefaults_Action());
    EXPECT_EQ(fileAges(defaults), defaultPlan) << describe(fileAges(defaults));
}

// The detailed report's Personal Information page, printed to a PDF, states
// the current ages typed on the main window: 70 over a retirement age of
// 65 for the client, and for the spouse on the Spouse page.
TEST_F(AgeBoundsTest, ThePrintedPersonalInformationPageStatesTheAgesTyped)
{
    frmWorksheet2011* w = mainWindow();
    w->setContentsChanged(false);
    ASSERT_TRUE(w->returnToDefaults());
    for (const char* name : { "txtAge", "txtAge1" }) {
        EntryField* age = fieldNamed(name);
        w->tTabStrip()->setValue(QByteArray(name).endsWith('1') ? 1 : 0);
        age->setReadOnly(false);
        ASSERT_NO_FATAL_FAILURE(typeFigure(age, QStringLiteral("70")));
        QTest::keyClick(age, Qt::Key_Tab);
        testing_support::settle();
    }
    ASSERT_EQ(qv::gAge[0], 70);
    ASSERT_EQ(qv::gAge[1], 70);
    const QString text = printedDetailedReport(QStringLiteral("Ages.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Current Age:\\s+70\\s+70\\s")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Retirement Age:\\s+70\\s+70\\s"))))
        << text.toStdString();
}

// ---------------------------------------------------------------------------
// A typed age that moves other figures (a retirement age, a start age it has
// passed) names each in its box with its new value; the moved figures stay
// when the age is typed back, as the box said they are.

// The figures of a person a box may name as moved: the field that shows
// each (the client's; the spouse's ends in 1) and the words that name it.
struct MovableFigure
{
    const char* field;
    const char* caption;
    std::array<double, 2> PlanAges::*member;
};
const MovableFigure kMovable[] = {
    { "txtRetAge", "Retirement Age", &PlanAges::retAge },
    { "txtSocSecAge", "Social Security Start Age", &PlanAges::socSecStart },
    { "txtPensionAge", "Pension Start Age", &PlanAges::pensionStart },
};

// Ada is 55, retires at 60 and draws Social Security from 62 and her pension
// from 65; Bo is 67, retired, and draws both from 67 ($24,000 a year); the
// plan ends at 96. Both were born on 1 January, so their ages are the years
// since.
struct StartAgesPlan
{
    std::array<std::int64_t, 2> age { 55, 67 };
    std::array<std::int64_t, 2> retAge { 60, 67 };
    std::array<std::int64_t, 2> socSecStart { 62, 67 };
    std::array<std::int64_t, 2> pensionStart { 65, 67 };
    std::array<std::int64_t, 2> stop { 90, 95 };
    std::int64_t end = 96;
};

class TypedAgesMoveTest : public AgeBoundsTest
{
protected:
    static std::int64_t bornIn(std::int64_t age) { return QDate::currentDate().year() - age; }

    testing_support::ClientFilePlan plan() const override
    {
        const StartAgesPlan a;
        testing_support::ClientFilePlan p = AgeBoundsTest::plan();
        p.plan.push_back({ "EndIllustrationAge", whole(a.end) });
        const auto person = [&](testing_support::Columns& columns, std::size_t i) {
            columns.push_back({ "BirthYear", whole(bornIn(a.age[i])) });
            columns.push_back({ "Birthmonth", whole(1) });
            columns.push_back({ "Birthday", whole(1) });
            columns.push_back({ "RetAge", whole(a.retAge[i]) });
        };
        person(p.client, 0);
        person(p.spouse, 1);
        const auto benefit = [&](testing_support::Columns& columns, std::int64_t start, std::size_t i) {
            columns.push_back({ "StartAge", whole(start) });
            columns.push_back({ "StopAge", whole(a.stop[i]) });
            columns.push_back({ "AnnualStart", whole(24000) });
        };
        benefit(p.socSec0, a.socSecStart[0], 0);
        benefit(p.socSec1, a.socSecStart[1], 1);
        benefit(p.pension0, a.pensionStart[0], 0);
        benefit(p.pension1, a.pensionStart[1], 1);
        return p;
    }

    // The same plan as the defaults file holds it, opened as the default
    // plan (no client file: the current ages are typed).
    void toDefaultPlan()
    {
        const StartAgesPlan a;
        frmWorksheet2011* w = mainWindow();
        w->clearControlFocus();
        w->setContentsChanged(false);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(qv::GetDefaultsFileLoad()).constData(), &db), SQLITE_OK);
        QStringList sql { QStringLiteral("UPDATE Plan SET EndIllustrationAge = %1").arg(a.end) };
        for (std::size_t i = 0; i < 2; ++i) {
            sql << QStringLiteral("UPDATE Client SET BirthYear = %1, Birthmonth = 1, Birthday = 1, RetAge = %2 "
                                  "WHERE ClientID = %3")
                       .arg(bornIn(a.age[i]))
                       .arg(a.retAge[i])
                       .arg(i);
            sql << QStringLiteral(
                "UPDATE SocSec SET StartAge = %1, StopAge = %2, AnnualStart = 24000 WHERE ClientID = %3")
                       .arg(a.socSecStart[i])
                       .arg(a.stop[i])
                       .arg(i);
            sql << QStringLiteral(
                "UPDATE Pension SET StartAge = %1, StopAge = %2, AnnualStart = 24000 WHERE ClientID = %3")
                       .arg(a.pensionStart[i])
                       .arg(a.stop[i])
                       .arg(i);
        }
        for (const QString& statement : sql)
            ASSERT_EQ(sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
                << statement.toStdString();
        sqlite3_close(db);
        ASSERT_TRUE(w->returnToDefaults());
        ASSERT_TRUE(qv::ClientFile.isEmpty());
        dialogs->shown.clear();
    }

    // The lines that name each figure moved from `before` to `after`, other
    // than the one typed into the field named `typed`.
    static QStringList movedLines(const PlanAges& before, const PlanAges& after, const QString& typed)
    {
        QStringList lines;
        for (std::size_t p = 0; p < 2; ++p) {
            for (const MovableFigure& f : kMovable) {
                const QString field = QLatin1String(f.field) + (p ? QStringLiteral("1") : QString());
                const double is = (after.*f.member)[p];
                if (field != typed && (before.*f.member)[p] != is)
                    lines << QStringLiteral("The %1 %2 is now %3.")
                                 .arg(p ? QStringLiteral("Spouse's") : QStringLiteral("Client's"),
                                     QLatin1String(f.caption))
                                 .arg(is);
            }
        }
        return lines;
    }

    // The lines of the boxes shown that name a figure as moved.
    QStringList namedLines() const
    {
        static const QRegularExpression named(QStringLiteral("^The (Client|Spouse)'s .+ is now .+\\.$"));
        QStringList lines;
        for (const auto& box : dialogs->shown)
            for (const QString& line : box.text.split(QLatin1Char('\n')))
                if (named.match(line).hasMatch())
                    lines << line;
        return lines;
    }

    // After a step: every figure it moved but was not typed is named in a box
    // with its new value, and every figure named moved so; nothing else but
    // the figure typed changed (a current age typed moves the birth year by
    // as much); the plan is the screen, the report's page and, once `save`
    // has written it, the file `save` gives.
    void expectToldAndKept(const PlanAges& before, const QString& typed, const std::function<QString()>& save)
    {
        const PlanAges after = planAges();
        EXPECT_EQ(namedLines(), movedLines(before, after, typed)) << describe(before) << "\n" << describe(after);
        // The figures no box names stay, but for the one typed.
        PlanAges unnamed = after;
        for (std::size_t p = 0; p < 2; ++p)
            for (const MovableFigure& f : kMovable)
                (unnamed.*f.member)[p] = (before.*f.member)[p];
        PlanAges expected = before;
        for (std::size_t p = 0; p < 2; ++p) {
            const auto is = [&typed, p](const char* field) {
                return typed == QLatin1String(field) + (p ? QStringLiteral("1") : QString());
            };
            if (is("txtAge")) {
                expected.age[p] = after.age[p];
                expected.birthYear[p] = after.birthYear[p];
            }
            if (is("txtSocSecStopAge"))
                expected.socSecStop[p] = after.socSecStop[p];
            if (is("txtPensionStopAge"))
                expected.pensionStop[p] = after.pensionStop[p];
        }
        if (typed == QLatin1String("txtEndIllustrationAge"))
            expected.end = after.end;
        EXPECT_EQ(unnamed, expected) << describe(unnamed) << "\n" << describe(expected);
        expectProjectable(after);
        EXPECT_EQ(screenAges(), after) << describe(screenAges()) << "\n" << describe(after);
        EXPECT_EQ(reportAges(), after) << describe(reportAges()) << "\n" << describe(after);
        const QString written = save();
        EXPECT_EQ(fileAges(written), after) << describe(fileAges(written)) << "\n" << describe(after);
        for (const auto& box : dialogs->shown)
            EXPECT_NE(box.title, QStringLiteral("Ages Changed")) << box.text.toStdString();
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('|').toStdString();
        unexpected.clear();
    }

    // The figure typed into the field and left with Tab; then checked as
    // expectToldAndKept says.
    void typeStep(const char* name, const QString& figure, const std::function<QString()>& save)
    {
        SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(QLatin1String(name), figure).toStdString());
        EntryField* f = fieldNamed(name);
        ASSERT_NE(f, nullptr);
        mainWindow()->tTabStrip()->setValue(QByteArray(name) == "txtEndIllustrationAge" ? 2
                : QByteArray(name).endsWith('1')                                        ? 1
                                                                                        : 0);
        if (qv::ClientFile.isEmpty() && QByteArray(name).startsWith("txtAge"))
            f->setReadOnly(false);
        const PlanAges before = planAges();
        dialogs->shown.clear();
        ASSERT_NO_FATAL_FAILURE(typeFigure(f, figure));
        QTest::keyClick(f, Qt::Key_Tab);
        testing_support::settle();
        ASSERT_FALSE(f->holdsFigure());
        expectToldAndKept(before, QLatin1String(name), save);
    }

    // Client Information opened from its menu command, the person's birth
    // date typed as 1 January of the year, Continue.
    void enterBirthYear(int person, std::int64_t year)
    {
        bool opened = false;
        utility::setWindowRunner([&](QWidget& w) {
            opened = true;
            w.show();
            QApplication::setActiveWindow(&w);
            auto* info = dynamic_cast<frmClientInfo*>(&w);
            ASSERT_NE(info, nullptr);
            info->monthCombo(person)->setCurrentIndex(0);
            info->dayCombo(person)->setCurrentIndex(0);
            info->txtBirthYear(person)->setText(QString::number(year));
            info->cmdOK()->click();
            EXPECT_FALSE(w.isVisible()) << "the window is still open";
            w.hide();
        });
        mainWindow()->_mnuCurrentClient_Action();
        utility::setWindowRunner(nullptr);
        QApplication::setActiveWindow(mainWindow());
        testing_support::settle();
        EXPECT_TRUE(opened);
    }

    // The birth year given through Client Information, Continue; checked as
    // expectToldAndKept says, the notice titled as the window.
    void birthDateStep(int person, std::int64_t age, const std::function<QString()>& save)
    {
        SCOPED_TRACE(QStringLiteral("%1 born %2 years ago").arg(person ? "spouse" : "client").arg(age).toStdString());
        const PlanAges before = planAges();
        dialogs->shown.clear();
        ASSERT_NO_FATAL_FAILURE(enterBirthYear(person, bornIn(age)));
        EXPECT_EQ(planAges().age[std::size_t(person)], age);
        for (const auto& box : dialogs->shown)
            EXPECT_EQ(box.title, QStringLiteral("Client Information")) << box.text.toStdString();
        expectToldAndKept(before, QLatin1String(person ? "txtAge1" : "txtAge"), save);
    }

    // A figure of the field past a start age of its person (or, for the end
    // of the illustration, past every start age): past the person's latest
    // start age by nine years, as a transposed 67 is 76.
    static QString pastAStartAge(const char* name, const PlanAges& a)
    {
        if (QByteArray(name) == "txtEndIllustrationAge")
            return QStringLiteral("90");
        const std::size_t p = QByteArray(name).endsWith('1') ? 1 : 0;
        return QString::number(std::max(a.socSecStart[p], a.pensionStart[p]) + 9);
    }
    // The figure the field showed before.
    QString shownIn(const char* name) const { return fieldNamed(name)->text(); }
    // The texts of the boxes shown with the title.
    QStringList boxesTitled(const char* title) const
    {
        QStringList texts;
        for (const auto& box : dialogs->shown)
            if (box.title == QLatin1String(title))
                texts << box.text;
        return texts;
    }
};

TEST_F(TypedAgesMoveTest, EveryAgeFieldTypedPastAStartAgeAndBackNamesEveryFigureItMovesWithoutAFile)
{
    ASSERT_NO_FATAL_FAILURE(toDefaultPlan());
    const QString defaults = qv::GetDefaultsFileLoad();
    const auto saveDefaults = [this, defaults] {
        EXPECT_TRUE(mainWindow()->_FileSaveDefaults_Action());
        return defaults;
    };
    for (const AgeField& af : kAgeFields) {
        const QString back = shownIn(af.name);
        ASSERT_NO_FATAL_FAILURE(typeStep(af.name, pastAStartAge(af.name, planAges()), saveDefaults));
        ASSERT_NO_FATAL_FAILURE(typeStep(af.name, back, saveDefaults));
    }
    // The case as a person meets it: Bo's 67 typed as 76, then 67 again. The
    // box named the retirement age and both start ages; typed back, the age
    // moves nothing, and they stay at 76 as the box said.
    ASSERT_NO_FATAL_FAILURE(toDefaultPlan());
    ASSERT_NO_FATAL_FAILURE(typeStep("txtAge1", QStringLiteral("76"), saveDefaults));
    ASSERT_EQ(boxesTitled("Age"),
        QStringList { QStringLiteral(
            "Age cannot be greater than Retirement Age.\n\nThe Spouse's Retirement Age is now 76.\n"
            "The Spouse's Social Security Start Age is now 76.\nThe Spouse's Pension Start Age is now 76.") });
    ASSERT_NO_FATAL_FAILURE(typeStep("txtAge1", QStringLiteral("67"), saveDefaults));
    EXPECT_TRUE(boxesTitled("Age").isEmpty());
    const PlanAges kept = planAges();
    EXPECT_EQ(kept.retAge[1], 76);
    EXPECT_EQ(kept.socSecStart[1], 76);
    EXPECT_EQ(kept.pensionStart[1], 76);
    // Ada's age typed past her start ages but not her retirement age: the
    // box says the benefits have started, and names them.
    ASSERT_NO_FATAL_FAILURE(typeStep("txtRetAge", QStringLiteral("70"), saveDefaults));
    ASSERT_NO_FATAL_FAILURE(typeStep("txtAge", QStringLiteral("66"), saveDefaults));
    EXPECT_EQ(boxesTitled("Age"),
        QStringList { QStringLiteral("The Client's Current Age is past a Start Age: the benefit has started.\n\n"
                                     "The Client's Social Security Start Age is now 66.\n"
                                     "The Client's Pension Start Age is now 66.") });
}

TEST_F(TypedAgesMoveTest, EveryAgeFieldAndBirthDatePastAStartAgeAndBackNamesEveryFigureItMovesWithAFile)
{
    frmWorksheet2011* w = mainWindow();
    const auto save = [this, w] {
        w->setContentsChanged(true);
        press(Qt::Key_S, Qt::ControlModifier);
        testing_support::settle();
        return qv::ClientFile;
    };
    // The current ages come from the birth dates: their fields are Client Information's.
    for (const AgeField& af : kAgeFields) {
        if (QByteArray(af.name).startsWith("txtAge"))
            continue;
        const QString back = shownIn(af.name);
        ASSERT_NO_FATAL_FAILURE(typeStep(af.name, pastAStartAge(af.name, planAges()), save));
        ASSERT_NO_FATAL_FAILURE(typeStep(af.name, back, save));
    }
    // A birth date giving an age past the start ages, then the right one again.
    for (int person : { 0, 1 }) {
        const std::int64_t age = planAges().age[std::size_t(person)];
        ASSERT_NO_FATAL_FAILURE(birthDateStep(person, age + 9, save));
        EXPECT_FALSE(dialogs->shown.empty());
        ASSERT_NO_FATAL_FAILURE(birthDateStep(person, age, save));
        EXPECT_TRUE(dialogs->shown.empty());
    }
}

// ---------------------------------------------------------------------------
// A household's ages as the projection runs them: one row a year until the
// younger person reaches the end, an older person's ages running past it,
// whoever is the older; and the figures the end, a birth date and the
// projection's start move, each named once, nothing else moved.

// A person of a household's file, born on 1 January `age` years ago.
struct HouseholdPerson
{
    std::int64_t age = -1; // -1: no such person
    std::int64_t retAge = 0;
    std::int64_t pay = 0;
    std::int64_t socSecStart = 0;
    std::int64_t pensionStart = 0;
};
struct Household
{
    std::int64_t end = 0;
    HouseholdPerson client;
    HouseholdPerson spouse;
};

// The figures of a household a step may move, as a saved file holds them.
struct HouseholdFigures
{
    std::int64_t end = 0;
    std::array<double, 2> retAge { -1, -1 }, pay { -1, -1 }, socSecStart { -1, -1 }, pensionStart { -1, -1 };
    bool operator==(const HouseholdFigures&) const = default;
};

// A line for each figure that differs from `before` to `after`, in the words
// of the notices ("The Spouse's Retirement Age is now 84."), sorted.
QStringList movedFigureLines(const HouseholdFigures& before, const HouseholdFigures& after)
{
    QStringList lines;
    if (before.end != after.end)
        lines << QStringLiteral("End Illustration at Age is now %1.").arg(after.end);
    for (std::size_t p = 0; p < 2; ++p) {
        const QString whose = p ? QStringLiteral("Spouse's") : QStringLiteral("Client's");
        const auto line = [&](const std::array<double, 2> HouseholdFigures::*figure, const char* caption) {
            if ((before.*figure)[p] != (after.*figure)[p])
                lines << QStringLiteral("The %1 %2 is now %3.")
                             .arg(whose, QLatin1String(caption))
                             .arg((after.*figure)[p], 0, 'g', 15);
        };
        line(&HouseholdFigures::retAge, "Retirement Age");
        line(&HouseholdFigures::pay, "Job Income");
        line(&HouseholdFigures::socSecStart, "Social Security Start Age");
        line(&HouseholdFigures::pensionStart, "Pension Start Age");
    }
    lines.sort();
    return lines;
}

class HouseholdAgesTest : public TypedAgesMoveTest
{
protected:
    // The household's client file in the documents folder. Writing it resets
    // the data layer's globals, the one that names the main window to the
    // editors among them.
    QString writeHousehold(const QString& name, const Household& h) const
    {
        testing_support::ClientFilePlan p;
        p.plan = { { "EndIllustrationAge", whole(h.end) }, { "RetGoal", whole(52000) } };
        const auto person = [](const char* first, const HouseholdPerson& who) {
            return testing_support::Columns { { "FirstName", Variant(QString::fromLatin1(first)) },
                { "ClientFullName", Variant(QStringLiteral("Ada and Bo Marsh")) },
                { "BirthYear", whole(bornIn(who.age)) },
                { "Birthmonth", whole(1) },
                { "Birthday", whole(1) },
                { "RetAge", whole(who.retAge) },
                { "JobIncome", whole(who.pay) } };
        };
        const auto benefit = [](std::int64_t start) {
            return testing_support::Columns {
                { "StartAge", whole(start) }, { "StopAge", whole(117) }, { "AnnualStart", whole(12000) }
            };
        };
        p.client = person("Ada", h.client);
        p.socSec0 = benefit(h.client.socSecStart);
        p.pension0 = benefit(h.client.pensionStart);
        if (h.spouse.age >= 0) {
            p.spouse = person("Bo", h.spouse);
            p.socSec1 = benefit(h.spouse.socSecStart);
            p.pension1 = benefit(h.spouse.pensionStart);
        }
        const QString path = QDir(harness->seams.folders->documents()).absoluteFilePath(name);
        QFile::remove(path);
        testing_support::writeClientFile(path, p);
        qv::theWorksheet2011 = mainWindow();
        return path;
    }

    static HouseholdFigures savedFigures(const QString& path)
    {
        HouseholdFigures f;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return f;
        f.end = Storm::queryScalar(db, QStringLiteral("SELECT EndIllustrationAge FROM Plan")).toInt64();
        const struct
        {
            std::array<double, 2> HouseholdFigures::*figure;
            const char* column;
            const char* table;
        } columns[] = {
            { &HouseholdFigures::retAge, "RetAge", "Client" },
            { &HouseholdFigures::pay, "JobIncome", "Client" },
            { &HouseholdFigures::socSecStart, "StartAge", "SocSec" },
            { &HouseholdFigures::pensionStart, "StartAge", "Pension" },
        };
        for (int p = 0; p < 2; ++p)
            if (personColumn(db, "ClientID", "Client", p) >= 0)
                for (const auto& c : columns)
                    (f.*c.figure)[static_cast<std::size_t>(p)] = personColumn(db, c.column, c.table, p);
        sqlite3_close(db);
        return f;
    }

    // The file opened as one handed to the program; Client Information,
    // which the opening shows, left with Cancel.
    void openHousehold(const QString& path)
    {
        utility::setWindowRunner([](QWidget& w) {
            w.show();
            if (auto* info = dynamic_cast<frmClientInfo*>(&w))
                info->cmdCancel()->click();
            w.hide();
        });
        mainWindow()->setContentsChanged(false);
        dialogs->shown.clear();
        const bool opened = harness->application->OpenDocument(path, false);
        utility::setWindowRunner(nullptr);
        QApplication::setActiveWindow(mainWindow());
        testing_support::settle();
        ASSERT_TRUE(opened);
    }

    // Ctrl+S on the plan as it stands; the file it wrote.
    QString saveNow()
    {
        mainWindow()->setContentsChanged(true);
        press(Qt::Key_S, Qt::ControlModifier);
        testing_support::settle();
        return qv::ClientFile;
    }

    // The boxes shown since the last look, as "title: text".
    QStringList boxesShown() const
    {
        QStringList boxes;
        for (const auto& box : dialogs->shown)
            boxes << box.title + QStringLiteral(": ") + box.text;
        return boxes;
    }

    // The projection holds the rows of the years from this one until the
    // younger person reaches the end, and none beyond.
    void expectRows(std::int64_t rows) const
    {
        frmWorksheet2011* w = mainWindow();
        const double year = QDate::currentDate().year();
        EXPECT_EQ(w->cell(1, QStringLiteral("year")), year);
        EXPECT_EQ(w->cell(rows, QStringLiteral("year")), year + static_cast<double>(rows - 1));
        EXPECT_EQ(w->cell(rows + 1, QStringLiteral("year")), 0.0);
    }

    // The end typed and left with Tab: taken, or handed back with the box
    // `refused` (the field then left again). The boxes it brought.
    QStringList typeEnd(std::int64_t end, const char* refused = nullptr)
    {
        SCOPED_TRACE(QStringLiteral("End <- %1").arg(end).toStdString());
        frmWorksheet2011* w = mainWindow();
        w->tTabStrip()->setValue(2);
        EntryField* f = w->txtEndIllustrationAge();
        const auto earlier = static_cast<qsizetype>(dialogs->shown.size());
        typeFigure(f, QString::number(end));
        QTest::keyClick(f, Qt::Key_Tab);
        testing_support::settle();
        const QStringList boxes = boxesShown().mid(earlier);
        EXPECT_EQ(f->holdsFigure(), refused != nullptr);
        if (refused) {
            EXPECT_EQ(boxes.join('\n').toStdString(), refused);
            QTest::keyClick(f, Qt::Key_Tab);
            testing_support::settle();
        }
        return boxes;
    }
};

// Couples whose older person is the spouse or the client (90, 99, 100, 105
// and 110 beside 60 and 65), with ends of 85, 95 and 100: each opens,
// projects and saves as the rows of the years until the younger person
// reaches the end (an end below the client's age run to 100), the worksheet
// showing them until the client passes the end; no box tells of the bounds
// but where a client past 100 would have no year shown, which gives the
// client's age the year after it; the client's check of the age says so
// only where the client has passed the end. The end typed
// up, then back to the file's, is taken, or refused where it is at or below
// the client's age; the spouse's retirement age and both persons' pay stay
// as the load left them. Client Information takes every spouse's and
// client's birth date of the older ages the bounds keep.
TEST_F(HouseholdAgesTest, ACoupleRunsUntilTheYoungerPersonReachesTheEndWhoeverIsOlder)
{
    const std::int64_t olders[] = { 90, 99, 100, 105, 110 };
    struct Row
    {
        std::int64_t end, older, younger;
        bool olderIsClient;
        QString path;
    };
    std::vector<Row> rows;
    for (const bool olderIsClient : { false, true })
        for (const std::int64_t end : { 85, 95, 100 })
            for (const std::int64_t older : olders)
                for (const std::int64_t younger : { 60, 65 }) {
                    // The younger at work, the older retired long since
                    // (the load holds a retirement age past within the end).
                    const HouseholdPerson young { younger, 67, 40000, 67, 67 };
                    const HouseholdPerson old { older, 70, 0, std::min<std::int64_t>(older, 99), 99 };
                    const Household h { end, olderIsClient ? old : young, olderIsClient ? young : old };
                    rows.push_back({ end,
                        older,
                        younger,
                        olderIsClient,
                        writeHousehold(QStringLiteral("Hh%1_%2_%3_%4.kx8")
                                           .arg(end)
                                           .arg(older)
                                           .arg(younger)
                                           .arg(olderIsClient ? "c" : "s"),
                            h) });
                }
    const QString ageChecked = QStringLiteral("Age: Age cannot be greater than Retirement Age.");
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2 and %3, end %4")
                         .arg(r.olderIsClient ? "client" : "spouse")
                         .arg(r.older)
                         .arg(r.younger)
                         .arg(r.end)
                         .toStdString());
        const std::size_t olderPerson = r.olderIsClient ? 0 : 1;
        const std::int64_t clientAge = r.olderIsClient ? r.older : r.younger;
        // An end below the client's age runs to 100; where that leaves a
        // client past 100 no year the worksheet shows, the bounds give the
        // client's age the year after it, and say so.
        const std::int64_t repaired = r.end < clientAge ? 100 : r.end;
        const bool raised = repaired < clientAge;
        const std::int64_t runsTo = raised ? clientAge + 1 : repaired;
        // The older's retirement age as the load holds it: within the year
        // before the end, at most 99; the client's check then raises the
        // client's to the age where the end is the age or below it.
        const double heldRetAge = static_cast<double>(std::min({ r.older, r.end - 1, std::int64_t { 99 } }));
        const bool clientChecked = r.olderIsClient && heldRetAge < static_cast<double>(r.older);
        ASSERT_NO_FATAL_FAILURE(openHousehold(r.path));
        QStringList told;
        if (raised)
            told << QStringLiteral("Ages Changed: The plan in \"%1\" holds an End Illustration at Age that leaves the "
                                   "Client's Current Age of %2 no year to project, and these figures have been "
                                   "changed so that the program can project it:\n\nEnd Illustration at Age: %3, now "
                                   "%4\n\nCheck the birth dates in Client Information and the ages on the main "
                                   "window, then save the plan to keep the change.")
                        .arg(QFileInfo(r.path).fileName())
                        .arg(clientAge)
                        .arg(r.end)
                        .arg(runsTo);
        if (clientChecked)
            told << ageChecked;
        EXPECT_EQ(boxesShown().join('\n').toStdString(), told.join('\n').toStdString());
        const PlanAges opened = planAges();
        EXPECT_EQ(opened.end, runsTo);
        EXPECT_EQ(opened.age[olderPerson], r.older);
        EXPECT_EQ(opened.retAge[olderPerson], clientChecked ? static_cast<double>(r.older) : heldRetAge);
        EXPECT_EQ(opened.retAge[1 - olderPerson], 67);
        EXPECT_EQ(screenAges(), opened) << describe(screenAges()) << "\n" << describe(opened);
        expectRows(runsTo - r.younger + 1);
        // The worksheet shows the years until the client passes the end.
        EXPECT_EQ(mainWindow()->shownYears(), runsTo - clientAge + 1);
        const HouseholdFigures saved = savedFigures(saveNow());
        EXPECT_EQ(saved.end, runsTo);
        EXPECT_EQ(saved.retAge[olderPerson], opened.retAge[olderPerson]);
        EXPECT_EQ(saved.pay[1 - olderPerson], 40000);
        EXPECT_EQ(saved.pay[olderPerson], 0);

        // The end typed up and back: no retirement age moves.
        const std::int64_t up = std::min<std::int64_t>(std::max(runsTo, clientAge) + 5, 117);
        EXPECT_EQ(typeEnd(up).join('\n').toStdString(), "");
        EXPECT_EQ(planAges().end, up);
        expectRows(up - r.younger + 1);
        if (r.end > clientAge) {
            EXPECT_EQ(typeEnd(r.end).join('\n').toStdString(), "");
            EXPECT_EQ(planAges().end, r.end);
            expectRows(r.end - r.younger + 1);
        } else {
            typeEnd(r.end,
                QStringLiteral("End Illustration at Age: End Illustration at Age must be above the Client's Current "
                               "Age of %1.")
                    .arg(clientAge)
                    .toLatin1()
                    .constData());
            EXPECT_EQ(planAges().end, up);
        }
        PlanAges typed = planAges();
        typed.end = opened.end;
        EXPECT_EQ(typed, opened) << describe(typed) << "\n" << describe(opened);
        EXPECT_EQ(screenAges(), planAges()) << describe(screenAges());

        // Client Information takes the older person's birth date for the
        // next of the older ages; the end moves only where the client's new
        // age passes it, and no box tells of the bounds.
        const std::int64_t next = olders[(std::find(std::begin(olders), std::end(olders), r.older) - olders + 1) % 5];
        const std::int64_t endBefore = planAges().end;
        dialogs->shown.clear();
        ASSERT_NO_FATAL_FAILURE(enterBirthYear(static_cast<int>(olderPerson), bornIn(next)));
        for (const auto& box : dialogs->shown)
            EXPECT_NE(box.title, QStringLiteral("Ages Changed")) << box.text.toStdString();
        const PlanAges entered = planAges();
        EXPECT_EQ(entered.age[olderPerson], next);
        const std::int64_t runs = r.olderIsClient && endBefore < next ? 100 : endBefore;
        EXPECT_EQ(entered.end, runs);
        expectRows(runs - r.younger + 1);
        EXPECT_EQ(screenAges(), entered) << describe(screenAges()) << "\n" << describe(entered);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('|').toStdString();
        unexpected.clear();
    }
}

// The ways the end, a birth date and the projection's start move a figure:
// each figure moved is named once, in the box of the step that moved it
// (the projection's check of the client's age names the client's retirement
// age, the age itself; an end below the client's age runs to 100 without a
// word as the projection starts); no other figure moves. The figures are
// compared in the saved file before and after, and the plan, the screen and
// the file agree; another projection shows no box and moves nothing.
TEST_F(HouseholdAgesTest, EveryFigureTheEndABirthDateOrTheProjectionsStartMovesIsNamedOnceAndNoOtherMoves)
{
    // Ada past the end, retired at the year before it as the load holds it.
    const Household below { 85, { 86, 84, 40000, 86, 86 }, {} };
    const Household equal { 86, { 86, 85, 40000, 86, 86 }, {} };
    const Household past97 { 95, { 97, 94, 40000, 97, 97 }, {} };
    const Household pastWithSpouse { 85, { 86, 84, 40000, 86, 86 }, { 60, 67, 30000, 67, 65 } };
    // Cpl: Ada 60 at work; Bo 90, retirement age 84 as the load holds it.
    const Household cpl { 85, { 60, 67, 60000, 67, 65 }, { 90, 84, 30000, 90, 90 } };
    const Household spouse100 { 85, { 65, 70, 60000, 67, 65 }, { 100, 84, 30000, 99, 99 } };
    const Household sixty { 95, { 60, 70, 60000, 67, 65 }, {} };
    const Household young { 95, { 60, 67, 60000, 67, 65 }, { 58, 62, 30000, 62, 65 } };
    const QString ageChecked = QStringLiteral("Age: Age cannot be greater than Retirement Age.");
    const QString endTitle = QStringLiteral("End Illustration at Age: ");
    const QString clientInfo = QStringLiteral(
        "Client Information: The ages the birth dates give have passed figures of the plan, which have moved:\n\n");
    const struct
    {
        const char* name;
        Household household;
        std::function<void()> step; // none: the opening, the projection's start
        QStringList boxes;
        bool endTyped = false; // the end is the figure typed, not one moved
    } cases[] = {
        { "86 with an end of 85, opened", below, nullptr, { ageChecked } },
        { "86 with an end of 86, opened", equal, nullptr, { ageChecked } },
        { "97 with an end of 95, opened", past97, nullptr, { ageChecked } },
        { "86 with an end of 85 and a spouse at work, opened", pastWithSpouse, nullptr, { ageChecked } },
        { "a spouse of 90 past the end, opened", cpl, nullptr, {} },
        { "a spouse of 100 past the end, opened", spouse100, nullptr, {} },
        { "the end typed up", cpl, [this] { typeEnd(95); }, {}, true },
        { "the end typed up and back",
            cpl,
            [this] {
                typeEnd(95);
                typeEnd(85);
            },
            {},
            true },
        { "the end typed below the spouse's retirement age",
            cpl,
            [this] { typeEnd(80); },
            { endTitle
                + "A retirement age must be below the End Illustration at Age of 80.\n\n"
                  "The Spouse's Retirement Age is now 79." },
            true },
        { "the end typed below both retirement ages, then up",
            cpl,
            [this] {
                typeEnd(66);
                typeEnd(100);
            },
            { endTitle
                + "A retirement age must be below the End Illustration at Age of 66.\n\n"
                  "The Client's Retirement Age is now 65.\nThe Spouse's Retirement Age is now 65." },
            true },
        { "a birth date past the end",
            sixty,
            [this] { enterBirthYear(0, bornIn(97)); },
            { clientInfo
                + "The Client's Retirement Age is now 97.\nThe Client's Social Security Start Age is now 97.\n"
                  "The Client's Pension Start Age is now 97.\nEnd Illustration at Age is now 100." } },
        { "a birth date past the end, then the right one again",
            sixty,
            [this] {
                enterBirthYear(0, bornIn(97));
                enterBirthYear(0, bornIn(60));
            },
            { clientInfo
                + "The Client's Retirement Age is now 97.\nThe Client's Social Security Start Age is now 97.\n"
                  "The Client's Pension Start Age is now 97.\nEnd Illustration at Age is now 100." } },
        { "a spouse's birth date past her retirement age",
            young,
            [this] { enterBirthYear(1, bornIn(64)); },
            { clientInfo
                + "The Spouse's Retirement Age is now 65.\nThe Spouse's Social Security Start Age is now 64." } },
        { "a spouse's birth date of 100 past the end",
            cpl,
            [this] { enterBirthYear(1, bornIn(100)); },
            { clientInfo
                + "The Spouse's Social Security Start Age is now 99.\nThe Spouse's Pension Start Age is now 99." } },
    };
    frmWorksheet2011* w = mainWindow();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeHousehold(QStringLiteral("Moved%1.kx8").arg(++n), c.household);
        HouseholdFigures before = savedFigures(path);
        ASSERT_NO_FATAL_FAILURE(openHousehold(path));
        if (c.step) {
            EXPECT_EQ(boxesShown().join('\n').toStdString(), "");
            before = savedFigures(saveNow());
            dialogs->shown.clear();
            c.step();
        }
        const QStringList boxes = boxesShown();
        EXPECT_EQ(boxes.join("\n--\n").toStdString(), c.boxes.join("\n--\n").toStdString());
        HouseholdFigures after = savedFigures(saveNow());
        EXPECT_EQ(fileAges(path), planAges()) << describe(fileAges(path)) << "\n" << describe(planAges());
        EXPECT_EQ(screenAges(), planAges()) << describe(screenAges()) << "\n" << describe(planAges());
        // What the boxes named, once each.
        QStringList named;
        static const QRegularExpression nameLine(
            QStringLiteral("^(The (Client|Spouse)'s .+|End Illustration at Age) is now .+\\.$"));
        for (const QString& box : boxes) {
            if (box == ageChecked)
                named << QStringLiteral("The Client's Retirement Age is now %1.").arg(planAges().age[0]);
            for (const QString& line : box.split(QLatin1Char('\n')))
                if (nameLine.match(line).hasMatch())
                    named << line;
        }
        EXPECT_EQ(named.removeDuplicates(), 0) << named.join('|').toStdString();
        // The end the projection's start repairs goes without a word; a
        // typed end is the user's own figure. A person Client Information
        // has put in the already-retired mode (the retirement age the birth
        // date gives is the current age) shows "N/A" for the pay the mode
        // holds at 0 until it is left; the projection's start puts no one in
        // it.
        if ((!c.step && before.end < planAges().age[0]) || c.endTyped)
            before.end = after.end;
        for (std::size_t p = 0; p < 2; ++p) {
            if (planAges().age[p] < 0 || w->findChild<QWidget*>(QLatin1String(p ? "jobNA1" : "jobNA"))->isHidden())
                continue;
            EXPECT_TRUE(c.step) << p;
            EXPECT_EQ(planAges().retAge[p], static_cast<double>(planAges().age[p])) << p;
            EXPECT_EQ(after.pay[p], 0) << p;
            before.pay[p] = after.pay[p];
        }
        named.sort();
        EXPECT_EQ(movedFigureLines(before, after).join('\n').toStdString(), named.join('\n').toStdString());
        // Another projection says nothing and moves nothing.
        dialogs->shown.clear();
        w->CalcFuture();
        EXPECT_EQ(boxesShown().join('\n').toStdString(), "");
        EXPECT_EQ(savedFigures(saveNow()), after);
        EXPECT_TRUE(harness->seams.reporter->reports.empty());
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('|').toStdString();
        unexpected.clear();
    }
}

// ---------------------------------------------------------------------------
// Every age field shows the plan's whole figure, however many digits the
// bounds let it have; clicked into and left with nothing typed, it changes
// no figure and brings no box.

class WholeAgesTest : public AgeBoundsTest
{
protected:
    // Writes a client file to open next. Writing it resets the data layer's
    // globals, the one that names the main window to the editors among them.
    void writeFile(const QString& path, const testing_support::ClientFilePlan& plan) const
    {
        testing_support::writeClientFile(path, plan);
        qv::theWorksheet2011 = mainWindow();
    }
    // Ada and Bo with every age the plan holds at `figure` where the bounds
    // let it be (a current age at most 110, below the end of 117), or a
    // plan that ends at `figure` (`endAt`).
    static testing_support::ClientFilePlan figuresAt(std::int64_t figure, bool endAt)
    {
        testing_support::ClientFilePlan p = fiftyFiveYearOld();
        const std::int64_t year = QDate::currentDate().year();
        const std::int64_t age = endAt ? 50 : std::min(figure, calc::plan::kHighestCountedAge);
        const std::int64_t other = endAt ? figure - 1 : figure;
        p.plan.push_back({ "EndIllustrationAge", whole(endAt ? figure : 117) });
        for (testing_support::Columns* person : { &p.client, &p.spouse }) {
            person->push_back({ "BirthYear", whole(year - age) });
            person->push_back({ "Birthmonth", whole(1) });
            person->push_back({ "Birthday", whole(1) });
            person->push_back({ "RetAge", whole(other) });
        }
        for (testing_support::Columns* benefit : { &p.socSec0, &p.socSec1, &p.pension0, &p.pension1 }) {
            benefit->push_back({ "StartAge", whole(other) });
            benefit->push_back({ "StopAge", whole(other) });
        }
        return p;
    }

    // Each age field shows its figure whole; clicked and left with Tab
    // (the Retirement Age first, as the user who met it did), nothing changes.
    void expectWholeAndUnchanged()
    {
        frmWorksheet2011* w = mainWindow();
        w->setContentsChanged(false);
        const PlanAges plan = planAges();
        const PlanAges shown = screenAges();
        EXPECT_EQ(shown, plan) << describe(shown) << "\n" << describe(plan);
        for (const AgeField& af : kAgeFields) {
            SCOPED_TRACE(af.name);
            EntryField* f = fieldNamed(af.name);
            w->tTabStrip()->setValue(af.person < 0 ? 2 : af.person);
            if (QByteArray(af.name).startsWith("txtAge"))
                f->setReadOnly(!qv::ClientFile.isEmpty());
            const QString before = f->text();
            dialogs->shown.clear();
            QApplication::setActiveWindow(w);
            QTest::mouseClick(f, Qt::LeftButton);
            EXPECT_EQ(f->text(), before);
            QTest::keyClick(f, Qt::Key_Tab);
            testing_support::settle();
            EXPECT_EQ(f->text(), before);
            EXPECT_EQ(planAges(), plan) << describe(planAges());
            EXPECT_EQ(screenAges(), plan) << describe(screenAges());
            // With a client file a click on a current age says where the age
            // comes from; no other box comes.
            for (const auto& box : dialogs->shown)
                if (box.title != QLatin1String("Change the Birthdate..."))
                    ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
            EXPECT_FALSE(w->ContentsChanged());
        }
        w->clearControlFocus();
        EXPECT_EQ(reportAges(), plan) << describe(reportAges());
        w->setContentsChanged(true);
        press(Qt::Key_S, Qt::ControlModifier);
        testing_support::settle();
        EXPECT_EQ(fileAges(qv::ClientFile), plan) << describe(fileAges(qv::ClientFile));
    }
};

TEST_F(WholeAgesTest, EveryAgeFieldShowsItsWholeFigureAndLeftUnchangedChangesNothing)
{
    const QDir documents(harness->seams.folders->documents());
    for (const std::int64_t figure : { 100, 110, 116 }) {
        for (const bool endAt : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(endAt ? "ending at" : "ages of").arg(figure).toStdString());
            const QString file = documents.absoluteFilePath(QStringLiteral("Whole%1%2.kx8").arg(figure).arg(endAt));
            writeFile(file, figuresAt(figure, endAt));
            dialogs->shown.clear();
            ASSERT_TRUE(harness->application->OpenDocument(file, false));
            // A load holds a retirement age at 99 at most; the projection's
            // check raises the client's to an age above it, in its box. The
            // spouse's stays as the load left it.
            QStringList boxes;
            for (const auto& box : dialogs->shown)
                boxes << box.title + QStringLiteral(": ") + box.text;
            EXPECT_EQ(boxes,
                endAt ? QStringList {}
                      : QStringList { QStringLiteral("Age: Age cannot be greater than Retirement Age.") });
            EXPECT_EQ(planAges().end, endAt ? figure : 117);
            EXPECT_EQ(planAges().retAge[0], endAt ? 99 : std::min(figure, calc::plan::kHighestCountedAge));
            EXPECT_EQ(planAges().retAge[1], 99);
            ASSERT_NO_FATAL_FAILURE(expectWholeAndUnchanged());
        }
    }
    // A load keeps a retirement age of at most 99 below a current age of
    // 100; the client's field takes 116, and shows it.
    ASSERT_TRUE(harness->application->OpenDocument(documents.absoluteFilePath(QStringLiteral("Whole1160.kx8")), false));
    EntryField* retAge = fieldNamed("txtRetAge");
    mainWindow()->tTabStrip()->setValue(0);
    dialogs->shown.clear();
    ASSERT_NO_FATAL_FAILURE(typeFigure(retAge, QStringLiteral("116")));
    QTest::keyClick(retAge, Qt::Key_Tab);
    testing_support::settle();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text.toStdString();
    EXPECT_EQ(planAges().retAge[0], 116);
    EXPECT_EQ(retAge->text(), QStringLiteral("116"));
    ASSERT_NO_FATAL_FAILURE(expectWholeAndUnchanged());
    // Figures an earlier program wrote that the fields show otherwise: a
    // retirement age of 65.5 (shown 66) and stop ages of 120; clicked and
    // left with nothing typed, each field leaves the plan as it opened.
    {
        const QString odd = documents.absoluteFilePath(QStringLiteral("Odd.kx8"));
        testing_support::ClientFilePlan p = fiftyFiveYearOld();
        p.client.push_back({ "RetAge", Variant(65.5) });
        for (testing_support::Columns* benefit : { &p.socSec0, &p.pension1 })
            benefit->push_back({ "StopAge", whole(120) });
        writeFile(odd, p);
        ASSERT_TRUE(harness->application->OpenDocument(odd, false));
        frmWorksheet2011* w = mainWindow();
        w->setContentsChanged(false);
        const PlanAges opened = planAges();
        for (const AgeField& af : kAgeFields) {
            SCOPED_TRACE(af.name);
            EntryField* f = fieldNamed(af.name);
            w->tTabStrip()->setValue(af.person < 0 ? 2 : af.person);
            dialogs->shown.clear();
            QApplication::setActiveWindow(w);
            QTest::mouseClick(f, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Tab);
            testing_support::settle();
            EXPECT_EQ(planAges(), opened) << describe(planAges()) << "\n" << describe(opened);
            for (const auto& box : dialogs->shown)
                if (box.title != QLatin1String("Change the Birthdate..."))
                    ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
            EXPECT_FALSE(w->ContentsChanged());
        }
    }
    // A spouse of 110 entered through Client Information, retiring at 111 as
    // the window puts a retirement age the age has passed: both show whole,
    // and the Retirement Age clicked and left changes nothing.
    const QString file = documents.absoluteFilePath(QStringLiteral("Bo110.kx8"));
    testing_support::ClientFilePlan p = fiftyFiveYearOld();
    p.plan.push_back({ "EndIllustrationAge", whole(117) });
    writeFile(file, p);
    ASSERT_TRUE(harness->application->OpenDocument(file, false));
    utility::setWindowRunner([](QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        auto& info = dynamic_cast<frmClientInfo&>(w);
        info.monthCombo(1)->setCurrentIndex(0);
        info.dayCombo(1)->setCurrentIndex(0);
        info.txtBirthYear(1)->setText(QString::number(QDate::currentDate().year() - 110));
        info.cmdOK()->click();
        w.hide();
    });
    dialogs->shown.clear();
    mainWindow()->_mnuCurrentClient_Action();
    utility::setWindowRunner(nullptr);
    testing_support::settle();
    EXPECT_EQ(mainWindow()->txtAge1()->text(), QStringLiteral("110"));
    EXPECT_EQ(fieldNamed("txtRetAge1")->text(), QStringLiteral("111"));
    ASSERT_NO_FATAL_FAILURE(expectWholeAndUnchanged());
}

} // namespace
