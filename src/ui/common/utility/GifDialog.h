#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QPushButton;

// A small modal dialog with a bold title, a message, an animated picture and
// two buttons; showmodal() tells which button ended it. It neither scales
// nor follows the theme.
class GifDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GifDialog(QWidget* parent = nullptr);
    ~GifDialog() override;

    QPushButton* SelectedButton = nullptr;

    QString TitleText() const;
    void setTitleText(const QString& text);
    QString MessageText() const;
    void setMessageText(const QString& text);

    // The picture of the given name among the program's resources; a name
    // that is not there leaves the picture area empty.
    void LoadGIF(const QString& name);
    QPushButton* showmodal();

    QLabel* HTMLViewer1() const { return m_picture; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* ActionButton() const { return m_action; }
    QLabel* lblMessage() const { return m_message; }
    QLabel* lblTitle() const { return m_title; }

    void CancelButton_Action();
    void ActionButton_Action();

    // Explains that a file or folder cannot be opened or created and offers
    // the way to it (or to the privacy settings); returns when every dialog
    // it showed has been dismissed.
    static void ShowFilePermissionsError(const QString& itemPath);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_picture;
    QPushButton* m_cancel;
    QPushButton* m_action;
    QLabel* m_message;
    QLabel* m_title;
    QMovie* m_movie = nullptr;
    QString m_titleText;
    QString m_messageText;
};
