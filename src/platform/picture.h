// A picture held in memory: the background image, the splash and About
// pictures, a hidden picture box's contents. Core code loads one with
// LoadPicture and copies it onto a surface with Surface::PaintPicture; the
// program installs the decoder (GIF, JPEG, BMP) from platform/qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

struct Picture {
  int width = 0;   // pixels
  int height = 0;  // pixels
  // width × height pixels, row by row from the top, as 0xAARRGGBB; shared,
  // never changed once loaded.
  std::shared_ptr<const std::vector<std::uint32_t>> pixels;

  bool empty() const { return width <= 0 || height <= 0 || !pixels; }
};

// Loads a picture file. An empty path gives an empty picture; a missing file
// raises error 53, a file that is no picture error 481 (invalid picture).
Picture LoadPicture(const std::string& path);

using PictureLoader = std::function<Picture(const std::string& path)>;
// Installs the decoder LoadPicture uses; returns the previous one. Without
// one, every non-empty path raises error 481.
PictureLoader installPictureLoader(PictureLoader loader);

}  // namespace hv
