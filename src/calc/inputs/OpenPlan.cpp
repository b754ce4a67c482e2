/*
 * Hands out the open plan's global records as references, testing for null on each call, so
 * callers need no check of their own.
 */
#include "calc/inputs/OpenPlan.h"

#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

namespace calc::inputs {

mainRec& planAggregate()
{
    if (!qvGlobalFunctions::QVRec)
        throw NilObjectException(QStringLiteral("The plan has no aggregate record."));
    return *qvGlobalFunctions::QVRec;
}

Setting& planSettings()
{
    // Fetched once, so the record tested for null is the same one returned.
    const auto settings = qvGlobalFunctions::gSettings();
    if (!settings)
        throw NilObjectException(QStringLiteral("The plan has no settings record."));
    return *settings;
}

} // namespace calc::inputs
