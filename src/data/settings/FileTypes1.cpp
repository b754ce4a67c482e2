#include "data/settings/FileTypes1.h"

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString& ext : Extensions)
        patterns.append(QLatin1Char('*') + ext);
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace FileTypes1 {

const QString DesktopMimeType = QStringLiteral("application/x-ambervale-data");

namespace {
FileTypePtr& dataFileType()
{
    static FileTypePtr type;
    return type;
}
std::vector<FileTypePtr>& allTypes()
{
    static std::vector<FileTypePtr> types;
    return types;
}
} // namespace

void _Initialize()
{
    if (dataFileType())
        return;
    auto type = std::make_shared<FileType>();
    type->Name = QStringLiteral("Ambervale Data File");
    type->Extensions = { QStringLiteral(".kx8") };
    type->MacType = QStringLiteral("QORVX");
    type->MacCreator = QStringLiteral("Kex8");
    type->MimeType = QString();
    type->Imported = false;
    type->ConformsTo = QStringLiteral("public.data");
    type->UTI = QStringLiteral("com.quorvex.ambervale.kx8");
    dataFileType() = type;
    allTypes().push_back(type);
}

FileTypePtr QZDataFile()
{
    _Initialize();
    return dataFileType();
}

const std::vector<FileTypePtr>& AllFileTypes()
{
    _Initialize();
    return allTypes();
}

FileType QZFile()
{
    FileType type;
    type.Name = QStringLiteral("QZ File");
    type.Extensions = QZDataFile()->Extensions;
    return type;
}

} // namespace FileTypes1
