#include "data/settings/AdviserSettings.h"

#include "data/FileStorage.h"
#include "data/settings/App.h"
#include "data/settings/INI_File.h"

#include <QDir>

#include <array>

namespace AdviserSettings {

namespace {

using Kind = SettingsValueCodec::Kind;

const std::array<BrandingKey, 12> BrandingKeys { {
    { "Agency", &App::iniCompany, Kind::Line, true },
    { "Title", &App::iniTitle, Kind::Line, true },
    { "Phone1", &App::iniPhone, Kind::Line, true },
    { "Fax", &App::iniFax, Kind::Line, true },
    { "Email", &App::iniEmail, Kind::Line, true },
    { "Street1", &App::iniStreet1, Kind::Line, true },
    { "Street2", &App::iniStreet2, Kind::Line, true },
    { "City", &App::iniCity, Kind::Line, true },
    { "State", &App::iniState, Kind::Line, true },
    { "Zip", &App::iniZip, Kind::Line, true },
    { "Website", &App::iniWebsite, Kind::Line, true },
    { "Ad1", &App::iniTextAd, Kind::Text, false },
} };

void set(INI_File& file, const char* section, const QString& key, const QString& value, Kind kind)
{
    file.Section(QString::fromLatin1(section))->Attribute(key)->Value = SettingsValueCodec::storedForm(value, kind);
}

} // namespace

std::span<const BrandingKey> brandingKeys()
{
    return BrandingKeys;
}

void writeBranding(INI_File& dodu, const App& app)
{
    for (const BrandingKey& row : BrandingKeys)
        set(dodu, BrandingSection, QString::fromLatin1(row.key), app.*row.member, row.kind);
}

void writeCompliance(INI_File& dodu, const QString& title, const App& app)
{
    set(dodu, ComplianceSection, QStringLiteral("DisclaimerTitle"), title, Kind::Line);
    for (int n = 0; n <= 6; ++n)
        set(dodu,
            ComplianceSection,
            QStringLiteral("Disclaim%1_0").arg(n),
            app.iniDisclaimer[size_t(n)],
            Kind::Disclaimer);
    for (int n = 0; n <= 6; ++n)
        set(dodu,
            ComplianceSection,
            QStringLiteral("DisclaimFont%1").arg(n),
            app.iniDisclaimerFont[size_t(n)],
            Kind::Line);
    for (int n = 0; n <= 6; ++n)
        set(dodu,
            ComplianceSection,
            QStringLiteral("DisclaimFontSize%1").arg(n),
            app.iniDisclaimerFontSize[size_t(n)],
            Kind::Line);

    // Start-up falls back on the part keys for a short or empty text; once a
    // text is saved here they must hold nothing.
    const INI_SectionPtr compliance = dodu.Section(QString::fromLatin1(ComplianceSection));
    for (int n = 0; n <= 6; ++n) {
        for (int part = 1; part <= 9; ++part) {
            const QString key = QStringLiteral("Disclaim%1_%2").arg(n).arg(part);
            if (compliance->HasAttribute(key))
                compliance->Attribute(key)->Value = QString();
        }
    }
}

QString writeDisclaimersFile(const QString& folder, const QString& text)
{
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(DisclaimersFileName));
    const QString shown = QDir::toNativeSeparators(path);
    if (folder.isEmpty())
        return QStringLiteral("There is no Application Data folder to hold %1.")
            .arg(QString::fromLatin1(DisclaimersFileName));
    QString why;
    if (FileStorage::writeWhole(path, text.toUtf8(), &why) != 0)
        return QStringLiteral("Unable to write %1: %2.").arg(shown, why);
    return QString();
}

} // namespace AdviserSettings
