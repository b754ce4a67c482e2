#pragma once

// The session manager's side of a save request, as the tests of the
// desktop session's end play it: what the manager allows, and what the
// program told it.

#include "app/SessionSave.h"

#include <functional>

namespace session_testing {

// The save request: one for the session's end, whose manager grants the
// questions the program asks for, cancels the shutdown instead, or allows
// none, or questions about errors only, or asks for a fast save; or one that
// leaves the session running (a checkpoint), where questions are allowed
// all the same.
enum class Request
{
    Granted,
    Refused,
    NoQuestions,
    ErrorsOnly,
    Fast,
    Checkpoint,
};

// What the program tells the manager of the request.
enum class Told
{
    Done,
    Cancelled,
};

// The session manager's side of one save request: what it allows, and what
// the program told it.
class ManagerSide : public SessionSaveRequest
{
public:
    explicit ManagerSide(Request request)
        : m_request(request)
    {
    }
    bool endsSession() const override { return m_request != Request::Checkpoint; }
    SessionQuestions questions() const override
    {
        switch (m_request) {
        case Request::NoQuestions:
            return SessionQuestions::None;
        case Request::ErrorsOnly:
            return SessionQuestions::Errors;
        default:
            return SessionQuestions::Any;
        }
    }
    bool fast() const override { return m_request == Request::Fast; }
    bool askToInteract() override
    {
        askedToInteract = true;
        if (m_request == Request::Refused)
            m_withdrawn = true;
        if (onAsked)
            onAsked();
        return !m_withdrawn;
    }
    bool withdrawn() const override { return m_withdrawn; }
    // The manager takes the save back: ShutdownCancelled, or the connection lost.
    void withdraw() { m_withdrawn = true; }
    void cancelEnd() override { cancelled = true; }
    void release() override { released = true; }
    // What the manager hears once the handler has returned.
    Told told() const { return cancelled ? Told::Cancelled : Told::Done; }

    bool askedToInteract = false;
    bool cancelled = false;
    bool released = false;
    std::function<void()> onAsked;

private:
    Request m_request;
    bool m_withdrawn = false;
};

} // namespace session_testing
