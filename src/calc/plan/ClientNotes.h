#pragma once

#include "data/records/PlanRecords.h"

#include <QString>

// The plan notes and the title they are printed under, as the notes window
// shows and stores them in the plan record ("ClientNotesTitle", "ClientNotes").
namespace calc::plan {

inline const QString kDefaultNotesTitle = QStringLiteral("NOTES ABOUT THIS PLAN");
// What the user may type: the printed notes page holds no more.
inline constexpr int kNotesTitleLimit = 40;
inline constexpr int kNotesLimit = 3735;

// The stored title as it stands, or the default title when it is empty or blank.
QString shownNotesTitle(const Plan& plan);
QString shownNotes(const Plan& plan);

// Stores the title without its outer blanks and the notes as typed; answers
// whether either stored text changed, so that the plan is marked changed.
bool storeNotes(Plan& plan, const QString& title, const QString& notes);

} // namespace calc::plan
