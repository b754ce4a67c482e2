#pragma once

#include "data/records/PlanRecords.h"
#include "platform/Currency.h"

#include <array>
#include <cstdint>
#include <memory>

// The open plan's per-person figures that the projection works on. It is
// never stored: its records are new, unsaved records used as sets of named
// values. Per-person arrays: 0 the client, 1 the spouse. Account groups: 0 the
// client (joint holdings count for the client), 1 the spouse, 2 both.
class mainRec
{
public:
    using Group = std::array<std::shared_ptr<Investment>, 3>;

    // Needs the default connection to be set and connected; a failure passes
    // on before anything is handed out.
    mainRec();

    // The persons' current ages, as the aggregate's own array of old. They
    // are the plan's ages, `qvGlobalFunctions::gAge`, seen through the
    // aggregate: the age fields, the client window and the loading all set
    // that one store, so that no path can give the aggregate (and the pages
    // and estimates that read it) an age other than the one the plan runs on.
    class PersonAges
    {
    public:
        std::int64_t& operator[](std::size_t person) const;
    };
    PersonAges Age;
    std::array<double, 2> EffTaxRate { 0.0, 0.0 };
    std::array<double, 2> FedTaxRate { 0.0, 0.0 };
    std::array<Currency, 2> JobIncome {};
    std::array<double, 2> Match { 0.0, 0.0 };
    std::int64_t NetWorth = 0;
    std::shared_ptr<Setting> Settings;
    std::array<double, 2> StateTaxRate { 0.0, 0.0 };
    Group Taxable;
    Group TaxDeferred;
    Group TaxDeferredNQ;
    Group TaxDeferredQ;
    Group TaxFree;
};
