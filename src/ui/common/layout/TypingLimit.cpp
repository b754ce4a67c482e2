#include "ui/common/layout/TypingLimit.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace ui::layout {

TypingLimit::TypingLimit(int limit, QLineEdit* line, LineHolds holds)
    : QValidator(line)
    , m_limit(limit)
    , m_line(line)
    , m_holds(holds)
    , m_before(line->text())
{
    connect(line, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_before = text;
        // The edit cut to the room left was set as a new text: it is still an edit.
        if (std::exchange(m_cut, false))
            m_line->setModified(true);
    });
}

QValidator::State TypingLimit::validate(QString& input, int& position) const
{
    // Text the program sets passes whole.
    if (!m_line->isModified())
        return Acceptable;
    const qsizetype room = std::max(m_limit, m_before.size());
    // An edit puts its text in before the cursor: what follows the cursor
    // ends the text as it did before the edit, and what comes before the
    // text put in begins it as before. Anything else (an undo, say) passes
    // within the room and is refused beyond it.
    const qsizetype at = std::clamp<qsizetype>(position, 0, input.size());
    const QStringView after = QStringView(input).mid(at);
    if (!QStringView(m_before).endsWith(after))
        return input.size() <= room ? Acceptable : Invalid;
    const qsizetype startLimit = std::min(at, m_before.size() - after.size());
    qsizetype start = 0;
    while (start < startLimit && input.at(start) == m_before.at(start))
        ++start;
    QString put = input.mid(start, at - start);
    if (m_holds == LineHolds::Figure)
        put = put.trimmed();
    put.truncate(std::max<qsizetype>(0, room - start - after.size()));
    QString kept = input.left(start) + put + after.toString();
    if (kept == input)
        return Acceptable;
    // Nothing of the edit fits: the line undoes it, as it was.
    if (kept == m_before)
        return Invalid;
    input = std::move(kept);
    position = static_cast<int>(start + put.size());
    m_cut = true;
    return Acceptable;
}

void limitTyping(QLineEdit& line, int limit, LineHolds holds)
{
    line.setValidator(new TypingLimit(limit, &line, holds));
}

} // namespace ui::layout
