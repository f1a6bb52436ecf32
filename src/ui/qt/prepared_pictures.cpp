// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/prepared_pictures.h"

#include "ui/picture_sizes.h"
#include "ui/pictures/pictures.h"

#include <QResource>

#include <algorithm>
#include <cstring>

namespace tarvoline::view::prepared {

namespace {

// Must match the path under which the build embeds the output of encode(). If nothing is
// registered there, the Store stays invalid and every lookup finds nothing.
constexpr char kResource[] = ":/prepared/pictures.bin";
constexpr char kMagic[4] = {'T', 'V', 'P', '1'};
// Offsets are rounded up to this, beyond the 4 bytes a QImage over outside memory needs.
constexpr std::size_t kAlign = 16;
// No pixels stored: the picture is fully transparent.
constexpr quint32 kEmpty = 0;

// Header and Entry are copied byte for byte in both directions, in the machine's own byte order,
// so their field order and sizes are the stored format: 8 bytes, then 20 for each picture. A
// changed layout needs a changed kMagic, or Store would misread old data.
struct Header {
    char magic[4];
    quint32 count;
};

struct Entry {
    quint32 asset;
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 offset;
};

// Only the premultiplied format is tested because there a pixel of zero alpha is zero as a whole,
// so comparing 32-bit words is enough. An RGB32 picture, such as the background, has no
// transparency and is always stored.
bool fullyTransparent(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](quint32 p) { return p != 0; })) {
            return false;
        }
    }
    return true;
}

QSize toQSize(layout::PictureSize size)
{
    return {size.width, size.height};
}

} // namespace

QSize pictureSize(const layout::ImageLayout& l)
{
    return toQSize(layout::pictureSize(l));
}

QSize backgroundSize()
{
    return toQSize(layout::backgroundSize());
}

std::vector<QSize> iconSizes()
{
    std::vector<QSize> out;
    for (const int size : pictures::desktopIconSizes()) {
        out.emplace_back(size, size);
    }
    return out;
}

std::vector<Picture> pictures()
{
    // The background first, then the icon's sizes, then the controls'.
    std::vector<Picture> out;
    for (const layout::ShownPicture& p : layout::shownPictures()) {
        out.push_back({p.asset, toQSize(p.size)});
        // The icon's sizes hang on the background's entry: if shownPictures() did not list it, no
        // icon would be prepared.
        if (p.asset == Asset::Background) {
            for (const QSize size : iconSizes()) {
                out.push_back({Asset::Icon, size});
            }
        }
    }
    return out;
}

QImage make(const Picture& picture)
{
    if (picture.asset == Asset::Icon) {
        // The desktop's icons, drawn anew at each size: square sizes only.
        return picture.size.width() == picture.size.height()
                   ? pictures::drawIcon(picture.size.width())
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                   : QImage();
    }
    const QImage source(pictures::resourcePath(picture.asset));
    if (source.isNull()) {
        return {};
    }
    // Handled before the general path, so that the background is cropped and never stretched.
    if (picture.asset == Asset::Background) {
        // Drawn unscaled from the top-left corner; the rest is never seen.
        return source.copy(QRect(QPoint(0, 0), picture.size)).convertToFormat(QImage::Format_RGB32);
    }
    // As a pixmap holds it, then stretched as the window stretches it.
    QImage image = source.convertToFormat(
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A picture already at its size is not resampled. An empty size skips the scaling, which would
    // give a null image, so the picture then keeps its own size.
    if (image.size() != picture.size && !picture.size.isEmpty()) {
        image = image.scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// Works in two passes: the first fixes every offset, the second copies the pixels into a buffer of
// the final size. The images must be 32-bit with rows of exactly width * 4 bytes, since find()
// assumes that row length; the preparing tool refuses any other depth.
QByteArray encode(const std::vector<std::pair<Picture, QImage>>& images)
{
    auto aligned = [](std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; };
    std::vector<Entry> entries;
    // With three pictures the index ends at 8 + 3 * 20 = 68, so the first pixels start at 80. A
    // 10x5 picture there takes 200 bytes, and the next one starts at 288, the multiple of 16 after
    // 280.
    std::size_t offset = aligned(sizeof(Header) + images.size() * sizeof(Entry));
    for (const auto& [picture, image] : images) {
        Entry e{static_cast<quint32>(picture.asset), static_cast<quint32>(image.width()),
                static_cast<quint32>(image.height()), static_cast<quint32>(image.format()),
                static_cast<quint32>(offset)};
        if (fullyTransparent(image)) {
            // The offset does not advance, so the next picture gets the same one; find() returns
            // before reading it here. Zero is also QImage::Format_Invalid, so no real picture's
            // format can be mistaken for it.
            e.format = kEmpty;
        } else {
            offset = aligned(offset + static_cast<std::size_t>(image.sizeInBytes()));
        }
        entries.push_back(e);
    }

    // By now offset is the end of the last picture, rounded up. The zero fill gives the gaps
    // between pictures a fixed content.
    QByteArray out(static_cast<qsizetype>(offset), '\0');
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.count = static_cast<quint32>(images.size());
    std::memcpy(out.data(), &header, sizeof header);
    std::memcpy(out.data() + sizeof header, entries.data(), entries.size() * sizeof(Entry));
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (entries[i].format != kEmpty) {
            const QImage& image = images[i].second;
            std::memcpy(out.data() + entries[i].offset, image.constBits(),
                        static_cast<std::size_t>(image.sizeInBytes()));
        }
    }
    return out;
}

// Every early return leaves data_ null, which is how valid() and find() know that there is nothing
// to use.
Store::Store()
{
    pictures::initResources();
    const QResource resource(QString::fromLatin1(kResource));
    if (!resource.isValid()) {
        return;
    }
    const uchar* data = resource.data();
    qsizetype size = resource.size();
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        // Kept in the member because data_ will point into it; it must not change afterwards.
        uncompressed_ = resource.uncompressedData();
        data = reinterpret_cast<const uchar*>(uncompressed_.constData());
        size = uncompressed_.size();
    }
    Header header{};
    if (data == nullptr || size < static_cast<qsizetype>(sizeof header)) {
        return;
    }
    std::memcpy(&header, data, sizeof header);
    // The count is widened before the multiplication so that a large one does not wrap at 32 bits.
    // Past this check the whole index can be read without testing each entry.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        sizeof header + std::size_t{header.count} * sizeof(Entry) >
            static_cast<std::size_t>(size)) {
        return;
    }
    data_ = data;
    size_ = size;
}

// Searches the index in order, and the first entry with both the same asset and the same size
// wins. An asset stored at another size does not count, so the caller has to make that picture
// itself.
std::optional<QImage> Store::find(const Picture& picture) const
{
    if (!valid()) {
        return std::nullopt;
    }
    Header header{};
    std::memcpy(&header, data_, sizeof header);
    for (quint32 i = 0; i < header.count; ++i) {
        Entry e{};
        // Copied out instead of read through a cast pointer, so the index needs no particular
        // alignment.
        std::memcpy(&e, data_ + sizeof header + i * sizeof(Entry), sizeof e);
        if (e.asset != static_cast<quint32>(picture.asset) ||
            QSize(static_cast<int>(e.width), static_cast<int>(e.height)) != picture.size) {
            continue;
        }
        if (e.format == kEmpty) {
            return QImage();
        }
        const auto format = static_cast<QImage::Format>(e.format);
        const qsizetype rowBytes = qsizetype(e.width) * 4;
        // The constructor checked only the index, so each picture's pixels are checked here,
        // before an image is laid over them.
        if (qsizetype(e.offset) + rowBytes * qsizetype(e.height) > size_) {
            return std::nullopt;
        }
        const uchar* pixels = data_ + e.offset;
        // The image borrows the stored bytes. As they are passed as const, Qt copies them before
        // any change to the image.
        QImage image(pixels, static_cast<int>(e.width), static_cast<int>(e.height), rowBytes,
                     format);
        // A QImage over outside memory needs rows aligned to 32 bits, and
        // only the program's own resource data lives as long as the program.
        if (reinterpret_cast<quintptr>(pixels) % 4 != 0 || !uncompressed_.isNull()) {
            image = image.copy();
        }
        return image;
    }
    return std::nullopt;
}

} // namespace tarvoline::view::prepared
