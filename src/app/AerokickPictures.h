// The program's pictures, drawn in code: logo, banner, pause sign, button icons and program icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace AerokickPictures {
QPixmap Logo();        // 1719 x 560, transparent background
QPixmap Banner();      // 500 x 199
QPixmap PauseSign();   // 128 x 128 hourglass with a pause sign
QIcon ArrowLeftIcon(); // blue round button with a left arrow
QIcon EraserIcon();
QIcon PlusIcon();
QIcon BinIcon();
QIcon AppIcon();
} // namespace AerokickPictures
