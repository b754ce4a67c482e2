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

QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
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
    // The notes area gives back every line end as a line feed: notes stored
    // with carriage returns (older files) that read the same are no edit and
    // keep their stored form.
    const bool notesChanged
        = withLineFeeds(plan.GetColumn(kNotes).toString()) != withLineFeeds(notes) && storeText(plan, kNotes, notes);
    return titleChanged || notesChanged;
}

} // namespace calc::plan
