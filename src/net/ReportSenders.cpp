#include "net/ReportSenders.h"

#include "net/ServiceSettings.h"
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
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(text);
    }
    void showFailure(const SendFailureDialog& d) override
    {
        platform::presenter().ask(
            d.title, d.message + QLatin1Char('\n') + d.explanation, { platform::Answer::Ok }, platform::Answer::Ok);
    }
};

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
    QString stack;
    for (const QString& frame : error.stackFrames())
        stack += frame + lineEnd;
    JsonValue record = JsonValue::object();
    record.set(QStringLiteral("Name"), error.className());
    record.set(QStringLiteral("Message"), error.message());
    // The exceptions of this program carry no separate reason text.
    record.set(QStringLiteral("Reason"), QString());
    record.set(QStringLiteral("ErrorNumber"), QString::number(error.errorNumber()));
    record.set(QStringLiteral("Stack"), stack);
    record.set(QStringLiteral("UserInfo"), userInfo);
    record.set(QStringLiteral("Quit"), quit ? QStringLiteral("True") : QStringLiteral("False"));
    return record;
}

bool ReportSender::SubmitData(const JsonValue& report)
{
    m_result = HttpResult();
    m_reply.reset();
    UserDataJSONClass envelope;
    fillEnvelope(envelope, report);

    const ServiceSettings settings = serviceSettings();
    if (settings.host.isEmpty()) {
        platform::log(QStringLiteral("Report not sent: no service host is set."));
        return false;
    }
    if (const QString problem = hostProblem(settings); !problem.isEmpty()) {
        platform::log(QStringLiteral("Report not sent: %1").arg(problem));
        tellFailure(report);
        return false;
    }

    const QStringList headers
        = { QStringLiteral("Content-Type: application/json"), QStringLiteral("Host:") + settings.host };
    // Read now, not from the event that led here.
    const bool development = platform::keyboard().shiftHeld() && platform::keyboard().controlHeld();
    const QString url = settings.scheme + QStringLiteral("://") + settings.host
        + QString::fromLatin1(development ? developmentPath : productionPath);
    HttpRequest request = HttpRequest::post(url, headers, envelope.Build_JSONitem().toCompactJson());
    request.timeoutMs = settings.timeoutMs;

    m_result = transport().perform(request);
    if (!m_result.completed()) {
        platform::log(QStringLiteral("Report not sent: %1 %2").arg(m_result.errorText, m_result.errorMessage));
        tellFailure(report);
        return false;
    }
    keepReply();
    return true;
}

void ReportSender::keepReply()
{
    if (m_result.status < 200 || m_result.status > 299 || m_result.body.trimmed().isEmpty())
        return;
    try {
        m_reply = SubmissionResultJSONClass::fromJSON(JsonValue::parse(m_result.body));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        // A reply that does not read is no failure of the report: it was delivered.
        platform::log(QStringLiteral("The service's reply was not understood: %1").arg(e.message()));
        return;
    }
    setLatestSubmissionResult(m_reply);
}

void ReportSender::tellFailure(const JsonValue& report) const
{
    const QString text = report.toCompactText();
    sendFailureUi().copyToClipboard(text);
    QString message;
    for (const QString& line : failureLines())
        message += line + lineEnd;
    sendFailureUi().showFailure(
        { QStringLiteral("Error"), message, text, QStringLiteral("A connection error occurred") });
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
    marker.set(QStringLiteral("NotAnError"), 1);
    envelope.ERROR = makeJSONItem(std::move(marker));
}

} // namespace net
