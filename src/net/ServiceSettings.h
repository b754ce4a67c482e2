#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace net {

// Where the reports go, filled by start-up from the program's settings. The
// host and the access key are empty by default: with no host nothing is
// posted at all.
struct ServiceSettings
{
    QString host; // the maker's web service, a host name with an optional ":port"
    QString apiKey; // the access key sent as APIKEY
    QString supportEmail = QStringLiteral("support@quorvex.com");
    // The real service is reached over https only; plain http is accepted
    // for loopback hosts alone, for the tests' local server.
    QString scheme = QStringLiteral("https");
    // The limit on one whole transfer.
    int timeoutMs = 30000;
};

// What the request envelope tells the service about the program.
struct ProgramIdentity
{
    QString version = QStringLiteral("2026.1"); // the short version text
    QString build = QStringLiteral("195");
    // The client's current age (the first entry of the ages list), when a plan has one.
    std::function<std::optional<qint64>()> clientAge;
};

const ServiceSettings& serviceSettings();
void setServiceSettings(const ServiceSettings& settings);

const ProgramIdentity& programIdentity();
void setProgramIdentity(const ProgramIdentity& identity);

// The service paths: production, and development (chosen while Shift and
// Control are both held when a report is sent).
inline constexpr const char* productionPath = "/cgi-bin/calcs/prod/ambr_comm.cgi";
inline constexpr const char* developmentPath = "/cgi-bin/calcs/dev/ambr_comm.cgi";

// Why a host cannot be used, or the empty text when it can. An empty host
// is not checked here: it means "do not post".
QString hostProblem(const ServiceSettings& settings);

// The root address of the service host ("https://host"), empty without a
// host; the diagnostics' network test requests it.
QString serviceRootUrl(const ServiceSettings& settings = serviceSettings());

} // namespace net
