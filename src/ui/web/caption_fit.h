// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The captions' sizes, fitted when the page is built: a caption larger than
// its label in an arrangement shrinks by half pixels, to 8 px at the least,
// until its lines are no taller than the label (and a pixel more). The
// page never measures a caption: the build writes each size into the
// arrangement's style.
//
// The lines are found as the page's style wraps a label's text (style.css:
// pre-wrap, no break inside a word, line-height 1.2): each line takes as
// many words as fit its width, a line breaks only after spaces, and the
// spaces that end a line take no room. A text is as wide as Qt shapes it
// (HarfBuzz) in the face the labels are drawn in, at its design advances,
// as the browsers lay it out at any size, half pixels too: unhinted, laid
// out at one pixel to the face's unit and scaled to the size (Qt's fonts
// take whole pixels only).
#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvoline::web {

// A caption's size in 1/7200 of a pixel: a label's size in hundredths of a
// point is a whole number of them (96 / 72 of the points), and so is half a
// pixel.
inline constexpr long long kSizeUnitsPerPixel = 7200;

class CaptionFace {
  public:
    // The face in a TrueType file, or none, `error` saying why: the file
    // cannot be read, or Qt would draw with another copy of the face.
    static std::unique_ptr<CaptionFace> open(const QString& file, std::string& error);

    // A character of `text` the face has no glyph for (a browser would draw
    // it in another face, of other widths), or none.
    std::optional<char32_t> missing(const QString& text) const;

    // The width (px) of a text on one line, at `size` px.
    double width(const QString& text, double size) const;

    // The widths (px) of a caption's lines in a label `width` px wide, at
    // `size` px; a word wider than the label stands on a line of its own.
    std::vector<double> lines(const QString& caption, double size, double width) const;

  private:
    CaptionFace(const QFont& font, int unitsPerEm) : font_(font), unitsPerEm_(unitsPerEm) {}

    // The face at one pixel to its unit.
    QFont font_;
    int unitsPerEm_;
};

// A caption's size fitted to a label `width` by `height` px (twips), from
// its own size (kSizeUnitsPerPixel).
long long fittedSize(const CaptionFace& face, const QString& caption, long long ownSize, int width,
                     int height);

} // namespace tarvoline::web
