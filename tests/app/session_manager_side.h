#pragma once

// The session manager's side of a save request, as the tests of the
// desktop session's end play it: what the manager allows, and what the
// program told it.

#include "app/SessionSave.h"

#include <functional>
#include <optional>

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

// What the program tells the manager of the request: its state saved, the
// logout cancelled (its state saved all the same), or its save failed.
enum class Told
{
    Done,
    Cancelled,
    Failed,
};

// The session manager's side of one save request: what it allows, and what
// the program told it.
class ManagerSide : public SessionSaveRequest
{
public:
    explicit ManagerSide(Request request, SessionSaveType type = SessionSaveType::Both)
        : m_request(request)
        , m_type(type)
    {
    }
    // A save request as the manager sends it, however its questions and its
    // fast flag are set.
    ManagerSide(bool endsSession, SessionSaveType type, SessionQuestions questions, bool fast)
        : m_request(endsSession ? Request::Granted : Request::Checkpoint)
        , m_type(type)
        , m_questions(questions)
        , m_fast(fast)
    {
    }
    bool endsSession() const override { return m_request != Request::Checkpoint; }
    SessionSaveType saveType() const override { return m_type; }
    SessionQuestions questions() const override
    {
        if (m_questions)
            return *m_questions;
        switch (m_request) {
        case Request::NoQuestions:
            return SessionQuestions::None;
        case Request::ErrorsOnly:
            return SessionQuestions::Errors;
        default:
            return SessionQuestions::Any;
        }
    }
    bool fast() const override { return m_fast || m_request == Request::Fast; }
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
    // What the manager hears once the handler has returned, with what it
    // returned (`saved`: whether the program's state is saved).
    Told told() const { return !saved ? Told::Failed : cancelled ? Told::Cancelled : Told::Done; }

    bool askedToInteract = false;
    bool cancelled = false;
    bool released = false;
    bool saved = false;
    std::function<void()> onAsked;

private:
    Request m_request;
    SessionSaveType m_type;
    std::optional<SessionQuestions> m_questions;
    bool m_fast = false;
    bool m_withdrawn = false;
};

} // namespace session_testing
