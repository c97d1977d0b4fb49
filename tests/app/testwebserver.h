#pragma once
// A small HTTP server on 127.0.0.1 for the tests with the real browser engine: it serves the files of a
// folder, and pages the test adds; anything else gets a 404 page. It answers from the event loop, so the
// test must let events run while a page loads.
#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <atomic>
#include <map>

class TestWebServer : public QObject {
public:
    explicit TestWebServer(QString folder);
    bool listening() const { return m_server.isListening(); }
    // "http://127.0.0.1:<port>" followed by path.
    QString address(const QString& path) const;
    quint16 port() const { return m_server.serverPort(); }
    // Requests answered so far; may be read from another thread.
    int answered() const { return m_answered; }
    // A page served at path (the query is not part of it), ahead of the folder's files.
    void addPage(const QString& path, const QByteArray& html);
    // A redirect (302) from path to location.
    void addRedirect(const QString& path, const QByteArray& location);

private:
    void answer(QTcpSocket* socket);
    QByteArray responseFor(const QString& path) const;

    QTcpServer m_server;
    QString m_folder;
    std::map<QString, QByteArray> m_pages;
    std::map<QString, QByteArray> m_redirects;
    std::atomic<int> m_answered{0};
};
