/*
 * Converts between Qt images and the program's pictures, whose pixels are 32-bit ARGB, and
 * supplies a picture loader built on that conversion. A null image and an empty picture stand for
 * each other.
 */
#include "platform/qt/qt_picture.h"

#include <QFileInfo>
#include <QImageReader>

#include "base/runtime_error.h"

namespace hv {

Picture pictureFromImage(const QImage& image) {
  if (image.isNull()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  auto pixels = std::make_shared<std::vector<std::uint32_t>>();
  // Widened before multiplying, so the pixel count is not computed in int.
  pixels->resize(static_cast<size_t>(argb.width()) * argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    // Rows land end to end: in a picture 10 wide, pixel (3, 2) is at index 23.
    std::copy_n(row, argb.width(), pixels->data() + static_cast<size_t>(y) * argb.width());
  }
  Picture picture;
  picture.width = argb.width();
  picture.height = argb.height();
  picture.pixels = std::move(pixels);
  return picture;
}

QImage imageFromPicture(const Picture& picture) {
  if (picture.empty()) return {};
  // The inner QImage only borrows the picture's pixels; copy gives the result memory of its own.
  return QImage(reinterpret_cast<const uchar*>(picture.pixels->data()), picture.width,
                picture.height, picture.width * 4, QImage::Format_ARGB32)
      .copy();
}

Picture loadPictureWithQt(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) raise(err::FileNotFound);
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) raise(err::InvalidPicture);
  return pictureFromImage(image);
}

void installQtPictureLoader() { installPictureLoader(loadPictureWithQt); }

}  // namespace hv
