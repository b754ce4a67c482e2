#include "support/Fakes.h"
#include "support/ModalUser.h"
#include "ui/common/msgbox/MsgBoxWrapper.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/msgbox/customMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the modal boxes that come up while a test's call waits in them:
// each new box is handed to the answer function once, up to the number of
// boxes expected.
class ModalAnswerer
{
public:
    ModalAnswerer(int expected, std::function<void(QWidget*)> answer)
        : m_user([this, expected, answer = std::move(answer)](QWidget& box) {
            if (m_count >= expected)
                return;
            ++m_count;
            answer(&box);
        })
    {
    }
    int answered() const { return m_count; }

private:
    int m_count = 0;
    testing_support::ModalUser<QWidget> m_user;
};

void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

TEST(MsgBoxWrapper, BothEntryPointsGoThroughThePresenter)
{
    testing_support::SeamGuard seams;
    EXPECT_EQ(MsgBoxWrapper::newMsgBox(QStringLiteral("Retirement Age"), QStringLiteral("Enter an age.")), 1);
    EXPECT_EQ(MsgBoxWrapper::newMsgBoxTA(QStringLiteral("Plan.ini"), QStringLiteral("Cannot open.")), 1);
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown[0].kind, QStringLiteral("msgbox"));
    EXPECT_EQ(seams.presenter->shown[0].title, QStringLiteral("Retirement Age"));
    EXPECT_EQ(seams.presenter->shown[0].text, QStringLiteral("Enter an age."));
    EXPECT_EQ(seams.presenter->shown[1].kind, QStringLiteral("ask"));
    EXPECT_EQ(seams.presenter->shown[1].title, QStringLiteral("Plan.ini"));
}

TEST(customMsgBox, HasTheFixedLayout)
{
    customMsgBox box;
    box.fill(
        QStringLiteral("Title"), QString(200, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")));
    EXPECT_EQ(box.size(), QSize(376, 137));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "not resizable";
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(box.theMsg->geometry(), QRect(89, 9, 275, 95)) << "a long message is cut off, the window never grows";
    EXPECT_TRUE(box.theMsg->wordWrap());
    EXPECT_EQ(box.cmdOK->geometry(), QRect(259, 106, 80, 22));
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.cmdOK->isDefault());
    EXPECT_EQ(box.cnvIcon->geometry(), QRect(13, 14, 64, 64));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
}

// Without an application icon the canvas draws nothing instead of failing.
TEST(customMsgBox, PaintsWithoutAnApplicationIcon)
{
    QApplication::setWindowIcon(QIcon());
    customMsgBox box;
    box.fill(QStringLiteral("T"), QStringLiteral("M"));
    const QImage picture = box.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(QColor(picture.pixel(40, 40)).rgb(), QColor(Qt::white).rgb());
}

TEST(customMsgBox, DrawsTheApplicationIconAtSixtyFourPoints)
{
    QPixmap red(128, 128);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    customMsgBox box;
    const QImage picture = box.grab().toImage();
    QApplication::setWindowIcon(QIcon());
    EXPECT_EQ(QColor(picture.pixel(13 + 32, 14 + 32)).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(QColor(picture.pixel(13 + 70, 14 + 32)).rgb(), QColor(Qt::white).rgb());
}

TEST(customMsgBox, EscapeReturnAndOkEachDismissTheBox)
{
    const int keys[] = { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, 0 };
    for (int key : keys) {
        ModalAnswerer answerer(1, [key](QWidget* box) {
            if (key == 0)
                static_cast<customMsgBox*>(box)->cmdOK->click();
            else
                pressKey(box, key);
        });
        customMsgBox::showMsgBox(QStringLiteral("T"), QStringLiteral("M"));
        EXPECT_EQ(answerer.answered(), 1) << key;
        EXPECT_FALSE(customMsgBox::isShowing());
    }
}

// A request made while a box is showing waits for it, then shows in a box of
// its own; it never runs a second modal loop inside the first.
TEST(customMsgBox, ARequestWhileShowingIsQueued)
{
    QStringList seen;
    bool secondReturnedAtOnce = false;
    ModalAnswerer answerer(2, [&](QWidget* widget) {
        auto* box = static_cast<customMsgBox*>(widget);
        seen << box->windowTitle() + QLatin1Char('|') + box->theMsg->text();
        if (seen.size() == 1) {
            customMsgBox::showMsgBox(QStringLiteral("Second"), QStringLiteral("two"));
            secondReturnedAtOnce = true;
        }
        box->cmdOK->click();
    });
    customMsgBox::showMsgBox(QStringLiteral("First"), QStringLiteral("one"));
    EXPECT_TRUE(secondReturnedAtOnce);
    EXPECT_EQ(seen, (QStringList { QStringLiteral("First|one"), QStringLiteral("Second|two") }));
    EXPECT_FALSE(customMsgBox::isShowing());
}

TEST(UiPresenter, AskReturnsTheButtonPressed)
{
    UiPresenter presenter;
    ModalAnswerer answerer(1, [](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    const platform::Answer answer = presenter.ask(QStringLiteral("Save"),
        QStringLiteral("Save changes?"),
        { platform::Answer::Yes, platform::Answer::No, platform::Answer::Cancel },
        platform::Answer::Yes);
    EXPECT_EQ(answer, platform::Answer::No);
}

TEST(UiPresenter, NewMsgBoxShowsTheProgramsOwnBox)
{
    UiPresenter presenter;
    QString title;
    ModalAnswerer answerer(1, [&](QWidget* widget) {
        auto* box = qobject_cast<customMsgBox*>(widget);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->cmdOK->click();
    });
    presenter.newMsgBox(QStringLiteral("Notice"), QStringLiteral("Saved."));
    EXPECT_EQ(title, QStringLiteral("Notice"));
}

// With no window active (the focus not yet back after a file chooser closed),
// a message stands on the window kept on top of the others, such as the print
// preview, rather than beneath it where it could not be seen.
TEST(UiPresenter, WithNoActiveWindowAMessageStandsOnTheWindowKeptOnTop)
{
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    UiPresenter presenter;
    QWidget* owner = nullptr;
    ModalAnswerer answerer(1, [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    presenter.alert(QStringLiteral("The PDF was saved, but it could not be opened."));
    EXPECT_EQ(owner, &onTop);
}

// A question every answer of which acts waits for a button: Escape and the
// window's close box leave it open; a button then answers. An ordinary
// Yes/No question still takes Escape as its No.
TEST(UiPresenter, AQuestionThatMustBeAnsweredIgnoresEscapeAndTheCloseBox)
{
    for (const bool mustAnswer : { true, false }) {
        SCOPED_TRACE(mustAnswer);
        UiPresenter presenter;
        bool openAfterEscape = false;
        bool openAfterClose = false;
        ModalAnswerer answerer(1, [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            QApplication::processEvents();
            openAfterEscape = box->isVisible();
            if (!openAfterEscape)
                return;
            ASSERT_NE(box->windowHandle(), nullptr);
            box->windowHandle()->close();
            QApplication::processEvents();
            openAfterClose = box->isVisible();
            if (openAfterClose)
                box->button(QMessageBox::Yes)->click();
        });
        platform::Question question;
        question.title = QStringLiteral("Save");
        question.text = QStringLiteral("Save changes?");
        question.buttons = { platform::Answer::Yes, platform::Answer::No };
        question.defaultAnswer = platform::Answer::Yes;
        question.mustAnswer = mustAnswer;
        const platform::Answer answer = presenter.ask(question);
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_EQ(openAfterEscape, mustAnswer);
        EXPECT_EQ(openAfterClose, mustAnswer);
        EXPECT_EQ(answer, mustAnswer ? platform::Answer::Yes : platform::Answer::No);
    }
}

namespace {

// What a box the presenter showed looked like on its screen.
struct BoxSeen
{
    bool shown = false;
    QString text;
    QString details;
    // The parts of the box outside the work area of its screen: its frame,
    // and with its details shown, its frame then; each button either way.
    QStringList outside;
};

QStringList outsideOf(QMessageBox& box, const QString& when)
{
    QStringList found;
    const QRect room = box.screen()->availableGeometry();
    if (!room.contains(box.frameGeometry()))
        found << when + QStringLiteral(": its frame");
    for (QAbstractButton* button : box.buttons()) {
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (button->isVisible() && !room.contains(at))
            found << when + QStringLiteral(": button ") + button->text();
    }
    return found;
}

// A list of backup names, one to a line, under a first line.
QString listOf(int names)
{
    QStringList lines { QStringLiteral("These backup files could not be copied to the recovery folder:") };
    for (int i = 0; i < names; ++i)
        lines << QStringLiteral("Kim Lee_kx8_2024-03-05_14_07_09_%1").arg(i + 2);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Every box of the presenter, alert and question alike, stands within its
// screen with its buttons in reach, its details shown too: a text too long
// for it is cut to the lines that fit, followed by how many more there are,
// and is kept whole in the details; a text that fits is shown whole, with no
// details.
TEST(UiPresenter, ABoxStandsWithinItsScreenHoweverLongItsText)
{
    using Show = std::function<void(UiPresenter&, const QString&)>;
    const std::pair<const char*, Show> entryPoints[] = {
        { "alert", [](UiPresenter& p, const QString& text) { p.alert(text); } },
        { "question",
            [](UiPresenter& p, const QString& text) {
                p.ask(QStringLiteral("Recovery"), text, { platform::Answer::Ok }, platform::Answer::Ok);
            } },
        { "question that must be answered",
            [](UiPresenter& p, const QString& text) {
                platform::Question question;
                question.text = text;
                question.buttons = { platform::Answer::Ok };
                question.mustAnswer = true;
                p.ask(question);
            } },
    };
    for (const auto& [entry, show] : entryPoints) {
        for (const int names : { 5000, 3 }) {
            SCOPED_TRACE(std::string(entry) + ", " + std::to_string(names) + " names");
            UiPresenter presenter;
            BoxSeen seen;
            ModalAnswerer answerer(1, [&](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr);
                seen.shown = true;
                seen.text = box->text();
                seen.details = box->detailedText();
                seen.outside << outsideOf(*box, QStringLiteral("shown"));
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QMessageBox::ActionRole) {
                        button->click();
                        seen.outside << outsideOf(*box, QStringLiteral("with its details"));
                    }
                box->button(QMessageBox::Ok)->click();
            });
            const QString text = listOf(names);
            show(presenter, text);
            ASSERT_TRUE(seen.shown);
            EXPECT_TRUE(seen.outside.isEmpty()) << seen.outside.join(", ").toStdString();
            if (names == 3) {
                EXPECT_EQ(seen.text.toStdString(), text.toStdString());
                EXPECT_TRUE(seen.details.isEmpty());
                continue;
            }
            EXPECT_EQ(seen.details.toStdString(), text.toStdString());
            // The first lines as they stand, then how many are left out.
            QStringList lines = seen.text.split(QLatin1Char('\n'));
            ASSERT_GE(lines.size(), 3);
            const QString more = lines.takeLast();
            EXPECT_TRUE(text.startsWith(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
            EXPECT_EQ(more.toStdString(), QStringLiteral("and %1 more").arg(names + 1 - lines.size()).toStdString());
        }
    }
}
