#pragma once

#include "calc/engine/ProjectionTable.h"
#include "calc/engine/StandardColumns.h"
#include "data/qvGlobals.h"
#include "tools/ToolsMainWindow.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window as the tools see it, without a window: fields keep a stored
// and a shown text, the projection is what the test puts in.
class FakeToolsMainWindow : public qvGlobalFunctions::MainWindowHandle, public tools::ToolsMainWindow
{
public:
    FakeToolsMainWindow();

    // Rows of (age0, deficit) from row 1.
    void setProjection(const std::vector<std::pair<double, double>>& rows);

    const calc::ProjectionTable& projectionTable() const override { return table; }
    const calc::ColumnDictionary& projectionColumns() const override { return *columns; }
    std::int64_t shownYears() const override { return years; }
    void CalcFuture() override { ++runs; }
    void SetValue(const QString& field, const QString& text) override;
    void setDisplayedText(const QString& field, const QString& text) override { shown[field] = text; }
    QString fieldUserEnteredValue(const QString& field) const override { return stored.value(field); }
    void setFieldUserEnteredValue(const QString& field, const QString& value) override { stored[field] = value; }
    void leaveFields() override { }
    std::int64_t inputTab() const override { return tab; }
    void setInputTab(std::int64_t value) override { tab = value; }
    void focusInputTabs() override { tabsFocused = true; }
    void setReadoutVisible(const QString& readout, bool visible) override { readouts[readout] = visible; }
    void markPlanChanged() override { changed = true; }

    calc::ProjectionTable table;
    std::shared_ptr<calc::ColumnDictionary> columns;
    std::int64_t years = 0;
    int runs = 0;
    QMap<QString, QString> stored;
    QMap<QString, QString> shown;
    QStringList setValues; // fields given SetValue, in order
    std::int64_t tab = 0;
    bool tabsFocused = false;
    QMap<QString, bool> readouts;
    bool changed = false;
};

// A couple's plan in a working database of a temporary folder, with the
// aggregate record and the fake main window installed as the main window.
class ToolsPlanTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The fields' stored texts as a loaded plan gives them.
    void fillFields();

    QTemporaryDir folder;
    FakeToolsMainWindow main;
};
