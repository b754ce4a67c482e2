#include "ui/dialogs/frmCustom.h"

#include "data/qvGlobals.h"
#include "data/settings/AdviserSettings.h"
#include "data/settings/App.h"
#include "platform/Seams.h"
#include "ui/common/CustomButton.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/dialogs/MakerDetails.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

using dialogs::ControlRow;
using dialogs::Font;
using dialogs::Kind;

constexpr Font Field { "Arial", 13 };
constexpr Font Caption { "Verdana", 11 };
constexpr Font System { "System", 0 };

// The 37 controls in creation order; rectangles in window coordinates.
// clang-format off
const ControlRow Controls[] = {
    { "mySplash", Kind::CheckBox, "", 512, 256, 18, 15, 0, "", System },
    { "jcFrames2", Kind::Canvas, "", 16, 432, 569, 145, 1, "", {} },
    { "txtAd", Kind::TextArea, "jcFrames2", 136, 445, 424, 123, 0, "Enter text info here", { "MS Sans Serif", 13 } },
    { "Label10", Kind::Label, "jcFrames2", 30, 445, 90, 132, 2,
        "Advertising Text on opening Splash Screen will look like this space.   Use spaces to set "
        "positioning. DO NOT use enter or return.",
        { "System", 11 } },
    { "fraMain", Kind::GroupBox, "", 16, 48, 481, 372, 2, "", System },
    { "ucHorizontal3DLine2", Kind::Canvas, "fraMain", 16, 304, 481, 2, 0, "", {} },
    { "txtZip", Kind::TextField, "fraMain", 415, 384, 65, 24, 1, "", Field },
    { "txtStreet2", Kind::TextField, "fraMain", 160, 347, 296, 24, 2, "", Field },
    { "txtStreet1", Kind::TextField, "fraMain", 160, 320, 296, 24, 3, "", Field },
    { "txtCity", Kind::TextField, "fraMain", 64, 383, 132, 24, 4, "", Field },
    { "txtState", Kind::TextField, "fraMain", 247, 382, 108, 24, 5, "", Field },
    { "txtPhone1", Kind::TextField, "fraMain", 138, 188, 296, 24, 6, "", Field },
    { "txtFax", Kind::TextField, "fraMain", 138, 214, 296, 24, 7, "", Field },
    { "txtEmail", Kind::TextField, "fraMain", 138, 240, 296, 24, 8, "", Field },
    { "txtWebsite", Kind::TextField, "fraMain", 138, 267, 296, 24, 9, "", Field },
    { "ucHorizontal3DLine1", Kind::Canvas, "fraMain", 16, 172, 481, 2, 10, "", {} },
    { "txtTitle", Kind::TextField, "fraMain", 138, 133, 296, 24, 11, "", Field },
    { "txtName", Kind::TextField, "fraMain", 138, 101, 296, 24, 12, "", Field },
    { "txtAgency", Kind::TextField, "fraMain", 138, 69, 296, 24, 13, "", Field },
    { "Label12", Kind::Label, "fraMain", 384, 384, 26, 15, 14, "Zip:", Caption },
    { "Label7", Kind::Label, "fraMain", 24, 320, 131, 15, 15, "Street Address Line 1:", Caption },
    { "Label8", Kind::Label, "fraMain", 25, 346, 133, 15, 16, "Street Address Line 2:", Caption },
    { "Label9", Kind::Label, "fraMain", 24, 385, 32, 15, 17, "City:", Caption },
    { "Label6", Kind::Label, "fraMain", 208, 385, 40, 15, 18, "State:", Caption },
    { "Label3", Kind::Label, "fraMain", 32, 191, 103, 15, 19, "Primary Phone #:", Caption },
    { "Label4", Kind::Label, "fraMain", 41, 244, 95, 15, 20, "E-Mail Address:", Caption },
    { "Label5", Kind::Label, "fraMain", 93, 219, 42, 15, 21, "Fax #:", Caption },
    { "Label17", Kind::Label, "fraMain", 33, 272, 103, 15, 22, "Website Address:", Caption },
    { "Label11", Kind::Label, "fraMain", 32, 137, 92, 15, 23, "Contact's Title:", Caption },
    { "Label2", Kind::Label, "fraMain", 32, 105, 90, 15, 24, "Contact Name:", Caption },
    { "Label1", Kind::Label, "fraMain", 32, 73, 92, 15, 25, "Company Name:", Caption },
    { "Label14", Kind::Label, "", 536, 248, 153, 63, 5,
        "Check box to include custom contact info on opening splash screen",
        { "System", 11, true } },
    { "cmdPreview1", Kind::CustomButton, "", 512, 59, 173, 50, 8, "Preview Splash Screen", {} },
    { "Label19", Kind::Label, "", 24, 8, 481, 41, 9,
        "Enter your Custom Contact Information below.  This information will appear on the Printed Report, "
        "as well as the Custom Splash Screen of your software.",
        { "System", 12, true } },
    { "Label18", Kind::Label, "", 520, 320, 177, 65, 10,
        "Note: Leave blank any field you do not wish to appear on the splash screen.",
        { "System", 11, true } },
    { "cmdCancel", Kind::CustomButton, "", 512, 180, 173, 50, 11, "Cancel", {} },
    { "cmdEnter", Kind::CustomButton, "", 512, 118, 173, 50, 12, "Save & Close", {} },
};
// clang-format on

// The fields and the branding values they show, in the order they are saved.
struct FieldValue
{
    const char* field;
    QString App::*value;
};
const FieldValue Fields[] = {
    { "txtAgency", &App::iniCompany },
    { "txtTitle", &App::iniTitle },
    { "txtPhone1", &App::iniPhone },
    { "txtFax", &App::iniFax },
    { "txtEmail", &App::iniEmail },
    { "txtStreet1", &App::iniStreet1 },
    { "txtStreet2", &App::iniStreet2 },
    { "txtCity", &App::iniCity },
    { "txtState", &App::iniState },
    { "txtZip", &App::iniZip },
    { "txtWebsite", &App::iniWebsite },
};

} // namespace

frmCustom::frmCustom()
    : StretchWindow(DesignWidth, DesignHeight)
    , m_controls(this)
{
    setObjectName(QStringLiteral("frmCustom"));
    Layout();
    CreateControls();
}

frmCustom::~frmCustom() = default;

void frmCustom::showModalFromMenu()
{
    utility::runModal(instance());
}

void frmCustom::Layout()
{
    setMenuBar(installBasicMenuBar(*this));
    dialogs::makeMovableModal(*this, QStringLiteral("Customize Contact Info"));
}

void frmCustom::CreateControls()
{
    m_controls = dialogs::DialogControls(this, menuBar() ? menuBar()->sizeHint().height() : 0);
    m_controls.build(Controls, [this](const ControlRow& row, QWidget* control) { connectEvents(row, control); });
}

void frmCustom::connectEvents(const ControlRow& row, QWidget* control)
{
    const QString name = QString::fromLatin1(row.name);
    if (auto* button = qobject_cast<CustomButton*>(control)) {
        button->Backdrop = theme::picture(QStringLiteral("i2020bgmetal"));
        if (name == QLatin1String("cmdPreview1")) {
            // Reached by the mouse only.
            button->setFocusPolicy(Qt::NoFocus);
            button->onAction = [this](CustomButton&) { cmdPreview1_Action(); };
        } else if (name == QLatin1String("cmdCancel")) {
            button->Image = theme::picture(QStringLiteral("i2020cancel"));
            button->onAction = [this](CustomButton&) { cmdCancel_Action(); };
        } else {
            button->Image = theme::picture(QStringLiteral("i2020Checkmark"));
            button->onAction = [this](CustomButton&) { cmdEnter_Action(); };
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(true);
    } else if (auto* area = qobject_cast<dialogs::TextArea*>(control)) {
        area->setFrameShape(QFrame::NoFrame);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (auto* label = qobject_cast<QLabel*>(control); label && name == QLatin1String("Label10")) {
        label->setAutoFillBackground(true);
    }
}

// ------------------------------------------------------------ accessors

QCheckBox* frmCustom::mySplash() const
{
    return m_controls.control<QCheckBox>(QStringLiteral("mySplash"));
}
StretchPDS::PaintedCanvas* frmCustom::jcFrames2() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("jcFrames2"));
}
dialogs::TextArea* frmCustom::txtAd() const
{
    return m_controls.control<dialogs::TextArea>(QStringLiteral("txtAd"));
}
QGroupBox* frmCustom::fraMain() const
{
    return m_controls.control<QGroupBox>(QStringLiteral("fraMain"));
}
StretchPDS::PaintedCanvas* frmCustom::ucHorizontal3DLine1() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("ucHorizontal3DLine1"));
}
StretchPDS::PaintedCanvas* frmCustom::ucHorizontal3DLine2() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("ucHorizontal3DLine2"));
}
QLineEdit* frmCustom::txtAgency() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtAgency"));
}
QLineEdit* frmCustom::txtName() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtName"));
}
QLineEdit* frmCustom::txtTitle() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtTitle"));
}
QLineEdit* frmCustom::txtStreet1() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtStreet1"));
}
QLineEdit* frmCustom::txtStreet2() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtStreet2"));
}
QLineEdit* frmCustom::txtCity() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtCity"));
}
QLineEdit* frmCustom::txtState() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtState"));
}
QLineEdit* frmCustom::txtZip() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtZip"));
}
QLineEdit* frmCustom::txtPhone1() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtPhone1"));
}
QLineEdit* frmCustom::txtFax() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtFax"));
}
QLineEdit* frmCustom::txtEmail() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtEmail"));
}
QLineEdit* frmCustom::txtWebsite() const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtWebsite"));
}
QLabel* frmCustom::label(const char* name) const
{
    return m_controls.control<QLabel>(QString::fromLatin1(name));
}
CustomButton* frmCustom::cmdPreview1() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdPreview1"));
}
CustomButton* frmCustom::cmdCancel() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdCancel"));
}
CustomButton* frmCustom::cmdEnter() const
{
    return m_controls.control<CustomButton>(QStringLiteral("cmdEnter"));
}

// ------------------------------------------------------------ opening and saving

QString frmCustom::contactName(const App& app)
{
    return app.regFirstName.value(0) + QLatin1Char(' ') + app.regLastName.value(0);
}

void frmCustom::Open()
{
    const App& a = app();
    mySplash()->setChecked(a.iniSplash.left(2).compare(QStringLiteral("DO"), Qt::CaseInsensitive) == 0);
    for (const FieldValue& row : Fields)
        m_controls.control<QLineEdit>(QString::fromLatin1(row.field))->setText(a.*row.value);
    txtName()->setText(contactName(a));
    txtName()->setEnabled(false);
    txtAd()->setPlainText(a.iniTextAd);
}

void frmCustom::SaveChanges()
{
    App& a = app();
    for (const FieldValue& row : Fields)
        a.*row.value = m_controls.control<QLineEdit>(QString::fromLatin1(row.field))->text();
    a.iniTextAd = txtAd()->toPlainText();
    if (!a.DoduIni) {
        platform::presenter().alert(
            QStringLiteral("Contact Support: You do not have a Dodu.ini file to save your changes."));
        return;
    }
    AdviserSettings::writeBranding(*a.DoduIni, a);
    a.DoduIni->Save();
}

void frmCustom::cmdEnter_Action()
{
    SaveChanges();
    leave();
}

void frmCustom::cmdCancel_Action()
{
    leave();
}

void frmCustom::reject()
{
    // Escape, and the window manager's close, leave the window as Cancel does.
    leave();
}

void frmCustom::leave()
{
    hide();
    close();
}

void frmCustom::cmdPreview1_Action()
{
    qvGlobalFunctions::FromCustom = 1;
    SaveChanges();
    frmSplashPreview& preview = frmSplashPreview::instance();
    // This window is modal and blocks every window under it: the preview is
    // shown above it as the modal window in front, so that its button and
    // keys reach it. Showing returns at once; ending the preview hides it
    // and gives this window back its input.
    if (!preview.isVisible())
        preview.setWindowModality(Qt::ApplicationModal);
    preview.Init();
    preview.show();
    preview.raise();
    preview.activateWindow();
}

// ------------------------------------------------------------ splash preview

namespace {

// clang-format off
const ControlRow PreviewControls[] = {
    { "lblCompany", Kind::Label, "", 390, 120, 380, 26, -1, "", { "Arial", 19, true } },
    { "lblName", Kind::Label, "", 390, 150, 380, 44, -1, "", { "Arial", 16, true } },
    { "lblTitle", Kind::Label, "", 390, 194, 380, 20, -1, "", { "Arial", 13 } },
    { "lblStreet", Kind::Label, "", 390, 216, 380, 20, -1, "", { "Arial", 13 } },
    { "lblCity", Kind::Label, "", 390, 238, 380, 20, -1, "", { "Arial", 13 } },
    { "lblPhone", Kind::Label, "", 390, 260, 380, 20, -1, "", { "Arial", 13 } },
    { "labEmail2", Kind::Label, "", 390, 282, 70, 20, -1, "Email: ", { "Arial", 13 } },
    { "lblEmail", Kind::Label, "", 460, 282, 310, 20, -1, "", { "Arial", 13 } },
    { "labWebsite2", Kind::Label, "", 390, 304, 70, 20, -1, "Website: ", { "Arial", 13 } },
    { "lblWebsite", Kind::Label, "", 460, 304, 310, 20, -1, "", { "Arial", 13 } },
    { "lblAdd", Kind::Label, "", 390, 360, 380, 120, -1, "", { "Arial", 13 } },
    { "cmdClosePreview", Kind::PushButton, "", 230, 220, 130, 30, 0, "Close Preview", { "System", 13 } },
};
// clang-format on

void setRed(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
}

} // namespace

const QRect frmSplashPreview::DefaultContactFrame(380, 145, 400, 185);

frmSplashPreview::frmSplashPreview()
    // Above the contact details window it opens from, which it stands on.
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_controls(this)
{
    setObjectName(QStringLiteral("frmSplashPreview"));
    setFixedSize(800, 600);
    CreateControls();
}

frmSplashPreview& frmSplashPreview::instance()
{
    // One preview for the run, made at first use and kept hidden between uses.
    static QPointer<frmSplashPreview> preview;
    if (!preview) {
        preview = new frmSplashPreview();
        preview->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return *preview;
}

void frmSplashPreview::CreateControls()
{
    m_rectContact = new QFrame(this);
    m_rectContact->setObjectName(QStringLiteral("rectContact"));
    m_rectContact->setFrameShape(QFrame::Box);
    m_rectAdd = new QFrame(this);
    m_rectAdd->setObjectName(QStringLiteral("rectAdd"));
    m_rectAdd->setFrameShape(QFrame::Box);
    m_rectAdd->setGeometry(380, 350, 400, 140);
    m_controls.build(PreviewControls);
    setRed(label("lblEmail"));
    setRed(label("lblWebsite"));
    m_close = m_controls.control<QPushButton>(QStringLiteral("cmdClosePreview"));
    m_close->setVisible(false);
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClosePreview_Action(); });
    m_rectContact->setGeometry(DefaultContactFrame);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* frmSplashPreview::label(const char* name) const
{
    return m_controls.control<QLabel>(QString::fromLatin1(name));
}

frmSplashPreview::Lines frmSplashPreview::linesFor(const App& a)
{
    const MakerDetails::Details& maker = MakerDetails::details();
    Lines lines;
    lines.branded = !a.iniCompany.isEmpty();
    if (!lines.branded) {
        lines.name = maker.company;
        lines.street = maker.street;
        lines.city = maker.cityLine;
        lines.phone = QStringLiteral("Phone: ") + maker.phone;
        lines.email = maker.supportEmail;
        lines.website = maker.websiteHost;
        lines.advertising = maker.defaultAdvertising;
        return lines;
    }
    lines.company = a.iniCompany;
    lines.name = frmCustom::contactName(a);
    lines.title = a.iniTitle;
    lines.street = a.iniStreet2.size() >= 2 ? a.iniStreet1 + QStringLiteral(", ") + a.iniStreet2 : a.iniStreet1;
    lines.city = a.iniCity + QStringLiteral(", ") + a.iniState + QLatin1Char(' ') + a.iniZip;
    lines.phone = a.iniFax.size() >= 4 ? a.iniPhone + QStringLiteral("   Fax: ") + a.iniFax : a.iniPhone;
    lines.email = a.iniEmail;
    lines.website = a.iniWebsite;
    lines.advertising = a.iniTextAd.isEmpty() ? maker.defaultAdvertising : a.iniTextAd;
    return lines;
}

void frmSplashPreview::Init()
{
    // Laid out from its defaults every time, so no earlier preview shows through.
    const Lines lines = linesFor(app());
    label("lblCompany")->setText(lines.company);
    label("lblName")->setText(lines.name);
    label("lblTitle")->setText(lines.title);
    label("lblStreet")->setText(lines.street);
    label("lblCity")->setText(lines.city);
    label("lblPhone")->setText(lines.phone);
    label("lblEmail")->setText(lines.email);
    label("lblWebsite")->setText(lines.website);
    label("lblAdd")->setText(lines.advertising);
    QRect contact = lines.branded ? DefaultContactFrame.adjusted(0, -15, 0, 19) : DefaultContactFrame;
    // The frame reaches above the agency line, so its top line never runs through the agency's name.
    if (lines.branded)
        contact.setTop(std::min(contact.top(), label("lblCompany")->y() - 3));
    m_rectContact->setGeometry(contact);
    // Each text is fitted from its design place and font, so no earlier preview's fit stays.
    for (const ControlRow& row : PreviewControls) {
        if (row.kind != Kind::Label)
            continue;
        QLabel* shown = label(row.name);
        shown->setGeometry(row.left, row.top, row.width, row.height);
        shown->setFont(dialogs::DialogControls::designFont(row.font, this));
        shown->setToolTip({});
        ui::layout::fitText(shown);
    }
    if (qvGlobalFunctions::FromCustom == 1) {
        m_close->setText(QStringLiteral("Close Preview"));
        m_close->setVisible(true);
    }
    setVisible(true);
}

void frmSplashPreview::cmdClosePreview_Action()
{
    hide();
}

void frmSplashPreview::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.drawImage(rect(), MakerDetails::picture(QStringLiteral("QZ2021SplashscratchFINAL800x600")));
}

void frmSplashPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdClosePreview_Action();
        return;
    }
    QDialog::keyPressEvent(event);
}
