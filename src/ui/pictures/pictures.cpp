// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/pictures/pictures.h"

// The resource initialiser must be declared at global scope, outside any
// namespace, for Q_INIT_RESOURCE to find it.
static void registerPictureResources()
{
    Q_INIT_RESOURCE(tarvoline_pictures);
}

namespace tarvoline::pictures {

QString resourcePath(Asset asset)
{
    const QString name = fileName(asset);
    return name.isEmpty() ? QString() : QStringLiteral(":/pictures/") + name;
}

QString resourcePath(Asset asset, int ratio)
{
    if (ratio == 1) {
        return resourcePath(asset);
    }
    if (ratio != 2 || !doubleDensityAssets().contains(asset)) {
        return {};
    }
    return QStringLiteral(":/pictures/") + fileName(asset, ratio);
}

void initResources()
{
    registerPictureResources();
}

} // namespace tarvoline::pictures
