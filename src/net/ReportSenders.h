#pragma once

#include "net/JsonValue.h"
#include "net/SubmissionResultJSONClass.h"
#include "net/Transport.h"

#include <functional>
#include <memory>

class RuntimeException;

namespace net {

class UserDataJSONClass;

struct ServiceSettings;

// The dialog a sender shows when its post failed.
struct SendFailureDialog
{
    QString title; // "Error"
    QString message; // three lines, each ended by a line end
    QString explanation; // the report's JSON text, as put on the clipboard
    QString actionCaption; // the one button's caption
    QString reason; // why nothing was sent, in the user's words
    QString detail; // the network library's own text of the failure, when there is one
};

// What a failed post shows the user. The default puts the text on the
// application's clipboard (when there is a GUI application) and shows the
// dialog through the presenter seam; the user interface installs one that
// shows a stop-icon message box with the explanation and the button caption.
class SendFailureUi
{
public:
    virtual ~SendFailureUi() = default;
    virtual void copyToClipboard(const QString& text) = 0;
    // Modal; returns when the user has closed the dialog.
    virtual void showFailure(const SendFailureDialog& dialog) = 0;
};

SendFailureUi& sendFailureUi();
// Installing nullptr puts the default back.
void setSendFailureUi(std::shared_ptr<SendFailureUi> ui);

// The latest reply of the maker's web service, kept for the server messages
// shown at start and at quit (App.SubmissionResult reads it); nullptr until
// a reply has been read.
std::shared_ptr<SubmissionResultJSONClass> latestSubmissionResult();
void setLatestSubmissionResult(std::shared_ptr<SubmissionResultJSONClass> reply);
// Told of every reply that is kept (the application offers an update a
// reply carries); an empty observer is told nothing.
using ReplyObserver = std::function<void(const std::shared_ptr<SubmissionResultJSONClass>& reply)>;
void setReplyObserver(ReplyObserver observer);
// The kept reply's first message for the event ("open", "close"); nullptr
// when no reply is kept or it has none for the event (App.getWebForEvent).
std::shared_ptr<WebResultJSONClass> getWebForEvent(const QString& event);

// The post of a request envelope to the service named by the settings
// (which must name a usable host): the production path, or the development
// path while Shift and Control are both held at this moment; the two header
// lines; the envelope's compact JSON text; the settings' time limit.
HttpRequest serviceRequest(const UserDataJSONClass& envelope, const ServiceSettings& settings);

// The service's reply read from a completed exchange, or nullptr when the
// answer is none (an error status, an empty body, a text that does not read
// as a reply; the last is logged). Touches nothing else: any thread may read.
std::shared_ptr<SubmissionResultJSONClass> readServiceReply(const HttpResult& result);

// The error record of an exception: seven text members in this order,
// "Name", "Message", "Reason", "ErrorNumber", "Stack" (each frame followed by
// a line end), "UserInfo" and "Quit" ("True"/"False").
JsonValue buildErrorRecord(const RuntimeException& error, const QString& userInfo, bool quit);

// The common work of the two senders: wrap a report in the request
// envelope, post it to the service, keep a reply that reads as one, and tell
// the user when the post failed.
class ReportSender
{
public:
    virtual ~ReportSender() = default;

    // True when the exchange with the service completed (whatever the HTTP
    // status). False when nothing could be posted: an unusable host or a
    // transport failure puts the report's JSON on the clipboard and shows the
    // failure dialog, saying why, first; no host set does the same when the
    // sender tells of it (tellsWhenNoHost), and is only logged otherwise.
    bool SubmitData(const JsonValue& report);

    // The transfer's outcome and the reply read from it (nullptr when the
    // reply was not a service reply), after SubmitData.
    const HttpResult& result() const { return m_result; }
    std::shared_ptr<SubmissionResultJSONClass> reply() const { return m_reply; }

    // What the failure dialog says (each of the three lines without its line end).
    virtual QStringList failureLines() const = 0;

protected:
    ReportSender() = default;
    // Puts the report into the envelope.
    virtual void fillEnvelope(UserDataJSONClass& envelope, const JsonValue& report) const = 0;
    // Whether a send with no host set tells the user (the report was asked for by the user).
    virtual bool tellsWhenNoHost() const { return false; }

private:
    void tellFailure(const JsonValue& report, const QString& reason, const QString& detail) const;

    HttpResult m_result;
    std::shared_ptr<SubmissionResultJSONClass> m_reply;
};

// Posts one error record (from buildErrorRecord) as the envelope's ERROR.
class ErrorSender : public ReportSender
{
public:
    QStringList failureLines() const override;

protected:
    void fillEnvelope(UserDataJSONClass& envelope, const JsonValue& report) const override;
};

// Posts the diagnostic results (a JSON array of result records) as the
// envelope's DIAGNOSTICS, with {"NotAnError":1} as its ERROR. The user asked
// for the send, so a send with no host set is told of as a failure.
class DiagnosticsSender : public ReportSender
{
public:
    QStringList failureLines() const override;

protected:
    void fillEnvelope(UserDataJSONClass& envelope, const JsonValue& report) const override;
    bool tellsWhenNoHost() const override { return true; }
};

} // namespace net
