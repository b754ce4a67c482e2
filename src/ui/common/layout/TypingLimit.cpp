#include "ui/common/layout/TypingLimit.h"

#include <QLineEdit>

namespace ui::layout {

TypingLimit::TypingLimit(int limit, QLineEdit* line)
    : QValidator(line)
    , m_limit(limit)
    , m_line(line)
    , m_lengthBefore(line->text().size())
{
    connect(line, &QLineEdit::textChanged, this, [this](const QString& text) { m_lengthBefore = text.size(); });
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    const qsizetype length = input.size();
    return length <= m_limit || !m_line->isModified() || length <= m_lengthBefore ? Acceptable : Invalid;
}

void limitTyping(QLineEdit& line, int limit)
{
    line.setValidator(new TypingLimit(limit, &line));
}

} // namespace ui::layout
