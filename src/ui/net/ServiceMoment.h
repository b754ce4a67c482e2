#pragma once

#include <functional>

// When something the maker's service sent (an update offer, a message) may
// be put in front of the user: now, later (the program is busy: starting, or
// another modal window or a message is open), or never (the program quits).
namespace ServiceMoment {

enum class Moment
{
    Now,
    Later,
    Never,
};

// How often a waiting item asks whether its moment has come.
inline constexpr int RetryMs = 250;

// Runs `act` from the event loop as soon as `moment` says Now (at the next
// pass, then every RetryMs); drops it when it says Never. Without `moment`
// the act runs at the next pass.
void whenReady(std::function<Moment()> moment, std::function<void()> act);

} // namespace ServiceMoment
