#pragma once

#include "ui/common/fields/FieldOutcome.h"
#include "ui/common/layout/TextFit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class FocusLeaving;
class QKeyEvent;

// The behaviour that the program's entry fields share. A field keeps two
// texts: the text it shows and its stored value mUserEnteredValue, the raw text
// typed last or set through SetValue. At rest it shows a display form; while it
// holds the focus it shows a bare editable form, selected whole, and the field
// and its companion label (the label named after the field followed by
// "Label") are highlighted. Leaving the field stores the typed text, shows the
// display form, tells the window (LostFocus) and marks the window changed when
// the text differs from what was stored. What the leaving did with the figure
// is what LostFocus returns, combined with the field's own check: taken, taken
// with a notice, or handed back to be corrected (FieldOutcome). A figure
// handed back holds the window's commands while the field has the keyboard
// again and is not typed into (commitFieldBeingEdited). Keys are filtered by
// character code; Return, Enter, Tab and the left and right arrows move
// between fields, except that Return and Enter press the window's default
// button where it has one, and Escape goes on to the window. A menu or the
// menu bar taking the keyboard for a moment leaves no field (FocusLeaving).
//
// Events are std::functions; one left empty is not raised.
class EntryField : public QLineEdit
{
    Q_OBJECT

public:
    explicit EntryField(QWidget* parent = nullptr);
    ~EntryField() override;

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
    // Leaves the field as leaveField does and gives what that leaving did with
    // the figure (Taken when the field did not hold the focus). A figure
    // handed back leaves the field with the keyboard: its handler has given
    // it back, or, left for the window itself, the field takes it back.
    FieldOutcome commitEntry();
    // Whether the figure the field handed back still holds its window's
    // commands: the field has had the keyboard since and is shown. Typed into
    // again, the field leaves as any field does (its handler decides anew);
    // until it is left, the hold stands.
    bool holdsFigure() const { return m_handedBack && m_focused && isVisible(); }
    // Hands the figure back to be corrected, saying why: the message (the
    // framework's alert) is shown now, and again each time the hold it
    // leaves stops a command (sayWhyHeld). What the leaving's handler returns.
    FieldOutcome handBack(const QString& text, const QString& title = QString());
    // Says why the figure handed back holds: the message it was handed back
    // with comes again, then the keyboard is in the field, its text selected.
    void sayWhyHeld();
    // Whether the field is being left: its handler (a box of it) is running.
    bool isLeaving() const { return m_leavings > 0; }
    // Whether the LostFocus running now was raised by the field's own leaving
    // with the text it held before: clicked into and left with nothing typed
    // (or the same text typed again), so that what it shows is what it held.
    // False in a LostFocus raised any other way.
    bool leftAsItWas() const { return m_leftAsItWas; }
    // The control the keys that move on to the next field (Tab, and Return
    // and the right arrow where they move on) give the keyboard to instead
    // of the next one in the window's keyboard order: the first field of a
    // page, from its last, so that Tab comes round. Only those keys go round:
    // Shift+Tab, a click, a command or another window leave the keyboard
    // where the user sends it.
    void setNextField(QWidget* next) { m_nextField = next; }
    // Whether the field is saying why its figure holds (sayWhyHeld): its message is up.
    bool isSayingWhy() const { return m_sayingWhy; }
    bool focusRing() const { return m_focusRing; }
    // The font the field draws its text with: its own, except that at rest a
    // dollar figure too wide for the field is drawn smaller, down to the
    // smallest size the program fits texts to; the figure itself stays whole.
    QFont shownFont() const;

    QPointer<QLabel> mCompanionLabel;
    QString mUserEnteredValue;

    // Raised when the field is left, once it has taken what was typed; says
    // what the window did with the figure.
    std::function<FieldOutcome()> LostFocus;
    std::function<void()> myMouseDown;
    std::function<void()> Open;

    static const QString kDollarMask;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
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
    // Raises LostFocus, then marks the window changed when asked. `own` is
    // what the field's own check did with the typed figure.
    void finishLeaving(bool changed, FieldOutcome own = FieldOutcome::Taken);
    // The window takes the focus to itself; the field's leaving runs on what was typed.
    void giveUpFocus();
    // The stored form of a typed text: as typed, except that a displayed amount
    // whose leading number would read otherwise ("$1,500") is stored as its number.
    static QString takeUp(const QString& typed);
    bool planLoaded() const;
    void setTextSize(QWidget* widget, double points);

private:
    // The leaving: the subclass's Event_LostFocus, and the hold it may leave.
    void leave();
    void endHold();
    // The figure shown at rest, fitted to the field; null when the field draws as it is.
    std::optional<ui::layout::FittedLine> restingFigure() const;
    void moveFocus(bool next);
    // Return's press of the window's default button; false when it has none.
    bool pressDefaultButton();
    bool m_focused = false;
    bool m_focusRing = false;
    // What the last leaving did with the figure.
    FieldOutcome m_outcome = FieldOutcome::Taken;
    // The last leaving handed the figure back, and the field has the keyboard again.
    bool m_handedBack = false;
    int m_leavings = 0;
    // The frame the field had when it took the focused look, which turns the frame on.
    std::optional<bool> m_restingFrame;
    FocusLeaving* m_leaving = nullptr;
    // The message the last leaving handed the figure back with: text and title.
    std::optional<std::pair<QString, QString>> m_handedBackWith;
    bool m_sayingWhy = false;
    bool m_leftAsItWas = false;
    QPointer<QWidget> m_nextField;
};

// The fields of the program that hold a figure handed back (not typed into
// since), or are being left (their handler, a box of it, may hand the figure
// back yet). Work that must not go on past such a figure (a file handed over
// to the program) is stopped as a command is (commitFieldBeingEdited says
// why), waits while there is one, and goes on when `released` says one is no
// more; a field typed into again is left as any field is.
class FieldHolds : public QObject
{
    Q_OBJECT

public:
    static FieldHolds& instance();
    bool any() const;
    // Whether one of them is saying why right now: its field is being left
    // (the handler's message) or says again why its figure holds. What
    // comes meanwhile has been told why it waits.
    bool sayingWhy() const;

signals:
    // A field no longer holds a figure or is no longer being left; raised
    // while the field's focus changes, so what waits goes on later.
    void released();

private:
    friend class EntryField;
    void add(const EntryField* field) { m_fields.insert(field); }
    void remove(const EntryField* field);

    QSet<const EntryField*> m_fields;
};

// Marks the window's contents as changed (its window-modified state).
void markContentsChanged(QWidget* window);

// Where a field of the window holds a figure it handed back (not typed into
// since), says why, as every command the hold stops says it: the field's
// message comes again, then the keyboard is in the field, its text selected
// (EntryField::sayWhyHeld). Gives that field; null, and nothing shown, when
// no field of the window holds a figure.
EntryField* sayWhyFigureHolds(QWidget* window);

// Stores what is typed in the window's field still being edited (one typed
// into since it took the focus), as leaving the field would, and the text of
// a grid cell being typed in, as Return would, before a command of the window
// reads the plan; the window takes the keyboard focus. A figure taken, with a
// notice or without, lets the command go on. False when the command does not
// go on: the field handed the figure back (it has told the user and has the
// keyboard again), a grid's handler kept the cell's editor open, a figure
// handed back before still holds (it says why again: sayWhyFigureHolds), or a
// field of the window is being left (its box is up). `edited`, when given,
// receives the field that was being edited or holds, if any.
bool commitFieldBeingEdited(QWidget* window, QPointer<EntryField>* edited = nullptr);
// Whether a field of the window is being edited (typed into since it took
// the focus), which commitFieldBeingEdited would store, or holds a figure it
// handed back, which would stop the command; asks and stores nothing.
bool fieldBeingEdited(const QWidget* window);

// Runs a command of the window on the plan the window shows: the field still
// being edited stores its value first (commitFieldBeingEdited) and takes the
// keyboard back once the command is done, so the keys typed next still go
// into it. A figure handed back, or held, keeps the command from running,
// and the result is true (the request was dealt with).
bool runOnCommittedEntry(QWidget* window, const std::function<bool()>& command);
