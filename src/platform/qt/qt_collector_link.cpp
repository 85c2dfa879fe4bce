#include "platform/qt/qt_collector_link.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace hv {

namespace {
// The longest message line the collector sends, without its line end.
constexpr qsizetype kMaxLineBytes = 1023;
}  // namespace

bool peerIsUser(QLocalSocket& socket, unsigned uid) {
  const qintptr fd = socket.socketDescriptor();
  if (fd < 0) return false;
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  return cred.uid == uid;
}

CollectorLink::CollectorLink(QString collectorName, QObject* parent)
    : QObject(parent), collectorName_(std::move(collectorName)), peerUid_(getuid()) {}

CollectorLink::~CollectorLink() { destroyMessageWindow(); }

QString CollectorLink::messageWindowName() const {
  return QString("HalvaneEventQueue-%1").arg(QCoreApplication::applicationPid());
}

bool CollectorLink::createMessageWindow() {
  if (server_) return true;
  auto* server = new QLocalServer(this);
  server->setObjectName("Event Queue");
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(messageWindowName());
  if (!server->listen(messageWindowName())) {
    delete server;
    return false;
  }
  connect(server, &QLocalServer::newConnection, this, &CollectorLink::onNewConnection);
  server_ = server;
  return true;
}

void CollectorLink::destroyMessageWindow() {
  if (!server_) return;
  server_->close();
  delete server_;
  server_ = nullptr;
}

bool CollectorLink::messageWindowExists() const { return server_ && server_->isListening(); }

long long CollectorLink::send(const char* message, bool& ok) {
  ok = false;
  QLocalSocket socket;
  socket.connectToServer(collectorName_);
  if (!socket.waitForConnected(timeoutMs_)) return -1;
  // A collector running as another user is not ours to talk to.
  if (!peerIsUser(socket, peerUid_)) return -1;
  const QByteArray line = QByteArray(message) + " 0 " + messageWindowName().toUtf8() + "\n";
  socket.write(line);
  if (!socket.waitForBytesWritten(timeoutMs_)) return -1;
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (!socket.waitForReadyRead(timeoutMs_)) break;
    answer += socket.readAll();
    if (answer.size() > 64) break;
  }
  socket.disconnectFromServer();
  bool parsed = false;
  const long long value = answer.trimmed().toLongLong(&parsed);
  if (!parsed) return -1;
  ok = true;
  return value;
}

bool CollectorLink::registerForFileUpdates() {
  bool ok = false;
  const long long answer = send(kMsgRegisterForFileUpdates, ok);
  return ok && answer >= 1;
}

void CollectorLink::unregisterForFileUpdates() {
  bool ok = false;
  send(kMsgUnregisterForFileUpdates, ok);
}

void CollectorLink::onNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!peerIsUser(*socket, peerUid_)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A peer that stays connected without a word is dropped after a while.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    idle->start(idleTimeoutMs_);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
      idle->start(idleTimeoutMs_);
      onReadyRead(socket);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) onReadyRead(socket);
  }
}

void CollectorLink::onReadyRead(QLocalSocket* socket) {
  // One short line per message. A longer line is no message of ours: it is
  // refused whole (never cut into a message and a second one) and the peer
  // is dropped.
  while (socket->canReadLine()) {
    QByteArray line = socket->readLine(kMaxLineBytes + 3);
    const bool whole = line.endsWith('\n');
    if (whole) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (!whole || line.size() > kMaxLineBytes) {
      socket->abort();
      return;
    }
    line = line.trimmed();
    const QList<QByteArray> parts = line.split(' ');
    const QByteArray name = parts.value(0);
    if (name == kMsgAllFilesUpdated) {
      QString atom = QString::fromUtf8(parts.size() > 2 ? line.mid(line.indexOf(' ', name.size() + 1) + 1) : QByteArray());
      atom.truncate(255);
      if (onAllFilesUpdated_) onAllFilesUpdated_(atom);
    }
    // Every message is answered 0; the others (a single file's update
    // among them) change nothing.
    socket->write("0\n");
  }
  if (socket->bytesAvailable() > kMaxLineBytes + 2) socket->abort();
}

}  // namespace hv
