#pragma once

#include <QString>

namespace net {

// What a failed transfer means to the user, in one sentence: the network
// library's own text is kept apart as a detail (for the log, a tooltip or a
// "Details" line) and never stands alone in front of the user.
//
// curlCode is the library's result code; timeLimitMs is the limit the
// transfer ran under, named (in whole seconds) when the server did not answer
// in time.
QString transferFailureWords(int curlCode, int timeLimitMs);

// The words for an answer whose HTTP status refuses what was asked.
QString statusFailureWords(int status);

// The library's text of a failure, as one detail line: its standard text and
// its message, without user information of an address ("//user:pw@host").
QString transferFailureDetail(const QString& errorText, const QString& errorMessage);

} // namespace net
