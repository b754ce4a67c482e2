#pragma once

#include "net/JSONClass.h"

namespace net {

// The request envelope posted to the maker's web service with every error
// report and every set of diagnostic results: the report itself (ERROR,
// DIAGNOSTICS) and facts about the installation gathered at construction.
class UserDataJSONClass : public JSONClass
{
public:
    // Fills AGE, MAC, OS, VERSION, BUILD, CURRENT_DATE and APIKEY; ENV stays
    // empty (the process environment never leaves the machine); ERROR and
    // DIAGNOSTICS stay unset.
    UserDataJSONClass();

    const JSONPropertyList& properties() const override;

    QString AGE;
    QString APIKEY;
    QString BUILD;
    QString CURRENT_DATE;
    JSONItem DIAGNOSTICS;
    QString ENV;
    JSONItem ERROR;
    QString MAC;
    QString OS;
    QString VERSION;
};

// The MAC address of the first network interface that has one (not the
// loopback), as lower-case hex pairs joined by ":"; empty when none is found.
QString macAddressText();

// The operating system's name, one blank and its version.
QString operatingSystemText();

} // namespace net
