/*
 * Loads artwork by file name and derives alpha layers and masked pictures from it, with one hash
 * for loaded pictures and two for derived ones. On a miss, maskAlpha and maskedPicture fetch their
 * sources through picture, which reads the file or throws, and then store what they compose. The
 * keys hold names without the search prefix, so changing the prefix has to empty all three hashes
 * together.
 */
#include "ui/common/tabs/ControlArt.h"

#include "platform/Exceptions.h"

#include <QHash>
#include <QPainter>

#include <utility>

// The resource file lives in a static library, so it is registered by hand.
static void initControlResources()
{
    // Q_INIT_RESOURCE has to be expanded outside any namespace, hence a global function.
    Q_INIT_RESOURCE(controls);
}

namespace ControlArt {

namespace {

QString& prefix()
{
    static QString value = QStringLiteral(":/controls/");
    return value;
}

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

// What is made from the pictures, by the names it is made from.
QHash<QString, QImage>& alphaCache()
{
    static QHash<QString, QImage> alphas;
    return alphas;
}

QHash<std::pair<QString, QString>, QImage>& maskedCache()
{
    static QHash<std::pair<QString, QString>, QImage> masked;
    return masked;
}

} // namespace

// The reference points into the hash: a later insertion or setSearchPrefix can invalidate it, so
// copy the image to keep it longer.
const QImage& picture(const QString& fileName)
{
    static const bool registered = (initControlResources(), true);
    (void)registered;
    auto& pictures = cache();
    auto found = pictures.find(fileName);
    if (found != pictures.end())
        return *found;
    QImage loaded(prefix() + fileName);
    if (loaded.isNull())
        throw NilObjectException(QStringLiteral("The picture \"%1\" could not be loaded.").arg(fileName));
    // Reached only after a good load, so a failure leaves no entry behind.
    return *pictures.insert(fileName, loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void setSearchPrefix(const QString& newPrefix)
{
    // The file name is appended directly, so a folder must end with a slash.
    prefix() = newPrefix.isEmpty() ? QStringLiteral(":/controls/") : newPrefix;
    cache().clear();
    alphaCache().clear();
    maskedCache().clear();
}

QImage alphaFromMask(const QImage& mask)
{
    // Rows are read as 32-bit QRgb, so the mask must already be in such a format. Grey 0 gives
    // alpha 255, 128 gives 127 and 255 gives 0; with black as the colour, each result is also
    // valid premultiplied.
    QImage alpha(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = qRgba(0, 0, 0, 255 - qGray(in[x]));
    }
    return alpha;
}

QImage withMask(const QImage& colour, const QImage& mask)
{
    QImage result = colour.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // DestinationIn keeps the colour and multiplies its alpha by the layer's, so existing
    // transparency survives.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, alphaFromMask(mask.convertToFormat(QImage::Format_ARGB32)));
    return result;
}

const QImage& maskAlpha(const QString& maskName)
{
    auto& alphas = alphaCache();
    const auto found = alphas.constFind(maskName);
    if (found != alphas.constEnd())
        return *found;
    const QImage alpha = alphaFromMask(picture(maskName).convertToFormat(QImage::Format_ARGB32));
    return *alphas.insert(maskName, alpha);
}

const QImage& maskedPicture(const QString& colourName, const QString& maskName)
{
    auto& masked = maskedCache();
    const std::pair<QString, QString> key(colourName, maskName);
    const auto found = masked.constFind(key);
    if (found != masked.constEnd())
        return *found;
    // Copies: a picture loaded after another may move the first in the cache.
    const QImage colour = picture(colourName);
    const QImage mask = picture(maskName);
    const QImage composed = withMask(colour, mask.scaled(colour.size()));
    return *masked.insert(key, composed);
}

QImage newPicture(int width, int height)
{
    // A negative side counts as 0, which yields a null image.
    QImage image(qMax(width, 0), qMax(height, 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont designFont(const QString& family, qreal size)
{
    const bool system = family.isEmpty() || family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
    QFont font(system ? QStringLiteral("Liberation Sans") : family);
    font.setStyleHint(QFont::SansSerif);
    // Qt rejects pixel sizes below 1: 0.3 rounds to 0 and becomes 1, while 0 or less selects 12.
    font.setPixelSize(qMax(1, qRound(size > 0 ? size : 12.0)));
    return font;
}

} // namespace ControlArt
