#pragma once
// TSubBaseFrame3: the button showcase. Rounded groups show the skinned button, a link, the
// flat colour buttons square and rounded, two buttons dropping down one skinned menu, five
// image buttons (the inbox one with a count badge drawn over it), and button groups: two
// segment sets, a pager of fifteen pages and two buttons with icons.

#include <initializer_list>
#include <vector>

#include "app/frmSubBase.h"

class TPelluxButton;
class TPelluxCircleMarker;
class TPelluxColorButton;
class TPelluxCornerButton;
class TPelluxCountBar;
class TPelluxImageButton;
class TPelluxMenu;
class TPelluxPanel;
class TPelluxShape;
class TPopupMenu;
class TQvURLButton;

class TSubBaseFrame3 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame3(TComponent* AOwner);

    // The base, then the grey pressed colour of the outlined corner buttons.
    void InitData() override;

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxButton* btnDefault = nullptr;
    TQvURLButton* lnk1 = nullptr;
    TPelluxCornerButton* btnRoundDefault = nullptr;
    TPelluxButton* btnDropdown = nullptr;
    TPelluxColorButton* btnDropdownColor = nullptr;
    TPelluxImageButton* btn27 = nullptr;  // "Inbox"
    TPelluxCornerButton* btnTop = nullptr;
    TPelluxCornerButton* btnMiddle = nullptr;
    TPelluxCornerButton* btnBottom = nullptr;
    TPelluxCountBar* cnt1 = nullptr;
    TPelluxCornerButton* btnMessages = nullptr;
    TPelluxCornerButton* btnUsers = nullptr;
    TPopupMenu* pm1 = nullptr;
    TPelluxMenu* mu1 = nullptr;
    TPelluxCircleMarker* qvcm1 = nullptr;

protected:
    void Resize() override;

private:
    void CreateCommon();
    void CreateRounded();
    void CreateDropdown();
    void CreateImages();
    void CreateGroups();
    // The corner buttons of a group of three, stacked across (Vertical false) or down.
    std::vector<TPelluxCornerButton*> Segments(TWinControl* Parent, int X, int Y, int W, int Group,
                                               bool Vertical,
                                               std::initializer_list<const char16_t*> Captions);
    TPelluxCornerButton* IconButton(TWinControl* Parent, const TRect& R, const String& Caption,
                                    const char16_t* Image);
};
