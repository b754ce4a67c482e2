#include "app/StartupSettings.h"

#include "data/settings/AdviserSettings.h"
#include "data/settings/App.h"
#include "data/settings/PrintSettings.h"
#include "data/settings/SettingsValueCodec.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace startup {

namespace {

const QString Section401 = QStringLiteral("401zUvuv");
const QString SectionCompliance = QString::fromLatin1(AdviserSettings::ComplianceSection);
const QString LineEnd = QStringLiteral("\n");

QString text(App& a, const QString& section, const QString& key)
{
    return a.PlanIni->Section(section)->Attribute(key)->Value.toString();
}

// The number at the start of a text, cut toward zero; 0 when there is none.
qint64 leadingWhole(const QString& value)
{
    const double number = Variant::leadingNumber(value);
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
        return 0;
    return static_cast<qint64>(std::trunc(number));
}

qint64 zoomLevel(App& a, const QString& key)
{
    const qint64 level = leadingWhole(text(a, Section401, key));
    return level == 0 ? 100 : level;
}

QString compliance(App& a, const QString& key)
{
    return a.DoduIni->Section(SectionCompliance)->Attribute(key)->Value.toString();
}

// A one-line setting: an encoded value whole, else the stored text trimmed;
// nothing when it reads as "None".
std::optional<QString> setting(const QString& stored)
{
    if (auto decoded = SettingsValueCodec::decode(stored))
        return decoded;
    if (readsAsNone(stored))
        return std::nullopt;
    return stored.trimmed();
}

QString disclaimer(App& a, int number)
{
    QStringList parts;
    for (int part = 0; part <= 9; ++part) {
        const QString value = compliance(a, QStringLiteral("Disclaim%1_%2").arg(number).arg(part));
        if (part == 0) {
            // The editor writes a text it could not keep plain encoded, whole.
            if (auto decoded = SettingsValueCodec::decode(value))
                return *decoded;
        }
        if (readsAsNone(value))
            continue;
        if (part == 0) {
            // A whole text is kept in part 0; a short part 0 is passed over.
            if (value.length() > 5)
                return value.trimmed();
            continue;
        }
        parts << value;
    }
    return joinParts(parts).trimmed();
}

QString readDisclaimerFile(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("DoduDisclaimers.txt"));
    if (!QFileInfo::exists(path))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Unable to open the disclaimers file ") + QDir::toNativeSeparators(path),
            static_cast<qint64>(file.error()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("Unable to read the disclaimers file ") + QDir::toNativeSeparators(path),
            static_cast<qint64>(file.error()));
    return QString::fromUtf8(content);
}

} // namespace

void ReadProgramSettings(App& a, const std::function<void()>& loadCustomViewsPrefs)
{
    a.iniSplash = text(a, Section401, QStringLiteral("Splash"));
    a.iniWindowState = text(a, Section401, QStringLiteral("WindowState"));
    a.iniGridBaseZoom = zoomLevel(a, QStringLiteral("GridBaseZoomLevel"));
    a.inifrmWorksheetBaseZoom = zoomLevel(a, QStringLiteral("frmWorksheetBaseZoomLevel"));
    if (loadCustomViewsPrefs)
        loadCustomViewsPrefs();
    printing::readAtStartup(a);
    a.LoadMaxReturn();
}

bool readsAsNone(const QString& value)
{
    return SettingsValueCodec::readsAsNone(value);
}

QString joinParts(const QStringList& parts)
{
    QString joined;
    for (const QString& part : parts)
        joined += part.mid(1, 100);
    joined.chop(1);
    return joined;
}

QString disclaimerPagesText(const App& a, const QString& fileContent)
{
    if (fileContent.length() > 3)
        return fileContent;
    QStringList texts;
    for (int i = 1; i <= 6; ++i)
        texts << a.iniDisclaimer[static_cast<size_t>(i)];
    return texts.join(LineEnd + LineEnd);
}

void ReadAdviserDetails(App& a, const QString& disclaimerFolder)
{
    const INI_SectionPtr branding = a.DoduIni->Section(QString::fromLatin1(AdviserSettings::BrandingSection));
    for (const AdviserSettings::BrandingKey& row : AdviserSettings::brandingKeys()) {
        const QString value = branding->Attribute(QString::fromLatin1(row.key))->Value.toString();
        // A one-line detail reads without the blanks around it, which the
        // settings file may keep.
        if (auto decoded = SettingsValueCodec::decode(value))
            a.*row.member = *decoded;
        else if (row.noneMeansEmpty && readsAsNone(value))
            a.*row.member = QString();
        else
            a.*row.member = row.kind == SettingsValueCodec::Kind::Line ? value.trimmed() : value;
    }

    const QString heading = compliance(a, QStringLiteral("DisclaimerTitle"));
    if (auto decoded = SettingsValueCodec::decode(heading))
        a.iniDisclaimerTitle = *decoded;
    else
        a.iniDisclaimerTitle = readsAsNone(heading) ? QStringLiteral("IMPORTANT DISCLAIMERS") : heading.trimmed();

    for (int i = 0; i <= 6; ++i)
        a.iniDisclaimer[static_cast<size_t>(i)] = disclaimer(a, i);
    a.iniDisclaimer[7] = disclaimerPagesText(a, readDisclaimerFile(disclaimerFolder));

    QStringList graphParts;
    for (int part = 1; part <= 7; ++part) {
        const QString value = compliance(a, QStringLiteral("rigDisclaim1_%1").arg(part));
        if (!readsAsNone(value))
            graphParts << value;
    }
    a.iniRigDisclaimer = joinParts(graphParts).trimmed();

    for (int i = 0; i <= 6; ++i) {
        if (auto font = setting(compliance(a, QStringLiteral("DisclaimFont%1").arg(i))))
            a.iniDisclaimerFont[static_cast<size_t>(i)] = *font;
        if (auto size = setting(compliance(a, QStringLiteral("DisclaimFontSize%1").arg(i))))
            a.iniDisclaimerFontSize[static_cast<size_t>(i)] = *size;
    }
}

} // namespace startup
