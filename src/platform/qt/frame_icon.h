// The frame's icon, which the program's other windows take as their own.
// The frame installs where its icon comes from; before that (and in tests of
// single windows) it is the application's icon.
#pragma once

#include <QIcon>
#include <functional>

namespace hv {

QIcon frameIcon();

// Installs the source of the frame's icon; returns the one it replaces.
std::function<QIcon()> installFrameIconSource(std::function<QIcon()> source);

}  // namespace hv
