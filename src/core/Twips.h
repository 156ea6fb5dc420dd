#pragma once

// Sizes given in twips are shown at 15 twips a pixel; sizes kept in the settings file stay in
// twips. Header-only, so that the spin box library can use it without linking the core.

constexpr int TwipsPerPixel = 15;

// The nearest pixel. TwipsPerPixel is odd, so no twips value lies half-way.
constexpr int TwipsToPixels(int twips) {
    const int whole = twips / TwipsPerPixel;
    const int rest = twips % TwipsPerPixel;
    if (rest > TwipsPerPixel / 2)
        return whole + 1;
    if (rest < -TwipsPerPixel / 2)
        return whole - 1;
    return whole;
}

// The whole pixels, the rest dropped: the block picker's frames are laid out this way.
constexpr int TwipsToPixelsTruncated(int twips) {
    return twips / TwipsPerPixel;
}

constexpr int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}
