#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// The stock PDF tools (qpdf, poppler-utils) run on a written file.
namespace testing_support {

struct ToolResult
{
    int exitCode = -1;
    QString output;
};

inline ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return { -1, QStringLiteral("%1 did not finish").arg(program) };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

// `qpdf --check` accepts the file.
inline bool qpdfAccepts(const QString& path, QString* report = nullptr)
{
    const ToolResult result = runTool(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
    if (report)
        *report = result.output;
    return result.exitCode == 0;
}

// The text of one page (1-based), or of every page when page is 0.
inline QString pdfText(const QString& path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << QStringLiteral("-layout") << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), arguments).output;
}

// The text of every page, first page first, from one run over the whole file
// (pdftotext lays out each page on its own and ends it with a form feed), so
// a long document is not read once for each of its pages.
inline QStringList pdfPageTexts(const QString& path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty piece behind.
    if (!pages.isEmpty() && pages.back().isEmpty())
        pages.removeLast();
    return pages;
}

// The size in points of every page, from pdfinfo.
inline std::vector<QSizeF> pdfPageSizes(const QString& path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), path })
                             .output;
    std::vector<QSizeF> sizes;
    static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

// Whether the PDF embeds its fonts (pdffonts: every font "emb yes").
inline bool pdfFontsEmbedded(const QString& path)
{
    const QStringList lines = runTool(QStringLiteral("pdffonts"), { path }).output.split(QLatin1Char('\n'));
    int fonts = 0;
    for (const QString& l : lines.mid(2)) {
        const QStringList words = l.simplified().split(QLatin1Char(' '));
        if (words.size() < 5)
            continue;
        ++fonts;
        // The columns: name type encoding emb sub uni object ID
        if (!l.contains(QLatin1String(" yes ")))
            return false;
    }
    return fonts > 0;
}

// The number of pictures the file's pages draw (`pdfimages -list`), their
// transparency masks not counted.
inline int pdfImageCount(const QString& path)
{
    const ToolResult result = runTool(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    if (result.exitCode != 0)
        return -1;
    int count = 0;
    for (const QString& line : result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        count += columns.size() > 2 && columns.at(2) == QLatin1String("image");
    }
    return count;
}

} // namespace testing_support
