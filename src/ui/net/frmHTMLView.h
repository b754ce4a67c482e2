#pragma once

#include "net/SubmissionResultJSONClass.h"
#include "net/Transport.h"

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>

class QTimer;

// The viewer of a web message: plain HTML rendering that fetches nothing by
// itself and runs no script. Every page comes through the window, which
// loads addresses through the program's transport.
class HTMLViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The window that shows one message of the maker's service: HTML text, or a
// page loaded from an https address, in a window the message may size, shown
// modally or not once the page is there. Pages of the service (its HTML text,
// or https pages of the service host or the maker's site) may steer the
// window by their title: "close" and "hide" close it, "quit" asks the program
// to quit, "showurl <https address>" opens the address in the browser and
// closes the window. Other pages steer nothing.
class frmHTMLView : public QWidget
{
    Q_OBJECT

public:
    frmHTMLView();
    ~frmHTMLView() override;

    // The open window, or a new hidden one.
    static frmHTMLView& instance();
    static bool isOpen();
    // Shows the message in the window's instance. At quit only the message's
    // HTML text is shown: the quit never waits on the network.
    static void showMessage(const std::shared_ptr<net::WebResultJSONClass>& message, bool quitting);

    bool closing = false;
    bool isModal = false;
    QString url;

    HTMLViewer* HTMLViewer1() const { return m_viewer; }
    QTimer* Timer1() const { return m_timer; }

    // Sizes the window and starts loading; returns at once. htmlOnly: the
    // message's address is not loaded.
    void ShowWeb(const std::shared_ptr<net::WebResultJSONClass>& message, bool htmlOnly = false);

    void HTMLViewer1_TitleChanged(const QString& title);
    void HTMLViewer1_DocumentComplete();
    // An address about to load (a link followed); true refuses it.
    bool HTMLViewer1_CancelLoad(const QUrl& address);
    void Timer1_Action();

    // Whether a page is on its way into the window (the window shows itself once it is in).
    bool pageLoading() const { return m_loading; }
    // Whether the page shown may steer the window and the program.
    bool pageTrusted() const { return m_pageTrusted; }
    // The address of the page shown (the service's origin for HTML text).
    QUrl pageAddress() const { return m_pageAddress; }

    // The largest page the window lays out, in bytes of UTF-8: a larger one
    // (a reply may hold 4 MB) is dropped with a line in the log.
    static constexpr qsizetype MaxPageBytes = 256 * 1024;
    // Room allowed for a window frame whose size is not known yet.
    static constexpr int FrameAllowanceWidth = 20;
    static constexpr int FrameAllowanceHeight = 60;
    // The window's size for a message's dx and dy: a value that is not
    // positive or does not fit an int keeps the window's own; one asked for is
    // at least the window's minimum and at most the room given.
    static QSize messageSize(qint64 dx, qint64 dy, const QSize& own, const QSize& room);

    // The address "http:" rewritten to "https:" at its first occurrence.
    static QString secureAddress(const QString& address);
    // Whether an https page of this address may steer: the service host's
    // origin or the maker's site's.
    static bool trustedOrigin(const QUrl& address);

Q_SIGNALS:
    // A page has been put into the viewer (after its title was handled).
    void pageShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadHtml(const QString& html, const QUrl& base, bool trusted);
    void loadAddress(const QUrl& address);
    void pageArrived(const QUrl& address, quint64 generation, const net::HttpResult& result);
    bool closeKey(const QKeyEvent* event);
    void centreOnScreen();
    // The room the main screen offers the window, its frame left out.
    QSize roomOnScreen() const;
    // Whether a page of this many bytes may be laid out; logs one that may not.
    static bool pageFits(qsizetype bytes, const QString& source);

    HTMLViewer* m_viewer = nullptr;
    QTimer* m_timer = nullptr;
    bool m_pageTrusted = false;
    bool m_loading = false;
    QUrl m_pageAddress;
    quint64 m_generation = 0;
};
