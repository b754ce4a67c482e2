#pragma once

#include "net/JSONClass.h"

namespace net {

// One message of the service: a page (HTML text or an address) shown at an
// application event ("open" or "close").
class WebResultJSONClass : public JSONClass
{
public:
    const JSONPropertyList& properties() const override;
    static std::shared_ptr<WebResultJSONClass> fromJSON(const JsonValue& item);

    qint64 dx = 0; // window width, 0 keeps the window's own
    qint64 dy = 0; // window height, 0 keeps the window's own
    QString HTML;
    bool modal = false;
    QString url;
    QString when;
};

// The update offer a reply may carry.
class UpdateJSONClass : public JSONClass
{
public:
    const JSONPropertyList& properties() const override;
    static std::shared_ptr<UpdateJSONClass> fromJSON(const JsonValue& item);

    QString htmlnotes;
    QString notes;
    // The installer's SHA-256 in hexadecimal, when the service sends it:
    // the downloaded file must match it before it is handed to the system.
    QString sha256;
    QString url;
    QString version;
};

// Whether the offered version is newer than the current one. Both are read
// by the first run of numbers joined by dots in their text ("Ambervale
// 2026.2" reads 2026.2), compared number by number, a missing number
// counting as 0 (2026.1 equals 2026.1.0). A text without a number is never
// newer.
bool versionIsNewer(const QString& offered, const QString& current);

// A reply of the maker's web service.
class SubmissionResultJSONClass : public JSONClass
{
public:
    // Reads the reply: the messages under "web" (an array of objects) and the
    // offer under "AutoUpdate" (an object), both keys matched exactly. A
    // "web" that is not an array, or an "AutoUpdate" that is not an object,
    // raises TypeMismatchException. Elements of "web" that are not objects
    // are skipped.
    void constructor(const JsonValue& item) override;
    const JSONPropertyList& properties() const override;
    static std::shared_ptr<SubmissionResultJSONClass> fromJSON(const JsonValue& item);

    // The first message whose "when" equals the event, letter case ignored; nullptr when none.
    std::shared_ptr<WebResultJSONClass> getWebForEvent(const QString& event) const;

    std::shared_ptr<UpdateJSONClass> AutoUpdate;
    std::vector<std::shared_ptr<WebResultJSONClass>> web;
};

} // namespace net
