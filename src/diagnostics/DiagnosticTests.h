#pragma once

#include "net/JsonValue.h"

#include <QString>

#include <functional>
#include <memory>

// The diagnostic tests: small checks of the machine the program runs on. A
// test records its outcome with Succeed or Fail and never shows anything.
//
// Status: 0 not run yet, 1 passed, 2 failed. A test that ends by an
// unexpected exception is recorded as failed with the exception's text, so
// one broken check never stops the others.
class diagnosticTest
{
public:
    virtual ~diagnosticTest() = default;

    QString Label;
    QString Message;
    qint64 Status = 0;
    QString TargetFolderItem; // the folder a read/write test works in; empty for none
    QString theFile; // the scratch file of the latest read/write run

    virtual void Fail(const QString& message);
    virtual void Succeed(const QString& message);
    // {"Test": Label, "Message": Message, "Status": Status}, in this order.
    virtual net::JsonValue getJSON() const;
    // Runs the test to its end; exceptions other than EndException become a failure.
    void Run();

protected:
    diagnosticTest() = default;
    virtual void run() { }

private:
    void record(qint64 status, const QString& message);
};

using diagnosticTestPtr = std::shared_ptr<diagnosticTest>;

// Creates, writes, reads back and deletes a scratch file "QZtestfile<n>.txt" in its folder.
class ReadWriteTest : public diagnosticTest
{
protected:
    // Finds the folder; a folder that cannot be had is remembered and the run fails with why.
    ReadWriteTest(const QString& label, const std::function<QString()>& folder);
    void run() override;

private:
    bool prepareFolder();
    void chooseScratchFile();
    QString m_folderProblem;
};

class ReadWriteTest_TempFolder : public ReadWriteTest
{
public:
    ReadWriteTest_TempFolder();
    // The scratch folder the system made for the test goes with it.
    ~ReadWriteTest_TempFolder() override;
};

class ReadWriteTest_DefaultSaveLoc : public ReadWriteTest
{
public:
    ReadWriteTest_DefaultSaveLoc();
};

class ReadWriteTest_AppDocsFolder : public ReadWriteTest
{
public:
    ReadWriteTest_AppDocsFolder();
};

class ReadWriteTest_AppDataFolder : public ReadWriteTest
{
public:
    ReadWriteTest_AppDataFolder();
};

// One plain request to the root address of the maker's web service, within
// the senders' time limit.
class NetworkTest : public diagnosticTest
{
public:
    NetworkTest();

protected:
    void run() override;
};

// The main display's scale and size; never fails.
class ResolutionTest : public diagnosticTest
{
public:
    ResolutionTest();

protected:
    void run() override;
};
