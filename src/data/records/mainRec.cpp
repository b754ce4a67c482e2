#include "data/records/mainRec.h"

#include "data/qvGlobals.h"

mainRec::mainRec()
{
    Settings = Storm::DBObject::New<Setting>();
    for (std::size_t i = 0; i < 3; ++i) {
        for (Group* group : { &Taxable, &TaxDeferred, &TaxDeferredNQ, &TaxDeferredQ, &TaxFree })
            (*group)[i] = Storm::DBObject::New<Investment>();
    }
}

std::int64_t& mainRec::PersonAges::operator[](std::size_t person) const
{
    return qvGlobalFunctions::gAge[static_cast<std::int64_t>(person)];
}
