#pragma once

#include <QValidator>

class QLineEdit;

namespace ui::layout {

// A limit on what is typed into a line: an edit (typing, pasting, dropping)
// may not make the text longer than the limit and longer than it was. Text
// the program sets is never cut, unlike QLineEdit::setMaxLength, so a stored
// value longer than the limit shows whole and can still be shortened.
//
// The line edit undoes an edit its validator refuses only while the text
// before the edit was accepted, so a set text must pass whatever its length,
// or the limit would stop binding from then on. The line tells the two apart:
// setting the text clears its modified flag, and an edit raises it before the
// new text is validated.
class TypingLimit : public QValidator
{
public:
    TypingLimit(int limit, QLineEdit* line);
    State validate(QString& input, int& position) const override;

private:
    qsizetype m_limit;
    QLineEdit* m_line;
    qsizetype m_lengthBefore; // the line's text as it stood before the edit being validated
};

// Limits what is typed into the line to `limit` characters, as TypingLimit does.
void limitTyping(QLineEdit& line, int limit);

} // namespace ui::layout
