#include "ui/dialogs/frmComply.h"

#include "data/AppFolders.h"
#include "data/settings/AdviserSettings.h"
#include "data/settings/App.h"
#include "data/settings/HelpLinks.h"
#include "data/settings/SettingsValueCodec.h"
#include "platform/Seams.h"
#include "platform/Variant.h"
#include "ui/common/CustomButton.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/ModalRunner.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>

#include <cmath>

namespace {

using dialogs::ControlRow;
using dialogs::Font;
using dialogs::Kind;

constexpr Font System { "System", 0 };
constexpr Font Verdana11 { "Verdana", 11 };
const QString LineEnd = QStringLiteral("\n");

// The 21 controls in creation order; rectangles in window coordinates.
// clang-format off
const ControlRow Controls[] = {
    { "cnvDisclaimers", Kind::Canvas, "", 15, 267, 648, 280, 1, "", {} },
    { "txtDisclaimer1", Kind::TextArea, "cnvDisclaimers", 204, 276, 449, 262, 0, "", { "Arial", 11 } },
    { "cboFontsScreen", Kind::ComboBox, "cnvDisclaimers", 23, 396, 169, 21, 1, "", Verdana11 },
    { "cboFontSize", Kind::ComboBox, "cnvDisclaimers", 23, 451, 97, 21, 2, "", Verdana11 },
    { "Label10", Kind::Label, "cnvDisclaimers", 31, 282, 152, 52, 4,
        "Disclaimer Text will look similar to this when printed.",
        System },
    { "Label2", Kind::Label, "cnvDisclaimers", 23, 379, 169, 17, 5, "Select Font:", System },
    { "Label3", Kind::Label, "cnvDisclaimers", 23, 435, 169, 17, 6, "Select Font Size:", System },
    { "fraDisclaimer", Kind::GroupBox, "", 15, 9, 465, 193, 2, "General Settings", System },
    { "txtDisclaimerTitle", Kind::TextField, "fraDisclaimer", 22, 103, 425, 21, 0, "IMPORTANT DISCLAIMERS", System },
    { "cboTitleFonts", Kind::ComboBox, "fraDisclaimer", 22, 161, 169, 21, 1, "", Verdana11 },
    { "cboTitleFontSize", Kind::ComboBox, "fraDisclaimer", 255, 161, 97, 21, 2, "", Verdana11 },
    { "showDisclaimerScreen", Kind::CheckBox, "fraDisclaimer", 23, 25, 419, 17, 3,
        "Display Disclaimer Screen at Start Up",
        Verdana11 },
    { "showDisclaimerOnReports", Kind::CheckBox, "fraDisclaimer", 23, 45, 419, 17, 4,
        "Display Disclaimers on Printed Reports",
        Verdana11 },
    { "Label4", Kind::Label, "fraDisclaimer", 22, 83, 332, 17, 5, "Enter Disclaimer Page Title:", System },
    { "Label5", Kind::Label, "fraDisclaimer", 23, 145, 171, 17, 6, "Select Title Font:", System },
    { "Label6", Kind::Label, "fraDisclaimer", 255, 145, 205, 17, 7, "Select Title Font Size:", System },
    { "Label1", Kind::Label, "", 15, 204, 625, 35, 8,
        "Select the Disclaimer to Edit. The Cover Page disclaimer is in the middle of the cover page.  The "
        "Disclaimer Page is always the last page of the report.",
        System },
    { "cmdHelp", Kind::CustomButton, "", 491, 142, 173, 50, 9, "Help", {} },
    { "cmdCancel", Kind::CustomButton, "", 491, 80, 173, 50, 10, "Cancel", {} },
    { "cmdEnter", Kind::CustomButton, "", 492, 18, 173, 50, 11, "Save & Close", {} },
    { "SegmentedControl1", Kind::SegmentedControl, "", 195, 251, 285, 24, 12, "", {} },
};
// clang-format on

const char* iconOf(const QString& button)
{
    if (button == QLatin1String("cmdHelp"))
        return "i2020help";
    if (button == QLatin1String("cmdCancel"))
        return "i2020cancel";
    return "i2020Checkmark";
}

QString& element(std::array<QString, 8>& values, qint64 index)
{
    return values.at(static_cast<size_t>(index));
}

} // namespace

frmComply::frmComply()
    : StretchWindow(DesignWidth, DesignHeight)
    , m_controls(this)
{
    setObjectName(QStringLiteral("frmComply"));
    Layout();
    CreateControls();
}

frmComply::~frmComply() = default;

void frmComply::showModalFromMenu()
{
    frmComply& editor = instance();
    utility::runModal(editor);
}

void frmComply::Layout()
{
    setMenuBar(installBasicMenuBar(*this));
    dialogs::makeMovableModal(*this, QStringLiteral("Disclaimers"));
}

void frmComply::CreateControls()
{
    m_controls = dialogs::DialogControls(this, menuBar() ? menuBar()->sizeHint().height() : 0);
    m_controls.build(Controls, [this](const ControlRow& row, QWidget* control) { connectEvents(row, control); });
}

void frmComply::connectEvents(const ControlRow& row, QWidget* control)
{
    const QString name = QString::fromLatin1(row.name);
    if (auto* button = qobject_cast<CustomButton*>(control)) {
        button->Backdrop = theme::picture(QStringLiteral("i2020bgmetal"));
        button->Image = theme::picture(QString::fromLatin1(iconOf(name)));
        if (name == QLatin1String("cmdHelp"))
            button->onAction = [this](CustomButton&) { cmdHelp_Action(); };
        else if (name == QLatin1String("cmdCancel"))
            button->onAction = [this](CustomButton&) { cmdCancel_Action(); };
        else
            button->onAction = [this](CustomButton&) { cmdEnter_Action(); };
    } else if (auto* canvas = qobject_cast<StretchPDS::PaintedCanvas*>(control)) {
        canvas->onPaint = [this](QPainter& g) { cnvDisclaimers_Paint(g); };
    } else if (auto* area = qobject_cast<dialogs::TextArea*>(control)) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QPalette p = area->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        area->setPalette(p);
        area->onLostFocus = [this] { txtDisclaimer1_LostFocus(); };
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        void (frmComply::*change)() = nullptr;
        if (name == QLatin1String("cboFontsScreen"))
            change = &frmComply::cboFontsScreen_Change;
        else if (name == QLatin1String("cboFontSize"))
            change = &frmComply::cboFontSize_Change;
        else if (name == QLatin1String("cboTitleFonts"))
            change = &frmComply::cboTitleFonts_Change;
        else
            change = &frmComply::cboTitleFontSize_Change;
        connect(combo, &QComboBox::editTextChanged, this, [this, change] { (this->*change)(); });
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(name == QLatin1String("showDisclaimerOnReports"));
    } else if (auto* segments = qobject_cast<dialogs::SegmentedControl*>(control)) {
        segments->segmentWidth = 142;
        segments->addTab(QStringLiteral("Cover Page"));
        segments->addTab(QStringLiteral("Disclaimers Page"));
        segments->setCurrentIndex(0);
        segments->sizeToFit();
        // A click chooses a segment even when it is the one shown; the keys
        // only ever change the choice.
        connect(segments, &QTabBar::tabBarClicked, this, [this](int index) {
            if (index >= 0)
                SegmentedControl1_Action(index);
        });
        connect(segments, &QTabBar::currentChanged, this, [this](int index) {
            if (index >= 0 && index != disclaimerNum)
                SegmentedControl1_Action(index);
        });
    }
}

// ------------------------------------------------------------ accessors

StretchPDS::PaintedCanvas* frmComply::cnvDisclaimers() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("cnvDisclaimers"));
}
dialogs::TextArea* frmComply::txtDisclaimer1() const
{
    return m_controls.control<dialogs::TextArea>(QStringLiteral("txtDisclaimer1"));
}
QComboBox* frmComply::cboFontsScreen() const
{
    return m_controls.control<QComboBox>(QStringLiteral("cboFontsScreen"));
}
QComboBox* frmComply::cboFontSize() const
{
    return m_controls.control<QComboBox>(QStringLiteral("cboFontSize"));
}
QLabel* frmComply::Label10() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label10"));
}
QLabel* frmComply::Label2() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmComply::Label3() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label3"));
}
QGroupBox* frmComply::fraDisclaimer() const
{
    return m_controls.control<QGroupBox>(QStringLiteral("fraDisclaimer"));
}
QLineEdit* frmComply::txtDisclaimerTitle() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtDisclaimerTitle"));
}
QComboBox* frmComply::cboTitleFonts() const
{
    return m_controls.control<QComboBox>(QStringLiteral("cboTitleFonts"));
}
QComboBox* frmComply::cboTitleFontSize() const
{
    return m_controls.control<QComboBox>(QStringLiteral("cboTitleFontSize"));
}
QCheckBox* frmComply::showDisclaimerScreen() const
{
    return m_controls.control<QCheckBox>(QStringLiteral("showDisclaimerScreen"));
}
QCheckBox* frmComply::showDisclaimerOnReports() const
{
    return m_controls.control<QCheckBox>(QStringLiteral("showDisclaimerOnReports"));
}
QLabel* frmComply::Label4() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label4"));
}
QLabel* frmComply::Label5() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label5"));
}
QLabel* frmComply::Label6() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label6"));
}
QLabel* frmComply::Label1() const
{
    return m_controls.control<QLabel>(QStringLiteral("Label1"));
}
CustomButton* frmComply::cmdHelp() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdHelp"));
}
CustomButton* frmComply::cmdCancel() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdCancel"));
}
CustomButton* frmComply::cmdEnter() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdEnter"));
}
dialogs::SegmentedControl* frmComply::SegmentedControl1() const
{
    return m_controls.control<dialogs::SegmentedControl>(QStringLiteral("SegmentedControl1"));
}

// ------------------------------------------------------------ opening

void frmComply::showEvent(QShowEvent* event)
{
    if (!m_controlsOpened)
        openWindow();
    StretchWindow::showEvent(event);
}

void frmComply::openWindow()
{
    if (m_controlsOpened)
        return;
    m_controlsOpened = true;
    // What Cancel puts back: the values as they were before anything here ran.
    takeSnapshot();
    txtDisclaimer1_Open();
    cboFontsScreen_Open();
    cboFontSize_Open();
    cboTitleFonts_Open();
    cboTitleFontSize_Open();
    Event_Open();
}

void frmComply::txtDisclaimer1_Open()
{
    App& a = app();
    txtDisclaimer1()->setPlainText(a.iniDisclaimer[0]);
    QFont font = txtDisclaimer1()->font();
    font.setFamily(a.iniDisclaimerFont[1]);
    txtDisclaimer1()->setFont(font);
    applyTextSize();
}

// The toolkit keeps no list of initial rows; the box's starting value is
// the text that the window's own open step gives it.
void frmComply::cboFontsScreen_Open() { }
void frmComply::cboFontSize_Open() { }
void frmComply::cboTitleFonts_Open() { }
void frmComply::cboTitleFontSize_Open() { }

void frmComply::Open()
{
    App& a = app();
    for (size_t i = 0; i <= 6; ++i) {
        a.iniDisclaimerFont[i] = normalisedFont(a.iniDisclaimerFont[i]);
        a.iniDisclaimerFontSize[i] = normalisedSize(a.iniDisclaimerFontSize[i]);
    }
    txtDisclaimerTitle()->setText(a.iniDisclaimerTitle);
    disclaimerNum = 0;
    txtDisclaimer1()->setPlainText(a.iniDisclaimer[0]);
    {
        // Adding rows must not count as the user changing a box's text.
        const QSignalBlocker b1(cboFontsScreen()), b2(cboTitleFonts()), b3(cboTitleFontSize()), b4(cboFontSize());
        const QStringList families = QFontDatabase::families();
        cboFontsScreen()->addItems(families);
        cboTitleFonts()->addItems(families);
        cboTitleFontSize()->addItems({ "9", "10", "12", "14", "16", "18" });
        cboFontSize()->addItems({ "9", "10", "12", "14" });
    }
    cboTitleFonts()->setEditText(a.iniDisclaimerFont[0]);
    cboFontsScreen()->setEditText(a.iniDisclaimerFont[1]);
    cboTitleFontSize()->setEditText(a.iniDisclaimerFontSize[0]);
    cboFontSize()->setEditText(a.iniDisclaimerFontSize[1]);
    // Setting a box's text raises its change handler, which files the same
    // value back; the text area takes the font and size from it too.
    applyTextFont();
    applyTextSize();
}

QString frmComply::normalisedFont(const QString& font)
{
    return font.size() < 2 || SettingsValueCodec::readsAsNone(font) ? QStringLiteral("Arial") : font;
}

QString frmComply::normalisedSize(const QString& size)
{
    return size.isEmpty() || SettingsValueCodec::readsAsNone(size) ? QStringLiteral("12") : size;
}

double frmComply::sizeValue(const QString& size)
{
    const double value = Variant::leadingNumber(size);
    return std::isfinite(value) ? value : 0.0;
}

QString frmComply::composedPage()
{
    const App& a = app();
    QString page = a.iniDisclaimer[1];
    for (size_t i = 2; i <= 6; ++i)
        page += LineEnd + LineEnd + a.iniDisclaimer[i];
    return page;
}

// ------------------------------------------------------------ editing

void frmComply::cnvDisclaimers_Paint(QPainter& g)
{
    const QRect area(0, 0, g.device()->width(), g.device()->height());
    g.fillRect(area, QColor(192, 255, 192));
    g.setPen(QPen(Qt::black, 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(area.adjusted(0, 0, -1, -1));
}

void frmComply::txtDisclaimer1_LostFocus()
{
    App& a = app();
    if (disclaimerNum == 0) {
        a.iniDisclaimer[0] = txtDisclaimer1()->toPlainText();
    } else if (disclaimerNum == 1) {
        a.iniDisclaimer[7] = txtDisclaimer1()->toPlainText();
    } else {
        platform::presenter().newMsgBox(QStringLiteral("Error"),
            QStringLiteral("Contact Support: There was an error with the Disclaimer LostFocus Save routine."));
    }
}

void frmComply::cboFontsScreen_Change()
{
    element(app().iniDisclaimerFont, disclaimerNum + 1) = cboFontsScreen()->currentText();
    applyTextFont();
}

void frmComply::cboFontSize_Change()
{
    element(app().iniDisclaimerFontSize, disclaimerNum + 1) = cboFontSize()->currentText();
    applyTextSize();
}

void frmComply::cboTitleFonts_Change()
{
    app().iniDisclaimerFont[0] = cboTitleFonts()->currentText();
}

void frmComply::cboTitleFontSize_Change()
{
    app().iniDisclaimerFontSize[0] = cboTitleFontSize()->currentText();
}

void frmComply::applyTextFont()
{
    QFont font = txtDisclaimer1()->font();
    font.setFamily(cboFontsScreen()->currentText());
    txtDisclaimer1()->setFont(font);
}

void frmComply::applyTextSize()
{
    // Before the window opens the size box is still empty: the stored size.
    const QString text = m_controls.has(QStringLiteral("cboFontSize")) && !cboFontSize()->currentText().isEmpty()
        ? cboFontSize()->currentText()
        : element(app().iniDisclaimerFontSize, disclaimerNum + 1);
    const double points = sizeValue(text);
    const QFont font = theme::designFont(txtDisclaimer1()->font(), points > 0 ? points : 11.0, this);
    txtDisclaimer1()->setFont(font);
}

void frmComply::cmdHelp_Action()
{
    qvGlobalFunctions::launchHelp(QString());
}

void frmComply::cmdCancel_Action()
{
    restoreSnapshot();
    finish();
}

void frmComply::reject()
{
    // Escape, and the window manager's close, leave the editor as Cancel does.
    if (!m_done)
        restoreSnapshot();
    finish();
}

void frmComply::takeSnapshot()
{
    const App& a = app();
    m_snapshot = { a.iniDisclaimerTitle, a.iniDisclaimer, a.iniDisclaimerFont, a.iniDisclaimerFontSize };
}

void frmComply::restoreSnapshot()
{
    if (!m_controlsOpened)
        return;
    App& a = app();
    a.iniDisclaimerTitle = m_snapshot.title;
    a.iniDisclaimer = m_snapshot.texts;
    a.iniDisclaimerFont = m_snapshot.fonts;
    a.iniDisclaimerFontSize = m_snapshot.sizes;
}

void frmComply::finish()
{
    m_done = true;
    hide();
    close();
}

// ------------------------------------------------------------ saving

void frmComply::cmdEnter_Action()
{
    // The text being typed reaches the application object first.
    QWidget* focused = focusWidget();
    if (focused)
        focused->clearFocus();
    if (focused == txtDisclaimer1())
        txtDisclaimer1_LostFocus();

    App& a = app();
    const QString title = txtDisclaimerTitle()->text();
    if (!a.DoduIni) {
        platform::presenter().newMsgBox(QStringLiteral("Dodu.ini File Error"),
            QStringLiteral(
                "Contact Support: You do not have a Dodu.ini file to save your changes, or it can't be accessed."));
    } else {
        AdviserSettings::writeCompliance(*a.DoduIni, title, a);
        a.DoduIni->Save();
    }
    // The saved title is the one the next opening shows.
    a.iniDisclaimerTitle = title;

    const QString failure
        = AdviserSettings::writeDisclaimersFile(qvGlobalFunctions::GetAppDataFolder(), a.iniDisclaimer[7]);
    if (!failure.isEmpty()) {
        platform::presenter().newMsgBox(QStringLiteral("Disclaimers File Error"),
            failure
                + QStringLiteral(
                    "\n\nYour changes are kept while the program runs; save again once the folder can be written."));
        return;
    }
    finish();
}

// ------------------------------------------------------------ page switch

void frmComply::SegmentedControl1_Action(qint64 index)
{
    App& a = app();
    const QString shown = txtDisclaimer1()->toPlainText();
    if (disclaimerNum == 0)
        a.iniDisclaimer[0] = shown;
    else if (disclaimerNum == 1)
        a.iniDisclaimer[7] = shown;
    disclaimerNum = index;
    if (SegmentedControl1()->currentIndex() != index) {
        const QSignalBlocker block(SegmentedControl1());
        SegmentedControl1()->setCurrentIndex(static_cast<int>(index));
    }

    if (index == 0)
        txtDisclaimer1()->setPlainText(a.iniDisclaimer[0]);
    else if (a.iniDisclaimer[7].size() > 3)
        txtDisclaimer1()->setPlainText(a.iniDisclaimer[7]);
    else
        txtDisclaimer1()->setPlainText(composedPage());

    cboFontsScreen()->setEditText(element(a.iniDisclaimerFont, index + 1));
    applyTextFont();
    cboFontSize()->setEditText(element(a.iniDisclaimerFontSize, index + 1));
    applyTextSize();
}
