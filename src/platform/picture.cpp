#include "platform/picture.h"

#include "base/runtime_error.h"

namespace hv {

namespace {
PictureLoader& loaderSlot() {
  static PictureLoader loader;
  return loader;
}
}  // namespace

Picture LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  if (!loaderSlot()) raise(err::InvalidPicture);
  return loaderSlot()(path);
}

PictureLoader installPictureLoader(PictureLoader loader) {
  PictureLoader old = std::move(loaderSlot());
  loaderSlot() = std::move(loader);
  return old;
}

}  // namespace hv
