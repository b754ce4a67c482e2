/*
 * Fills in and clicks the password prompt as a user would, then reads the outcome from the
 * prompt's Authenticated flag and visibility, from gUserEnteredPassword and from the messages the
 * fake presenter recorded. The fixture stores a known password and shows the prompt before each
 * test body.
 */
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "support/Fakes.h"
#include "support/PasswordWorkFactor.h"
#include "ui/dialogs/PasswordPrompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PasswordPromptTest : public ::testing::Test
{
protected:
    // The prompt is already built when gPassword is stored here, so the tests rely on the password
    // being read at the time of the click.
    PasswordPromptTest()
    {
        resetApp();
        // A plain stored value compares the way a digest does, without the digest's cost.
        app().gPassword = QStringLiteral("Open Sesame");
        prompt.show();
    }
    ~PasswordPromptTest() override { resetApp(); }

    void login(const QString& typed)
    {
        prompt.txtPwd()->setText(typed);
        prompt.cmdOK()->click();
    }

    // A stored digest is checked the same way at any work factor.
    testing_support::PasswordWorkFactorGuard workFactor;
    // Declared before the prompt, so it is constructed first and destroyed last: the prompt lives
    // wholly within its span.
    testing_support::SeamGuard seams;
    frmAppPasswordGet prompt;
};

TEST_F(PasswordPromptTest, Layout)
{
    EXPECT_EQ(prompt.size(), QSize(536, 152));
    EXPECT_EQ(prompt.Label3()->text(), "Ambervale - Login");
    EXPECT_EQ(prompt.txtPwd()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt.cmdOK()->height(), 22);
    EXPECT_TRUE(prompt.cmdOK()->isDefault());
    EXPECT_FALSE(prompt.Authenticated);
}

TEST_F(PasswordPromptTest, EmptyEntryIsRefusedWithAMessage)
{
    login("");
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text, "You must type in your password!");
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_TRUE(app().gUserEnteredPassword.isEmpty());
}

TEST_F(PasswordPromptTest, WrongEntriesKeepThePromptOpenWithoutAMessage)
{
    // Only the trailing space makes this entry wrong: letter case is ignored, but spaces are not
    // trimmed.
    login("open sesame ");
    login("nope");
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_FALSE(prompt.Authenticated);
    EXPECT_EQ(prompt.txtPwd()->text(), "nope");
    EXPECT_EQ(app().gUserEnteredPassword, "nope");
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(PasswordPromptTest, RightEntryInAnyLetterCaseIsAccepted)
{
    login("OPEN sesame");
    EXPECT_TRUE(prompt.Authenticated);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(app().gUserEnteredPassword, "OPEN sesame");
}

TEST_F(PasswordPromptTest, StoredDigestIsCheckedToo)
{
    // Replaces the plain value while the prompt is open. The digest is made from mixed case, yet
    // the lower-case entry below must match it.
    app().gPassword = qvGlobalFunctions::ProgramPasswordDigest(QStringLiteral("Open Sesame"));
    login("wrong");
    EXPECT_FALSE(prompt.Authenticated);
    login("open sesame");
    EXPECT_TRUE(prompt.Authenticated);
}

TEST_F(PasswordPromptTest, CancelAndEscape)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&prompt, &escape);
    // Escape alone must not dismiss the prompt; only the Cancel button does.
    EXPECT_TRUE(prompt.isVisible());
    prompt.cmdCancel()->click();
    EXPECT_FALSE(prompt.Authenticated);
    EXPECT_FALSE(prompt.isVisible());
}

} // namespace
