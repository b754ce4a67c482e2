#include "calc/plan/ClientNotes.h"

namespace calc::plan {

namespace {

const QString kTitle = QStringLiteral("ClientNotesTitle");
const QString kNotes = QStringLiteral("ClientNotes");

// Compared as text: a plan that never had notes holds no value, which is the empty text.
bool storeText(Plan& plan, const QString& column, const QString& text)
{
    if (plan.GetColumn(column).toString() == text)
        return false;
    plan.SetColumn(column, Variant(text));
    return true;
}

} // namespace

QString shownNotesTitle(const Plan& plan)
{
    const QString stored = plan.GetColumn(kTitle).toString();
    return stored.trimmed().isEmpty() ? kDefaultNotesTitle : stored;
}

QString shownNotes(const Plan& plan)
{
    return plan.GetColumn(kNotes).toString();
}

bool storeNotes(Plan& plan, const QString& title, const QString& notes)
{
    const bool titleChanged = storeText(plan, kTitle, title.trimmed());
    const bool notesChanged = storeText(plan, kNotes, notes);
    return titleChanged || notesChanged;
}

} // namespace calc::plan
