#pragma once
// The pictures of the skin: shape programs for the illustrations, the avatar and the
// product mark, and the two images that carry the product's name (splash and logo).

#include "draw/uQvSurface.h"
#include "skin_paint.h"
#include "skin_table.h"

// Makes @landscape, @network-error, @avatar, @mark and @mark-cut known to DrawGlyph.
void RegisterSkinPictures();

// The face the product's name is written in.
const String& BrandFaceName();
// Text in that face: Height is the character height in pixels, (X, Y) the cell's top-left.
void DrawBrandText(TSkinPaint& P, const String& S, int Height, bool Bold, int X, int Y, TColor32 C);

// Draws an image of kind kBrand onto its (transparent) surface.
void DrawBrand(const TSkinImage& Image, TSurface32& Surface);
