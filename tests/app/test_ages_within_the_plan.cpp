// The ages of the plan keep their bounds however a figure comes in: every
// age field typed with every figure that matters and left in every way a
// person leaves it, with no client file and with one open. After every box
// the plan can be projected, the screen shows it, a save writes it, the
// report's Personal Information page prints it, and no error report comes.

#include "typed_figure_fixture.h"

#include "report_sections_fixture.h"

#include "app/PrintCommands.h"
#include "calc/plan/PlanValues.h"
#include "data/AppFolders.h"
#include "platform/report/TextDump.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"
#include "reports/frmPrint.h"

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

    // The ages a saved file holds (its current ages those of the plan).
    static PlanAges fileAges(const QString& path)
    {
        PlanAges a = planAges();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return {};
        const auto value = [db](const QString& sql) { return Storm::queryScalar(db, sql).toDouble(); };
        a.end = static_cast<std::int64_t>(value(QStringLiteral("SELECT EndIllustrationAge FROM Plan")));
        for (int p = 0; p < 2; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (a.age[i] < 0)
                continue;
            const auto of = [&](const char* column, const char* table) {
                return value(QStringLiteral("SELECT %1 FROM %2 WHERE ClientID = %3 ORDER BY ID LIMIT 1")
                                 .arg(QLatin1String(column), QLatin1String(table))
                                 .arg(p));
            };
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

    // The plan can be projected: each person has a year, retires from the
    // current age to the year before the end; the projection's first row
    // is this year at the client's age.
    void expectProjectable(const PlanAges& a) const
    {
        EXPECT_LE(a.end, 117);
        for (std::size_t p = 0; p < 2; ++p) {
            if (a.age[p] < 0)
                continue;
            EXPECT_GE(a.age[p], 0) << p;
            EXPECT_LE(static_cast<double>(a.age[p]), a.retAge[p]) << p;
            EXPECT_LE(a.retAge[p], static_cast<double>(a.end - 1)) << p;
        }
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
            const auto show = [&](const char* field, double value) {
                fieldNamed((QLatin1String(field) + suffix).toLatin1().constData())
                    ->SetValue(QString::number(value, 'g', 15));
            };
            show("txtAge", static_cast<double>(a.age[i]));
            show("txtRetAge", a.retAge[i]);
            show("txtSocSecAge", a.socSecStart[i]);
            show("txtSocSecStopAge", a.socSecStop[i]);
            show("txtPensionAge", a.pensionStart[i]);
            show("txtPensionStopAge", a.pensionStop[i]);
        }
        w->txtEndIllustrationAge()->SetValue(QString::number(a.end));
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
                        EXPECT_EQ(fileAges(written), plan) << describe(fileAges(written)) << "\n" << describe(plan);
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
// and what was changed; a save writes the plan as it opened.
TEST_F(AgeBoundsTest, AFileAndTheDefaultsHoldingAnAgeOf725OpenWithinTheBoundsAndSaySo)
{
    frmWorksheet2011* w = mainWindow();
    const int year = QDate::currentDate().year();
    const auto expectOpenedWithin = [&](const QString& fileName) {
        ASSERT_EQ(dialogs->shown.size(), 1u);
        const auto& box = dialogs->shown.front();
        EXPECT_EQ(box.title, QStringLiteral("Ages Changed"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The plan in \"%1\" holds ages").arg(fileName)))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("Client's year of birth: 1301, now %1").arg(year - 110)))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("Client's Retirement Age: 725, now "))) << box.text.toStdString();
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
    // Opened again, the file says nothing more.
    dialogs->shown.clear();
    ASSERT_TRUE(harness->application->OpenDocument(file, false));
    EXPECT_EQ(planAges(), opened) << describe(planAges());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text.toStdString();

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

} // namespace
