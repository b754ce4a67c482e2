#pragma once

#include "ui/common/layout/TextFit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

// The behaviour that the program's entry fields share. A field keeps two
// texts: the text it shows and its stored value mUserEnteredValue, the raw text
// typed last or set through SetValue. At rest it shows a display form; while it
// holds the focus it shows a bare editable form, selected whole, and the field
// and its companion label (the label named after the field followed by
// "Label") are highlighted. Leaving the field stores the typed text, shows the
// display form, tells the window (LostFocus) and marks the window changed when
// the text differs from what was stored. Keys are filtered by character code;
// Return, Enter, Tab and the left and right arrows move between fields, except
// that Return and Enter press the window's default button where it has one,
// and Escape goes on to the window.
//
// Events are std::functions; one left empty is not raised.
class EntryField : public QLineEdit
{
    Q_OBJECT

public:
    explicit EntryField(QWidget* parent = nullptr);

    // The character code of a key as the fields compare it: Home 1, Enter 3,
    // End 4, Backspace 8, Tab 9 (also Shift+Tab), Return 13, Escape 27, the
    // arrows left 28, right 29, up 30, down 31, Delete 127; otherwise the code
    // of the key's first character, or 0 for a key without text.
    static int keyCode(const QKeyEvent& event);

    // The number a text holds: what it shows when it is a displayed amount
    // ("$1,500" is 1500, "12%" is 12), otherwise its leading number ("12.7.3" is
    // 12.7, "12abc" is 12, a text that does not begin with a number is 0).
    static double readNumber(const QString& text);

    // The open pass, run by the window once it has built the field.
    void Event_Open();
    virtual void SetValue(const QString& value) = 0;

    // The stored value as a number (readNumber of mUserEnteredValue).
    double numericValue() const { return readNumber(mUserEnteredValue); }
    // Whether the field holds its window's focus (between gaining and losing it).
    bool isFocusedField() const { return m_focused; }
    // Gives the focus back to the window; a field being edited stores what was
    // typed and raises LostFocus first. Nothing happens to a field without the focus.
    void leaveField() { giveUpFocus(); }
    // Leaves the field as leaveField does; false when the field refused what
    // was typed. A leaving refuses when it answers the user instead of taking
    // the figure silently: it shows a box (through the presenter, as every
    // message of the program does: the field's own, or one of a check that
    // the figure set off), or it gives the field the focus back to have the
    // figure corrected. So no handler has to say it refused.
    bool commitEntry();
    bool focusRing() const { return m_focusRing; }
    // The font the field draws its text with: its own, except that at rest a
    // dollar figure too wide for the field is drawn smaller, down to the
    // smallest size the program fits texts to; the figure itself stays whole.
    QFont shownFont() const;

    QPointer<QLabel> mCompanionLabel;
    QString mUserEnteredValue;

    std::function<void()> LostFocus;
    std::function<void()> myMouseDown;
    std::function<void()> Open;

    static const QString kDollarMask;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    virtual void Event_GotFocus() = 0;
    virtual void Event_LostFocus() = 0;
    virtual void openStep() = 0;
    // True when the key is consumed (the field does nothing more with it).
    virtual bool Event_KeyDown(const QKeyEvent& event);
    // The keys passed on to the editor besides Home, End, Backspace, Delete and the digits.
    virtual bool acceptsExtraKey(int code) const;
    // Whether the field shows a dollar figure at rest ("$1,234,568").
    virtual bool restsAsAmount() const { return false; }

    void focusedLook();
    void restingLook();
    void labelFocusedLook();
    void labelRestingLook();
    // The long-label rule: a companion label whose text is longer than limit
    // characters and whose size is below 14 points changes by delta points.
    void longLabelRule(int limit, double delta);
    QLabel* lookUpLabel();
    // Raises LostFocus, then marks the window changed when asked.
    void finishLeaving(bool changed);
    // The window takes the focus to itself; the field's leaving runs on what was typed.
    void giveUpFocus();
    // The stored form of a typed text: as typed, except that a displayed amount
    // whose leading number would read otherwise ("$1,500") is stored as its number.
    static QString takeUp(const QString& typed);
    bool planLoaded() const;
    void setTextSize(QWidget* widget, double points);

private:
    // The figure shown at rest, fitted to the field; null when the field draws as it is.
    std::optional<ui::layout::FittedLine> restingFigure() const;
    void moveFocus(bool next);
    // Return's press of the window's default button; false when it has none.
    bool pressDefaultButton();
    bool m_focused = false;
    bool m_focusRing = false;
    // The frame the field had when it took the focused look, which turns the frame on.
    std::optional<bool> m_restingFrame;
};

// Marks the window's contents as changed (its window-modified state).
void markContentsChanged(QWidget* window);

// Stores what is typed in the window's field still being edited (one typed
// into since it took the focus), as leaving the field would, before a command
// of the window reads the plan; the window takes the keyboard focus. False when the field refused what was typed: it
// has answered with its own message, and the command does not go on.
// `edited`, when given, receives the field that was being edited, if any.
bool commitFieldBeingEdited(QWidget* window, QPointer<EntryField>* edited = nullptr);
// Whether a field of the window is being edited (typed into since it took
// the focus), which commitFieldBeingEdited would store; asks and stores nothing.
bool fieldBeingEdited(const QWidget* window);

// Runs a command of the window on the plan the window shows: the field still
// being edited stores its value first (commitFieldBeingEdited) and takes the
// keyboard back once the command is done, so the keys typed next still go
// into it. A field that refuses what was typed has answered: the command
// does not run, and the result is true (the request was dealt with).
bool runOnCommittedEntry(QWidget* window, const std::function<bool()>& command);
