/*
 * Posts error and diagnostic reports to the web service and tells the user when a post fails.
 * SubmitData drives the work: a subclass fills the envelope, the host is checked, serviceRequest
 * builds the post, the transport performs it and readServiceReply reads the answer. The failure
 * dialog, the latest reply and the reply observer are shared by the whole process in
 * function-local statics, and no lock guards them here. Reading a reply is kept apart from storing
 * it, so only the storing touches that shared state.
 */
#include "net/ReportSenders.h"

#include "net/ServiceSettings.h"
#include "net/TransferFailure.h"
#include "net/UserDataJSONClass.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QClipboard>
#include <QGuiApplication>

namespace net {

namespace {

class DefaultSendFailureUi : public SendFailureUi
{
public:
    void copyToClipboard(const QString& text) override
    {
        // Without a GUI application the cast gives nullptr and the text is not copied, because the
        // clipboard belongs to QGuiApplication.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(text);
    }
    void showFailure(const SendFailureDialog& d) override
    {
        // The message already ends with a line end, so the reason starts on a line of its own; the
        // report's JSON text comes last.
        QString text = d.message + d.reason + QLatin1Char('\n');
        if (!d.detail.isEmpty())
            text += QStringLiteral("Details: ") + d.detail + QLatin1Char('\n');
        platform::presenter().ask(d.title, text + d.explanation, { platform::Answer::Ok }, platform::Answer::Ok);
    }
};

// Holds the one installed dialog. It is created on first use, so it is ready even for a call made
// while other static objects are still being set up.
std::shared_ptr<SendFailureUi>& failureUiSlot()
{
    static std::shared_ptr<SendFailureUi> instance = std::make_shared<DefaultSendFailureUi>();
    return instance;
}

std::shared_ptr<SubmissionResultJSONClass>& latestReplySlot()
{
    static std::shared_ptr<SubmissionResultJSONClass> reply;
    return reply;
}

const QString lineEnd = QStringLiteral("\n");

} // namespace

// The reference is good only until setSendFailureUi() replaces the object, unless someone else
// owns it too; fetch it anew for each use instead of keeping it.
SendFailureUi& sendFailureUi()
{
    return *failureUiSlot();
}

void setSendFailureUi(std::shared_ptr<SendFailureUi> ui)
{
    failureUiSlot() = ui ? std::move(ui) : std::make_shared<DefaultSendFailureUi>();
}

std::shared_ptr<SubmissionResultJSONClass> latestSubmissionResult()
{
    return latestReplySlot();
}

namespace {
ReplyObserver& replyObserver()
{
    static ReplyObserver observer;
    return observer;
}
} // namespace

void setLatestSubmissionResult(std::shared_ptr<SubmissionResultJSONClass> reply)
{
    // Stored before the observer is told, so an observer that calls latestSubmissionResult() or
    // getWebForEvent() sees this reply. Passing nullptr empties the slot and tells the observer
    // nothing.
    latestReplySlot() = reply;
    if (reply && replyObserver())
        replyObserver()(reply);
}

void setReplyObserver(ReplyObserver observer)
{
    replyObserver() = std::move(observer);
}

std::shared_ptr<WebResultJSONClass> getWebForEvent(const QString& event)
{
    const auto reply = latestReplySlot();
    return reply ? reply->getWebForEvent(event) : nullptr;
}

JsonValue buildErrorRecord(const RuntimeException& error, const QString& userInfo, bool quit)
{
    // Frames "a" and "b" give "a\nb\n"; without frames the member is still written, as empty text.
    QString stack;
    for (const QString& frame : error.stackFrames())
        stack += frame + lineEnd;
    JsonValue record = JsonValue::object();
    record.set(QStringLiteral("Name"), error.className());
    record.set(QStringLiteral("Message"), error.message());
    // The exceptions of this program carry no separate reason text.
    record.set(QStringLiteral("Reason"), QString());
    // Written as text, like Quit below, so the record holds neither JSON numbers nor Booleans. The
    // order of the set() calls is the order of the members in the posted text.
    record.set(QStringLiteral("ErrorNumber"), QString::number(error.errorNumber()));
    record.set(QStringLiteral("Stack"), stack);
    record.set(QStringLiteral("UserInfo"), userInfo);
    record.set(QStringLiteral("Quit"), quit ? QStringLiteral("True") : QStringLiteral("False"));
    return record;
}

// The host goes unchecked into both the URL and a header line, so hostProblem() must have accepted
// the settings first, as SubmitData sees to.
HttpRequest serviceRequest(const UserDataJSONClass& envelope, const ServiceSettings& settings)
{
    const QStringList headers
        = { QStringLiteral("Content-Type: application/json"), QStringLiteral("Host:") + settings.host };
    // Read now, not from the event that led here.
    const bool development = platform::keyboard().shiftHeld() && platform::keyboard().controlHeld();
    const QString url = settings.scheme + QStringLiteral("://") + settings.host
        + QString::fromLatin1(development ? developmentPath : productionPath);
    HttpRequest request = HttpRequest::post(url, headers, envelope.Build_JSONitem().toCompactJson());
    request.timeoutMs = settings.timeoutMs;
    return request;
}

std::shared_ptr<SubmissionResultJSONClass> readServiceReply(const HttpResult& result)
{
    // Any 2xx status counts as an answer. A body of nothing but white space is treated as no
    // answer and is not logged, unlike a body that fails to parse.
    if (!result.completed() || result.status < 200 || result.status > 299 || result.body.trimmed().isEmpty())
        return nullptr;
    try {
        return SubmissionResultJSONClass::fromJSON(JsonValue::parse(result.body));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        // A reply that does not read is no failure of the exchange: it was delivered.
        platform::log(QStringLiteral("The service's reply was not understood: %1").arg(e.message()));
        return nullptr;
    }
}

bool ReportSender::SubmitData(const JsonValue& report)
{
    // Cleared first, so that after an early return result() and reply() do not show the outcome of
    // a previous send.
    m_result = HttpResult();
    m_reply.reset();
    UserDataJSONClass envelope;
    fillEnvelope(envelope, report);

    // A copy, so the check, the request and the time limit named in the failure text all use the
    // same values even if the settings are replaced meanwhile.
    const ServiceSettings settings = serviceSettings();
    // Tested before hostProblem(), which would call an empty host an invalid name and so tell the
    // user even when the sender wants silence.
    if (settings.host.isEmpty()) {
        platform::log(QStringLiteral("Report not sent: no service host is set."));
        if (tellsWhenNoHost())
            tellFailure(report,
                QStringLiteral("Nothing was sent. No address of the developer's service is set up on this computer."),
                QStringLiteral("Plan.ini has no \"Host\" in its [Service] section."));
        return false;
    }
    if (const QString problem = hostProblem(settings); !problem.isEmpty()) {
        platform::log(QStringLiteral("Report not sent: %1").arg(problem));
        tellFailure(
            report, QStringLiteral("Nothing was sent. The address of the developer's service is not usable."), problem);
        return false;
    }

    m_result = transport().perform(serviceRequest(envelope, settings));
    if (!m_result.completed()) {
        const QString detail = transferFailureDetail(m_result.errorText, m_result.errorMessage);
        platform::log(QStringLiteral("Report not sent: %1").arg(detail));
        tellFailure(report,
            QStringLiteral("Nothing was sent. ") + transferFailureWords(m_result.curlCode, settings.timeoutMs),
            detail);
        return false;
    }
    // From here on the send counts as done. A status of 500, for example, leaves m_reply null but
    // still returns true, shows no dialog and keeps the previously stored reply.
    m_reply = readServiceReply(m_result);
    if (m_reply)
        setLatestSubmissionResult(m_reply);
    return true;
}

void ReportSender::tellFailure(const JsonValue& report, const QString& reason, const QString& detail) const
{
    const QString text = report.toCompactText();
    // Copied before the dialog opens, because the dialog is modal and its lines say that the
    // details are already on the clipboard.
    sendFailureUi().copyToClipboard(text);
    QString message;
    for (const QString& line : failureLines())
        message += line + lineEnd;
    sendFailureUi().showFailure(
        { QStringLiteral("Error"), message, text, QStringLiteral("A connection error occurred"), reason, detail });
}

QStringList ErrorSender::failureLines() const
{
    return { QStringLiteral("There seems to have been an error submitting the information."),
        QStringLiteral("The details have been copied to your Clipboard if you would like to notify the developer."),
        QStringLiteral("Send it to ") + serviceSettings().supportEmail
            + QStringLiteral(" with a brief explanation of what you were doing.") };
}

void ErrorSender::fillEnvelope(UserDataJSONClass& envelope, const JsonValue& report) const
{
    // The item gets its own copy of the report, so the envelope does not depend on the caller's
    // object.
    envelope.ERROR = makeJSONItem(report);
}

QStringList DiagnosticsSender::failureLines() const
{
    return { QStringLiteral("There seems to have been an error submitting the information."),
        QStringLiteral("The details have been copied to your Clipboard for you to forward to the developer."),
        QStringLiteral("Send it to ") + serviceSettings().supportEmail };
}

void DiagnosticsSender::fillEnvelope(UserDataJSONClass& envelope, const JsonValue& report) const
{
    envelope.DIAGNOSTICS = makeJSONItem(report);
    JsonValue marker = JsonValue::object();
    // The int constructor makes this the number 1, written as {"NotAnError":1}, not as true.
    marker.set(QStringLiteral("NotAnError"), 1);
    envelope.ERROR = makeJSONItem(std::move(marker));
}

} // namespace net
