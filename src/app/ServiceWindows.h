#pragma once

#include <memory>

namespace net {
class WebResultJSONClass;
}

// How the maker's web service reaches the user: its web messages in the
// message window and the update its replies offer in the offer window.
namespace ServiceWindows {

// How long after the start a reply may come and still have its "open"
// message shown; a later reply serves only the quit and the update offer.
inline constexpr int OpenMessageBoundMs = 10000;

// Shows a web message. At start the message waits until the main window has
// been painted and neither a modal window nor another message is open (it
// never holds up the start, and nothing the service sent is laid out before
// the first paint); then the window shows itself once its page is in,
// modally when the message asks so. One message is shown at start per run.
// At quit only the message's HTML text is shown (the quit never waits on the
// network), modally, and the quit goes on once the user has closed the
// window: the program's event loop ends with the quit, and the message is to
// be seen before it does.
void showWeb(const std::shared_ptr<net::WebResultJSONClass>& message);

// Follows the replies kept from now on (the run, from its start):
// - a reply that comes within OpenMessageBoundMs has its "open" message
//   shown as showWeb shows one at start, unless start-up showed one already;
// - the update a reply offers, when it is newer than the program, is offered
//   once per run, over the main window once start-up has shown it and
//   neither another modal window nor a message of the service is open, never
//   while the program quits. A reply whose offer is no newer leaves the run's
//   offer to a later one.
void followReplies();

} // namespace ServiceWindows
