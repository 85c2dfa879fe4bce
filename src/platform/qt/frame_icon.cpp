#include "platform/qt/frame_icon.h"

#include <QGuiApplication>

namespace hv {

namespace {

std::function<QIcon()>& source() {
  static std::function<QIcon()> s;
  return s;
}

}  // namespace

QIcon frameIcon() {
  if (source()) return source()();
  return QGuiApplication::windowIcon();
}

std::function<QIcon()> installFrameIconSource(std::function<QIcon()> s) {
  std::function<QIcon()> old = std::move(source());
  source() = std::move(s);
  return old;
}

}  // namespace hv
