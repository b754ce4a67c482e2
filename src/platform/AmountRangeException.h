#pragma once

#include "platform/Exceptions.h"

// An amount that cannot be held: a sum or a conversion beyond what a Currency
// holds, or a number that is not finite where a projection stores one. It is
// an out-of-bounds failure for the callers that handle those.
class AmountRangeException : public OutOfBoundsException
{
public:
    using OutOfBoundsException::OutOfBoundsException;
    QString className() const override { return QStringLiteral("AmountRangeException"); }
};
