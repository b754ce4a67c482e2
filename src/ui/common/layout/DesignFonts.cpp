/*
 * Builds fonts by design name and size, relying on Qt's substitution table to replace families
 * that are not installed.
 */
#include "ui/common/layout/DesignFonts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ui::layout {

namespace {
constexpr int kDefaultPixelSize = 12;
}

void installFontSubstitutions()
{
    const QStringList sans = { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") };
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("System"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(
        QStringLiteral("Verdana"), { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
}

QFont designFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family.isEmpty() ? QStringLiteral("System") : family);
    // Points are taken as pixels: 8.5 rounds to 9, 0 or less gives 12, and 0.3 rounds to 0, which
    // the next line raises to 1 because Qt needs a pixel size above 0.
    const int pixels = points > 0 ? static_cast<int>(std::lround(points)) : kDefaultPixelSize;
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace ui::layout
