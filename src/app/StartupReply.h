#pragma once

#include <QString>

// The program's exchange with the maker's web service at start.
//
// One host setting serves every sender: ReadServiceSettings takes it, with
// the access key and the maker's site, from section "Service" of "Plan.ini"
// before start-up chooses between the diagnostics mode and the normal start,
// so the diagnostics, the error report and the request below all post to the
// same host in every mode.
//
// With a host set, the normal start sends the request envelope once, on a
// thread of its own and with a short time limit, and goes on at once: no
// window waits for the answer. A reply is kept as App.SubmissionResult on
// the user-interface thread as soon as the event loop runs, or earlier when
// start-up asks for it (keepArrived) before it looks for the "open" message.
// A reply that comes after that serves the next use: the "close" message at
// quit and the update offer.
//
// The request ends with the event loop: when the program quits, a request
// still out is stopped (its connection shut down) and its thread joined, so
// nothing of it runs while the program's statics are destroyed.
namespace StartupReply {

// The limit on the whole exchange.
inline constexpr int TimeLimitMs = 5000;
// How long the quit waits for a stopped request's thread to end.
inline constexpr int QuitBoundMs = 500;

// Reads the service settings from "Plan.ini" in the application-data folder,
// or from the master copy that a first start will supply, without loading,
// changing or creating anything. Without the file or its section the
// settings keep no host: nothing is posted.
void ReadServiceSettings();
// The same from the named file.
void ReadServiceSettings(const QString& planIni);

// Sends the request when a host is set; without one nothing happens.
void ask();
// Keeps a reply that has arrived and is not kept yet.
void keepArrived();
// Whether a request is out and has not ended.
bool pending();
// Waits (at most the bound) until no request is out; true when none is.
bool waitForEnd(int boundMs);
// Stops a request that is out and waits (at most the bound) for its thread
// to end, then joins it; true when none runs. The quit calls it.
bool endRequest(int boundMs);

} // namespace StartupReply
