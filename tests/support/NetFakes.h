#pragma once

#include "net/ReportSenders.h"
#include "support/MenuFakes.h"
#include "net/ServiceSettings.h"
#include "net/Transport.h"
#include "platform/Seams.h"

#include <deque>
#include <memory>
#include <vector>

namespace testing_support {

// A transport that records each request and answers with the next scripted
// result (a completed exchange with status 200 and no body when none is left).
class FakeTransport : public net::Transport
{
public:
    net::HttpResult perform(const net::HttpRequest& request) override
    {
        requests.push_back(request);
        if (results.empty()) {
            net::HttpResult ok;
            ok.status = 200;
            return ok;
        }
        net::HttpResult r = results.front();
        results.pop_front();
        return r;
    }

    std::vector<net::HttpRequest> requests;
    std::deque<net::HttpResult> results;
};

// Records what a failed post would show.
class RecordingSendFailureUi : public net::SendFailureUi
{
public:
    void copyToClipboard(const QString& text) override { clipboard.push_back(text); }
    void showFailure(const net::SendFailureDialog& dialog) override { dialogs.push_back(dialog); }

    std::vector<QString> clipboard;
    std::vector<net::SendFailureDialog> dialogs;
};

// Modifier keys as a test sets them.
using FakeKeyboard = HeldKeys;

// Installs the network fakes for a scope and puts everything back after:
// the transport, the failure UI, the keyboard, the service settings, the
// program identity and the kept reply.
class NetSeamGuard
{
public:
    NetSeamGuard()
        : transport(std::make_shared<FakeTransport>())
        , failureUi(std::make_shared<RecordingSendFailureUi>())
        , keyboard(std::make_shared<FakeKeyboard>())
        , m_settings(net::serviceSettings())
        , m_identity(net::programIdentity())
    {
        net::setTransport(transport);
        net::setSendFailureUi(failureUi);
        platform::setKeyboard(keyboard);
        net::setLatestSubmissionResult(nullptr);
    }
    ~NetSeamGuard()
    {
        net::setTransport(nullptr);
        net::setSendFailureUi(nullptr);
        platform::setKeyboard(nullptr);
        net::setServiceSettings(m_settings);
        net::setProgramIdentity(m_identity);
        net::setLatestSubmissionResult(nullptr);
    }
    NetSeamGuard(const NetSeamGuard&) = delete;
    NetSeamGuard& operator=(const NetSeamGuard&) = delete;

    // Puts the real libcurl transport in place of the fake.
    void useRealTransport() { net::setTransport(nullptr); }

    std::shared_ptr<FakeTransport> transport;
    std::shared_ptr<RecordingSendFailureUi> failureUi;
    std::shared_ptr<FakeKeyboard> keyboard;

private:
    net::ServiceSettings m_settings;
    net::ProgramIdentity m_identity;
};

} // namespace testing_support
