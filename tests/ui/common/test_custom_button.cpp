#include "ui/common/CustomButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown, active window holding a field and a painted button that has the
// keyboard focus, as "Add to Plan" has after Ctrl+Tab; the button counts its
// Action events.
class ButtonKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        auto* field = new QLineEdit(window.get());
        field->setGeometry(10, 10, 100, 20);
        button = new CustomButton(window.get());
        button->setObjectName(QStringLiteral("cmdEnter"));
        button->Title = QStringLiteral("Add to Plan");
        button->setGeometry(120, 10, 173, 50);
        button->onAction = [this](CustomButton&) { ++actions; };
        window->show();
        QApplication::setActiveWindow(window.get());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
    }

    // A key held down: its press, repeats as the keyboard sends them, then its release.
    void hold(int key, const QString& text)
    {
        QTest::keyPress(button, static_cast<Qt::Key>(key));
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(button, &repeat);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
        QApplication::sendEvent(button, &release);
    }

    std::unique_ptr<QWidget> window;
    CustomButton* button = nullptr;
    int actions = 0;
};

} // namespace

// Space presses the focused button as Return does, once per press however
// long either is held.
TEST_F(ButtonKeysTest, SpaceAndReturnPressTheFocusedButtonOnce)
{
    const struct
    {
        Qt::Key key;
        const char* text;
    } keys[] = { { Qt::Key_Space, " " }, { Qt::Key_Return, "\r" } };
    for (const auto& k : keys) {
        actions = 0;
        QTest::keyClick(button, k.key);
        EXPECT_EQ(actions, 1) << k.text;
        hold(k.key, QLatin1String(k.text));
        EXPECT_EQ(actions, 2) << k.text << " held down";
    }
    actions = 0;
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(actions, 0) << "no other key presses the button";
}

// The owner's KeyDown sees Space first, and a disabled button takes no key.
TEST_F(ButtonKeysTest, SpaceTakenByTheOwnerOrOnADisabledButtonPressesNothing)
{
    button->onKeyDown = [](CustomButton&, const QString& key) { return key == QLatin1String(" "); };
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(actions, 0);
    button->onKeyDown = nullptr;
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->Event_KeyDown(QStringLiteral(" ")));
    EXPECT_EQ(actions, 0);
}
