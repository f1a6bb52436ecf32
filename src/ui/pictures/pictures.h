// The game's pictures, embedded in the program as resources.
#pragma once

#include "controls/controls.h"
#include "ui/pictures/draw.h"

#include <QString>

namespace tarvoline::pictures {

// Resource path of an asset's picture, e.g. ":/pictures/box.png"; empty for
// Asset::None. Load it with QPixmap(path), or QIcon(path) for the icon.
QString resourcePath(Asset asset);

// Makes sure the embedded pictures are registered. Safe to call any number of
// times; the resources also register themselves when the program starts.
void initResources();

} // namespace tarvoline::pictures
