#pragma once
// The builders of the gallery's pages, each in a unit of its own (frmGallery<Page>.cpp);
// GalleryPages lists them.

class TGalleryForm;

// Buttons, panels and labels.
void BuildGalleryControls(TGalleryForm* Form);
// Shapes, lines, markers, HTML labels, toggles and the scroll bar.
void BuildGalleryShapes(TGalleryForm* Form);
// Progress bars, sliders, speedometers and the circle progress.
void BuildGalleryGauges(TGalleryForm* Form);
// Combo boxes, and list boxes: single and multiple select, and rows their owner draws.
void BuildGalleryLists(TGalleryForm* Form);
// Toolbars in rows and columns, and tab sets.
void BuildGalleryToolbars(TGalleryForm* Form);
// Skinned edits: plain, with items, read-only, disabled, filtered, and balloon tips.
void BuildGalleryEdits(TGalleryForm* Form);
// Search edits with their suggestion lists, and the pinyin of a few texts.
void BuildGallerySearch(TGalleryForm* Form);
// Calendars with a range, the time grids, and date-time pickers closed and open.
void BuildGalleryDates(TGalleryForm* Form);
// Icon button lists, normal and in edit mode, and count bars.
void BuildGalleryIcons(TGalleryForm* Form);
// Hints in four directions and a picture hint.
void BuildGalleryHints(TGalleryForm* Form);
