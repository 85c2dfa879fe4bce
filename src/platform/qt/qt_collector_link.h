// The link with the outside data collector over local sockets. The
// collector listens on the local server "TQCollectorMain"; the program
// listens on a server of its own (its "Event Queue", private to the user)
// whose name it registers with the collector. Each exchange is one line
// "<message name> <first parameter> <second parameter>" answered by one
// line holding a number; a line longer than 1,023 bytes is refused whole,
// and a peer that stays silent for the idle time is dropped. Every peer, in
// both directions, must belong to the same user as the program (checked on
// the socket's credentials), so no other user can register, announce or be
// announced to.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace hv {

inline constexpr const char* kCollectorServerName = "TQCollectorMain";
inline constexpr const char* kMsgRegisterForFileUpdates = "QCOLLECTOR_REGISTER_FOR_FILE_UPDATES";
inline constexpr const char* kMsgUnregisterForFileUpdates = "QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES";
inline constexpr const char* kMsgFileUpdate = "QCOLLECTOR_FILE_UPDATE";
inline constexpr const char* kMsgAllFilesUpdated = "QCOLLECTOR_ALL_FILES_UPDATED";

// Whether the peer of a connected local socket runs as the user uid.
bool peerIsUser(QLocalSocket& socket, unsigned uid);

class CollectorLink : public QObject {
  Q_OBJECT
 public:
  // collectorName: the collector's server (tests use a name of their own).
  explicit CollectorLink(QString collectorName = kCollectorServerName, QObject* parent = nullptr);
  ~CollectorLink() override;

  // CreateMessageWindow: starts listening; false when it cannot.
  bool createMessageWindow();
  // DestroyMessageWindow: stops listening (nothing when not listening).
  void destroyMessageWindow();
  bool messageWindowExists() const;
  // The name the collector is given for this program's message window.
  QString messageWindowName() const;

  // Sends the registration: true when the collector answers 1 or more.
  // False when there is no collector, it refuses, or it is another user's.
  bool registerForFileUpdates();
  // Sends the unregistration when a collector is running (answer ignored).
  void unregisterForFileUpdates();

  // Called for every announcement of all files updated (the atom name it
  // carried, at most 255 characters).
  void setOnAllFilesUpdated(std::function<void(const QString&)> f) { onAllFilesUpdated_ = std::move(f); }

  // How long one exchange may take.
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  // How long a peer connected to the message window may stay silent
  // before it is dropped (applies to connections made afterwards).
  void setIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }
  // The user every peer must run as (this process's user unless a test
  // says otherwise).
  void setPeerUser(unsigned uid) { peerUid_ = uid; }

 private:
  // Sends one message to the collector; the answer, or nullopt-like -1
  // with ok false when there is none.
  long long send(const char* message, bool& ok);
  void onNewConnection();
  void onReadyRead(QLocalSocket* socket);

  QString collectorName_;
  QLocalServer* server_ = nullptr;
  int timeoutMs_ = 2000;
  int idleTimeoutMs_ = 30000;
  unsigned peerUid_;
  std::function<void(const QString&)> onAllFilesUpdated_;
};

}  // namespace hv
