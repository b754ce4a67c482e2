/*
 * Guards the assignment of point sizes, throwing before the stored value changes.
 */
#include "platform/report/StyleSet.h"

#include "platform/Exceptions.h"

#include <cmath>

namespace BKS_Shorts {

SizeAttribute& SizeAttribute::operator=(double value)
{
    // NaN < 0 is false, so isfinite must catch it.
    if (!std::isfinite(value) || value < 0)
        throw InvalidArgumentException(QStringLiteral("A size must be 0 or more points: %1").arg(value));
    m_value = value;
    return *this;
}

} // namespace BKS_Shorts
