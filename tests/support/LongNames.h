#pragma once

#include <QString>

namespace testing_support {

// A client-file name of that many bytes in UTF-8: the letter or characters
// given as often as they fit, then "a"s, then ".kx8".
inline QString clientFileNameOfBytes(int bytes, const QString& unit)
{
    QString name;
    while (name.toUtf8().size() + unit.toUtf8().size() + 4 <= bytes)
        name += unit;
    while (name.toUtf8().size() + 4 < bytes)
        name += QLatin1Char('a');
    return name + QStringLiteral(".kx8");
}

} // namespace testing_support
