#pragma once

#include <memory>

namespace net {
class WebResultJSONClass;
}

// How the maker's web service reaches the user: its web messages in the
// message window and the update its replies offer in the offer window.
namespace ServiceWindows {

// Shows a web message. At start the window shows itself once its page is in,
// modally when the message asks so. At quit only the message's HTML text is
// shown (the quit never waits on the network), modally, and the quit goes on
// once the user has closed the window: the program's event loop ends with
// the quit, and the message is to be seen before it does.
void showWeb(const std::shared_ptr<net::WebResultJSONClass>& message);

// Offers the update of the replies kept from now on (the run), when it is
// newer than the program: once per run, over the main window once start-up
// has shown it and neither another modal window nor a message of the service
// is open, never while the program quits. A reply whose offer is no newer
// leaves the run's offer to a later one.
void offerUpdates();

} // namespace ServiceWindows
