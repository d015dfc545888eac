// The program's pictures, drawn by code so that the build needs no image files:
// the logo shown in Picture1 and the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vapomatic::window {

inline constexpr int kLogoWidth = 150;
inline constexpr int kLogoHeight = 53;

// The logo at kLogoWidth x kLogoHeight device-independent pixels, rendered for
// the given device pixel ratio so that it stays sharp on high-density screens.
QPixmap DrawLogo(qreal devicePixelRatio = 1.0);

// A drop of water under a wisp of steam, at the sizes desktops ask for.
QIcon DrawWindowIcon();

}  // namespace vapomatic::window
