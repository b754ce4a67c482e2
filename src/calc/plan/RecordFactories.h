#pragma once

#include "data/records/PlanRecords.h"

#include <cstdint>
#include <memory>

// The application object's record factories: each makes one record of the
// open plan on the default connection with the program's default values.
// Every factory but NewPlan needs the plan in qvGlobalFunctions::gPlan.
//
// A record made here never leaves a number column empty: the columns that a
// factory does not set and whose declared type is numeric are stored as 0.
//
// Failures: an exception is reported through the error reporter with quit
// (the program ends); a record that cannot be saved is reported by the record
// layer ("Error Saving Data") and the factory then gives false or none, never
// an unsaved record as if it were stored.
namespace AppDb {

// Makes and saves the plan when gPlan is empty; otherwise saves the one held.
bool NewPlan();
// Gives gClient (made when empty) the default person values with "ClientID" 0
// and saves it; its "TaxDeferredQ_Match" is left as it was.
bool NewClient();
// The same for gSpouse with "ClientID" 1 ("TaxDeferredQ_Match" becomes 0).
bool NewSpouse();

std::shared_ptr<Setting> NewSetting();
std::shared_ptr<SocSec> NewSocSec(std::int64_t clientID);
std::shared_ptr<Pension> NewPension(std::int64_t clientID);
std::shared_ptr<Investment> NewInvestment(std::int64_t clientID);
std::shared_ptr<Expense> NewExpense();
std::shared_ptr<Infusion> NewInfusion();
// The records of the three factories above, and a liability, with their
// defaults and every empty number column at 0, but not saved: for a unit of
// work that stores them together (calc::plan::replacePlanRecords). Nothing
// is reported here; a failure raises.
std::shared_ptr<Investment> UnsavedInvestment(std::int64_t clientID);
std::shared_ptr<Expense> UnsavedExpense();
std::shared_ptr<Infusion> UnsavedInfusion();
std::shared_ptr<Liability> UnsavedLiability();
// Not saved: the notes code saves it with the plan's notes.
std::shared_ptr<UserNote> NewUserNote();

// Whether the key of section "401zUvuv" of "Plan.ini" reads as yes; a missing
// file, section or key reads as no (and nothing is added to the file).
bool planIniSaysYes(const QString& key);

} // namespace AppDb
