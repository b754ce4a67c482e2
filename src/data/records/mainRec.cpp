#include "data/records/mainRec.h"

mainRec::mainRec()
{
    Settings = Storm::DBObject::New<Setting>();
    for (std::size_t i = 0; i < 3; ++i) {
        for (Group* group : { &Taxable, &TaxDeferred, &TaxDeferredNQ, &TaxDeferredQ, &TaxFree })
            (*group)[i] = Storm::DBObject::New<Investment>();
    }
}
