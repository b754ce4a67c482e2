/*
 * Builds a live window of entry fields and lets a test drive it by key presses, pastes, mouse
 * clicks and focus moves. SetUp() wires the fields' LostFocus and myMouseDown callbacks to append
 * to the shared events list, so a test can check what was raised and in which order. A typical
 * test calls open() to load a field, resetMark() to clear the changed mark and enter() to edit and
 * leave, then looks at the field, the list and the window.
 */
#pragma once

#include "data/qvGlobals.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/dualTextField.h"
#include "ui/common/fields/generalTextField.h"
#include "ui/common/fields/perTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A shown, active window holding one field of each kind (with companion
// labels) between two plain line edits, so that focus moves and leaving can
// be driven as a user would.
class FieldWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Fields"));
        auto* layout = new QVBoxLayout(window.get());
        // Creation order is the Tab order, and tests count on the neighbours: Tab from age reaches
        // per, Shift+Tab reaches dol. add() uses window->layout(), so the layout has to exist
        // first.
        before = add<QLineEdit>("before");
        dol = add<dolTextField>("txtJobIncome");
        age = add<ageTextField>("txtRetAge");
        per = add<perTextField>("txtInflation");
        plain = add<generalTextField>("txtBirthYear");
        dual = add<dualTextField>("txtMatch");
        after = add<QLineEdit>("after");
        for (const char* name : { "txtJobIncome", "txtRetAge", "txtInflation", "txtBirthYear", "txtMatch" }) {
            auto* label = new QLabel(window.get());
            label->setObjectName(QLatin1String(name) + QLatin1String("Label"));
            label->setText(QStringLiteral("Label"));
            QFont font = label->font();
            font.setPointSizeF(12);
            label->setFont(font);
            layout->addWidget(label);
        }
        for (EntryField* field : fields()) {
            field->LostFocus = [this, field] {
                // The mark is read while the callback runs, so an entry without "(marked)" shows
                // that LostFocus came before the window was marked.
                events.push_back(
                    field->objectName().toStdString() + " LostFocus" + (window->isWindowModified() ? " (marked)" : ""));
                return FieldOutcome::Taken;
            };
            field->myMouseDown = [this, field] { events.push_back(field->objectName().toStdString() + " mouse"); };
        }
        (void)layout;
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus starts outside the fields, so a test's first setFocus() on one is a real gain of
        // focus.
        before->setFocus(Qt::OtherFocusReason);
    }

    // Members are destroyed in reverse order, so without this reset events would be gone before
    // the fields whose callbacks write to it.
    void TearDown() override { window.reset(); }

    template <typename T> T* add(const char* name)
    {
        auto* widget = new T(window.get());
        widget->setObjectName(QLatin1String(name));
        window->layout()->addWidget(widget);
        return widget;
    }

    // Listed in Tab order, which tests that tab from field to field rely on.
    std::vector<EntryField*> fields() const { return { dol, age, per, plain, dual }; }

    // Gives null if no label bears the field's name plus "Label".
    QLabel* labelOf(EntryField* field) const
    {
        return window->findChild<QLabel*>(field->objectName() + QLatin1String("Label"));
    }

    // Runs the window's open pass on a field with the layout's text.
    static void open(EntryField* field, const QString& layoutText)
    {
        // The text goes in first because Event_Open() may take the field's value from it.
        field->setText(layoutText);
        field->Event_Open();
    }

    // The events go straight to the target and are handled before the call returns. This does not
    // move the focus to the target, so a test sets that itself.
    static void key(
        QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }

    // Types the characters one key at a time, through the field's key filter.
    static void type(QWidget* target, const QString& text)
    {
        for (QChar c : text) {
            // Qt's codes for such keys equal the upper-case character: 'a' gives 0x41, Qt::Key_A,
            // while the text still carries the small letter.
            int qtKey = c.toUpper().unicode();
            key(target, qtKey, Qt::NoModifier, QString(c));
        }
    }

    static void paste(QWidget* target, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        key(target, Qt::Key_V, Qt::ControlModifier);
    }

    static void click(QWidget* target, QPoint at = QPoint(3, 3))
    {
        QMouseEvent press(QEvent::MouseButtonPress,
            QPointF(at),
            QPointF(target->mapToGlobal(at)),
            Qt::LeftButton,
            Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        // The button is no longer held at the release, hence NoButton as the held buttons.
        QMouseEvent release(QEvent::MouseButtonRelease,
            QPointF(at),
            QPointF(target->mapToGlobal(at)),
            Qt::LeftButton,
            Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    // Focuses the field, replaces its text by typing, and leaves it.
    void enter(EntryField* field, const QString& typed)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        // Clears the selection by itself, so an empty typed string leaves the field empty, not
        // unchanged.
        key(field, Qt::Key_Backspace);
        type(field, typed);
        after->setFocus(Qt::TabFocusReason);
    }

    // isWindowModified() reads this attribute; setting it directly skips the ModifiedChange event
    // that setWindowModified() sends.
    void resetMark() { window->setAttribute(Qt::WA_WindowModified, false); }

    // Owns the widgets below as their Qt parent; the raw pointers dangle once it is reset.
    std::unique_ptr<QWidget> window;
    QLineEdit* before = nullptr;
    dolTextField* dol = nullptr;
    ageTextField* age = nullptr;
    perTextField* per = nullptr;
    generalTextField* plain = nullptr;
    dualTextField* dual = nullptr;
    QLineEdit* after = nullptr;
    std::vector<std::string> events;
};
