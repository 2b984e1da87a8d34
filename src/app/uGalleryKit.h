#pragma once
// The pieces the gallery's pages are built of: white cards with a heading, tiles, buttons,
// and notes in the demo face and colours (labels are the demo style's).

#include "app/uDemoStyle.h"

class TPelluxButton;
class TPelluxPanel;

inline constexpr TColor GalleryLine = RGB(218, 225, 234);

// A white card with a hairline border and a heading.
TPelluxPanel* GalleryCard(TWinControl* Parent, int X, int Y, int W, int H, const String& Title);
// A 132 x 84 panel showing its caption.
TPelluxPanel* GalleryTile(TWinControl* Parent, int X, int Y, const String& Caption);
// A skinned button 28 pixels high.
TPelluxButton* GalleryButton(TWinControl* Parent, int X, int Y, const String& Caption, int W = 84);
// A small muted line of explanation.
TPelluxLabel* GalleryNote(TWinControl* Parent, int X, int Y, const String& Caption);
