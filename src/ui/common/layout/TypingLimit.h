#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace ui::layout {

// What a limited line holds: words (a title, a state), or a figure (an age,
// an amount, a year), where white space around a pasted figure (a
// spreadsheet cell's line break, a space copied with it) is no part of it.
enum class LineHolds
{
    Words,
    Figure,
};

// A limit on what is typed into a line: an edit (typing, pasting, dropping)
// may not make the text longer than the limit and longer than it was. As a
// line with a length limit does on the desktop, the line keeps as many of
// the first characters put in as there is room for, and drops the rest; a
// figure's white space around what is put in goes first. Text the program
// sets is never cut, unlike QLineEdit::setMaxLength, so a stored value
// longer than the limit shows whole and can still be shortened.
//
// The line edit undoes an edit its validator refuses only while the text
// before the edit was accepted, so a set text must pass whatever its length,
// or the limit would stop binding from then on. The line tells the two apart:
// setting the text clears its modified flag, and an edit raises it before the
// new text is validated. An edit cut to the room left is set by the line as
// a new text, which clears the flag: the limit raises it again, so that the
// figure still counts as typed.
class TypingLimit : public QValidator
{
public:
    TypingLimit(int limit, QLineEdit* line, LineHolds holds = LineHolds::Words);
    State validate(QString& input, int& position) const override;

private:
    qsizetype m_limit;
    QLineEdit* m_line;
    LineHolds m_holds;
    QString m_before; // the line's text as it stood before the edit being validated
    mutable bool m_cut = false; // the edit being validated was cut to the room left
};

// Limits what is typed into the line to `limit` characters, as TypingLimit does.
void limitTyping(QLineEdit& line, int limit, LineHolds holds = LineHolds::Words);

} // namespace ui::layout
