// Decoding picture files (GIF, JPEG, BMP and whatever else Qt reads) for
// LoadPicture, and showing a Picture as a QImage.
#pragma once

#include <QImage>
#include <string>

#include "platform/picture.h"

namespace hv {

// Loads a picture file: error 53 when it does not exist, 481 when it is no
// picture. The program installs it with installPictureLoader.
Picture loadPictureWithQt(const std::string& path);
void installQtPictureLoader();

// A picture from an image (converted to 32-bit ARGB), and back.
Picture pictureFromImage(const QImage& image);
QImage imageFromPicture(const Picture& picture);

}  // namespace hv
