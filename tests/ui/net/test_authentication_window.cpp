// The name-and-password prompt run by the desktop's own modal loop
// (QDialog::exec, no test runner installed), answered from inside that loop.

#include "support/ModalUser.h"
#include "ui/net/activity/AuthenticationWindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Prompt = ActivityViewer_AuthenticationWindow;

enum class Answer
{
    OkButton,
    ReturnKey,
    CancelButton,
    EscapeKey,
};

struct Case
{
    const char* name;
    Answer answer;
    bool accepted;
};

class AuthenticationPromptTest : public ::testing::TestWithParam<Case>
{
protected:
    // No event loop runs between tests, so a prompt waiting for deferred deletion would otherwise
    // live on into the next case. Delivering those events here also covers a test that stopped at
    // a failed assertion.
    ~AuthenticationPromptTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_P(AuthenticationPromptTest, OkGivesBackWhatWasTypedAndCancelRefuses)
{
    const Case c = GetParam();
    testing_support::ModalUser<Prompt> user([&](Prompt& prompt) {
        // Typing replaces selected text. Without the selection, a name already in the field would
        // be mixed with the typed one and the comparison with "adviser" would fail.
        prompt.UNameField()->selectAll();
        QTest::keyClicks(prompt.UNameField(), QStringLiteral("adviser"));
        QTest::keyClicks(prompt.PasswordField(), QStringLiteral("s3cret pass"));
        switch (c.answer) {
        case Answer::OkButton:
            prompt.OKButton()->click();
            break;
        case Answer::ReturnKey:
            QTest::keyClick(prompt.PasswordField(), Qt::Key_Return);
            break;
        case Answer::CancelButton:
            prompt.CancelButton()->click();
            break;
        case Answer::EscapeKey:
            QTest::keyClick(prompt.PasswordField(), Qt::Key_Escape);
            break;
        }
    });
    // Both strings are passed in and may be written back. The start values differ from what is
    // typed, so a cancelled prompt that still wrote to them would show.
    QString name = QStringLiteral("proxyuser");
    QString password = QStringLiteral("unchanged");
    // The weak pointer turns null on destruction, which lets the checks below tell a closed prompt
    // from a deleted one.
    QPointer<Prompt> prompt = &Prompt::instance();

    const bool accepted
        = prompt->GetAuthentication(name, password, QStringLiteral("Authentication Required to Access example.com"));

    EXPECT_EQ(user.seen, QStringList { "ActivityViewer_AuthenticationWindow" });
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(name, c.accepted ? "adviser" : "proxyuser");
    EXPECT_EQ(password, c.accepted ? "s3cret pass" : "unchanged");
    // Closed when it returns: the next question builds a new prompt.
    ASSERT_FALSE(prompt.isNull());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(prompt->PasswordField()->text().isEmpty());
    // The closed prompt still exists here, so a different address really means a second object and
    // not reused memory.
    Prompt* next = &Prompt::instance();
    EXPECT_NE(next, prompt.data());
    // This second prompt was never run, so the test deletes it itself. The first one goes with the
    // deferred deletion delivered next.
    delete next;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompt.isNull());
}

INSTANTIATE_TEST_SUITE_P(Answers,
    AuthenticationPromptTest,
    ::testing::Values(Case { "OkButton", Answer::OkButton, true },
        Case { "ReturnKey", Answer::ReturnKey, true },
        Case { "CancelButton", Answer::CancelButton, false },
        Case { "EscapeKey", Answer::EscapeKey, false }),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace
