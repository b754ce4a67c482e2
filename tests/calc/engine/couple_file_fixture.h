#pragma once

#include "calc/engine/WorksheetHost.h"

#include <QMap>
#include <QString>

// A couple's client file as the program writes it, opened and loaded as the
// program loads it, for runs of the engine on a loaded plan. The client is
// 60 and the spouse 58 on 15 June 2026; both hold money in all four tax
// classes, contribute, draw pensions and Social Security, and the plan has
// special expenses and cash infusions. Used by the engine's tests and by the
// loaded-file benchmark, so it needs nothing of the test framework.
namespace couple_file {

// Makes the application-data folder hold what start-up provides before a
// plan is opened.
void prepareAppData();

// Writes the client file at `path`; the connection and the record globals
// used to make it are dropped afterwards. False when a record failed.
bool writeCoupleFile(const QString& path);

// Connects the file, loads its plan with a new aggregate record, builds the
// expense and infusion schedules, and gives the host the check marks and age
// fields the loaded plan shows. False when the file did not connect.
bool openCoupleFile(const QString& path, calc::HeadlessWorksheetHost& host);

// The check marks and age fields a loaded plan showed on the loading window
// (by control name), as the host gives them to the engine.
void showLoadedPlanOn(
    const QMap<QString, bool>& checks, const QMap<QString, QString>& values, calc::HeadlessWorksheetHost& host);

// Drops the connection, the record factory and cache and the record globals.
void closeCoupleFile();

} // namespace couple_file
