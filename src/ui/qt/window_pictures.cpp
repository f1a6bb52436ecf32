// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/window_pictures.h"

#include "ui/pictures/pictures.h"

#include <cmath>

namespace tarvoline::view {

namespace {
int hundredths(qreal ratio)
{
    return static_cast<int>(std::lround(ratio * 100.0));
}
} // namespace

const QPixmap& WindowPictures::pixmap(Asset asset)
{
    auto it = pixmaps_.find(asset);
    if (it == pixmaps_.end()) {
        QPixmap loaded;
        if (asset != Asset::None) {
            loaded = QPixmap(pictures::resourcePath(asset));
            if (loaded.isNull()) {
                loaded_ = false;
            }
        }
        it = pixmaps_.emplace(asset, loaded).first;
    }
    return it->second;
}

// The picture of an asset drawn for `ratio` device pixels per pixel where the
// program carries one (background@2x.png), otherwise the one shared pixmap.
const QPixmap& WindowPictures::dense(Asset asset, int ratio)
{
    const QString path = ratio >= 2 ? pictures::resourcePath(asset, 2) : QString();
    if (path.isEmpty()) {
        return pixmap(asset);
    }
    auto it = densePixmaps_.find(asset);
    if (it == densePixmaps_.end()) {
        QPixmap loaded(path);
        if (loaded.isNull()) {
            loaded_ = false;
            return pixmap(asset);
        }
        loaded.setDevicePixelRatio(2.0);
        it = densePixmaps_.emplace(asset, loaded).first;
    }
    return it->second;
}

const QPixmap& WindowPictures::background(qreal ratio)
{
    if (ratio == 1.0) {
        const QPixmap* p = prepared(Asset::Background, prepared::backgroundSize());
        if (p != nullptr && !p->isNull()) {
            return *p;
        }
    }
    return dense(Asset::Background, ratio > 1.0 ? 2 : 1);
}

const QPixmap& WindowPictures::forControl(Asset asset, QSize size, qreal ratio)
{
    const auto key = std::make_tuple(asset, size.width(), size.height(), hundredths(ratio));
    auto it = scaled_.find(key);
    if (it == scaled_.end() && ratio == 1.0) {
        if (const QPixmap* p = prepared(asset, size)) {
            return *p;
        }
    }
    if (it == scaled_.end()) {
        const QPixmap& source = dense(asset, ratio > 1.0 ? 2 : 1);
        const QSize device = (QSizeF(size) * ratio).toSize();
        QPixmap scaled = source;
        if (!source.isNull() && source.size() != device && !size.isEmpty()) {
            scaled = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (!scaled.isNull()) {
            scaled.setDevicePixelRatio(ratio);
        }
        it = scaled_.emplace(key, scaled).first;
    }
    return it->second;
}

// The picture as prepared when the game was built, at ratio 1, used in place;
// a null pixmap for a picture that draws nothing. None when not prepared.
const QPixmap* WindowPictures::prepared(Asset asset, QSize size)
{
    const auto key = std::make_tuple(asset, size.width(), size.height(), 100);
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        const std::optional<QImage> image = prepared_.find({asset, size});
        if (!image) {
            return nullptr;
        }
        const QPixmap shown =
            image->isNull() ? QPixmap() : QPixmap::fromImage(*image, Qt::NoFormatConversion);
        it = scaled_.emplace(key, shown).first;
    }
    return &it->second;
}

// The icon's images as prepared: nothing is drawn or decoded to open the
// window. One that was not prepared is drawn here, the same pixels.
QIcon WindowPictures::icon(int largest)
{
    QIcon icon;
    qsizetype wanted = 0;
    for (const QSize size : prepared::iconSizes()) {
        if (size.width() > largest) {
            continue;
        }
        ++wanted;
        const QPixmap* preparedImage = prepared(Asset::Icon, size);
        if (preparedImage != nullptr && !preparedImage->isNull()) {
            icon.addPixmap(*preparedImage);
        } else {
            const QImage drawn = prepared::make({Asset::Icon, size});
            if (drawn.isNull()) {
                loaded_ = false;
                continue;
            }
            icon.addPixmap(QPixmap::fromImage(drawn));
        }
    }
    if (icon.availableSizes().size() != wanted) {
        loaded_ = false;
    }
    return icon;
}

} // namespace tarvoline::view
