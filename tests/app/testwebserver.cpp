/*
 * Answers HTTP requests on a loopback port, one response per connection. A connection's readyRead
 * leads to answer, which takes the path from the request line, writes what responseFor builds and
 * closes. Redirects win over added pages, and those over the folder's files.
 */
#include "testwebserver.h"
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

TestWebServer::TestWebServer(QString folder) : m_folder(std::move(folder)) {
    // Port 0 lets the system pick a free port; address reads it back from the server.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    });
}

QString TestWebServer::address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void TestWebServer::addPage(const QString& path, const QByteArray& html) {
    m_pages[path] = html;
}

void TestWebServer::addRedirect(const QString& path, const QByteArray& location) {
    m_redirects[path] = location;
}

// May run several times for one request. peek leaves the bytes in the socket, so a head that came
// in part is seen whole on a later call.
void TestWebServer::answer(QTcpSocket* socket) {
    // The request line is all we need; wait until the head is complete.
    if (!socket->canReadLine() || !socket->peek(64 * 1024).contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    socket->readAll();
    // A target of "/gg/w90f/?qm10" gives "/gg/w90f/", so the query never takes part in a lookup.
    const QString path =
        requestLine.size() >= 2 ? QUrl(QString::fromLatin1(requestLine[1])).path() : QString();
    socket->write(responseFor(path));
    socket->disconnectFromHost();
    ++m_answered;
}

QByteArray TestWebServer::responseFor(const QString& path) const {
    if (auto redirect = m_redirects.find(path); redirect != m_redirects.end())
        return "HTTP/1.0 302 Found\r\nLocation: " + redirect->second +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    QByteArray status = "200 OK";
    QByteArray body;
    if (auto page = m_pages.find(path); page != m_pages.end()) {
        body = page->second;
    } else {
        // mid(1) drops the leading slash, since filePath would return an absolute path without the
        // folder. "/gg/w90f/" becomes "gg/w90f/index.html" below it.
        QFile file(QDir(m_folder).filePath(path.mid(1) + (path.endsWith('/') ? "index.html" : "")));
        if (!path.contains("..") && file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
        } else {
            status = "404 Not Found";
            body = "<html><body><h1>404 Not Found</h1></body></html>";
        }
    }
    return "HTTP/1.0 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
