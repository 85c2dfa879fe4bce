/*
 * Downloads the version file and reads it into a VersionFile, then leaves the comparison to
 * evaluateVersionFile. runUpdateCheck blocks its caller in a local event loop until the reply
 * finishes or is aborted, then sorts failures into the error codes. parseVersionFile works on
 * bytes alone and needs no network.
 */
#include "shell/ui/version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

namespace hv {

bool parseVersionFile(const std::string& bytes, VersionFile& file, int& errorCode) {
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  bool sawRoot = false;
  bool hasVersion = false;
  int depth = 0;
  QString text;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::DTD) {
      // No entity declarations of any kind are taken from outside input.
      errorCode = kUpdateBadXml;
      return false;
    }
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      // Only the root's attributes count. A root with another name leaves hasVersion false and so
      // ends as kUpdateNoVersion, not as bad XML.
      if (depth == 1) {
        sawRoot = true;
        if (xml.name() == QLatin1String("webvercheck")) {
          const auto a = xml.attributes();
          hasVersion = a.hasAttribute("version");
          file.version = a.value("version").toString().toStdString();
          file.downloadURL = a.value("downloadURL").toString().toStdString();
          file.abstract = a.value("abstract").toString().toStdString();
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    } else if (token == QXmlStreamReader::Characters && depth == 1) {
      // Only text directly inside the root is kept: A<b>x</b>C gives "AC". It may arrive in
      // several pieces, hence the appending.
      text += xml.text();
    }
  }
  // Tested after the loop because an error may come after the root was read. On a false return,
  // file may therefore already hold values and must not be used.
  if (xml.hasError() || !sawRoot) {
    errorCode = kUpdateBadXml;
    return false;
  }
  if (!hasVersion || file.version.empty()) {
    errorCode = kUpdateNoVersion;
    return false;
  }
  file.customData = text.trimmed().toStdString();
  return true;
}

UpdateResult runUpdateCheck(const std::string& url, int timeoutMs, const std::string& ourVersion) {
  UpdateResult failed;
  const QUrl address(QString::fromStdString(url));
  if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
    failed.errorCode = kUpdateFileNotFound;
    return failed;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  request.setTransferTimeout(timeoutMs);
  // Follows redirects, but not from https to http; such a redirect ends as a network error.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A second guard in case the transfer limit does not fire (no data ever).
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
  // The transfer limit counts time without data, whereas this timer caps the whole download: 16
  // seconds for a limit of 15. Aborting also emits finished, which ends the loop.
  guard.start(timeoutMs + 1000);
  // A reply that has already finished would not signal again, and the loop would never end. User
  // input is held back meanwhile, so no click can start something else during the wait.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  guard.stop();

  const auto error = reply->error();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QByteArray body = reply->readAll();
  reply->deleteLater();
  // Comes before the general test, because a 404 is a network error too and would be reported as
  // kUpdateNoConnection.
  if (error == QNetworkReply::ContentNotFoundError || status == 404) {
    failed.errorCode = kUpdateFileNotFound;
    return failed;
  }
  if (error != QNetworkReply::NoError) {
    failed.errorCode = kUpdateNoConnection;
    return failed;
  }
  VersionFile file;
  if (!parseVersionFile(body.toStdString(), file, failed.errorCode)) return failed;
  return evaluateVersionFile(file, ourVersion);
}

}  // namespace hv
