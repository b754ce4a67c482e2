#pragma once

#include <QFileDialog>

class QLineEdit;
class QPushButton;

// The program's file dialog, for opening a file, saving one and choosing a
// folder. The framework's own dialog reads double quotes in the typed name
// as its syntax for a list of files ("a" "b") and takes the names within
// them: `Jones "Bud".kx8` becomes "Bud". The program's dialogs choose one
// file or folder, and a quote is a character of its name (a client's
// nickname in quotes): a typed name holding one is taken as typed, a path as
// it stands and a bare name in the folder shown, and a name ending in "/"
// stays the name of a folder. A name without a quote goes through the
// framework's dialog unchanged. The system's own dialog, where one is used,
// has no such syntax and is left as it is.
class FileChooser : public QFileDialog
{
public:
    enum class Purpose
    {
        Open,
        Save,
        Folder,
    };

    // `start` is the folder shown, or for a save the suggested file's path.
    FileChooser(QWidget* parent, Purpose purpose, const QString& title, const QString& start, const QString& filter);

    // Shows the dialog over the running command's window; the file or folder
    // chosen, empty when cancelled.
    static QString choose(Purpose purpose, const QString& title, const QString& start, const QString& filter);

    // The file or folder chosen; empty when cancelled.
    QString chosen() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* nameEdit() const;
    QPushButton* acceptButton() const;
    QString typedPath(const QString& typed) const;
    void tellNotFound(const QString& path);

    Purpose m_purpose;
    QString m_typed;
    bool m_judged = false;
};
