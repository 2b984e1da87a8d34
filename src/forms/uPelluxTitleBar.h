#pragma once
// The standard title bar of a skinned form, in one call: the form's skin (made when the
// form has none yet, with the shadow border), a picture at the left, the form's caption
// beside it, and the minimize, maximize/restore and close buttons at the right, placed as
// the shell's own windows place them. The caption label follows the form's caption.
//
//     TPelluxTitleBar* Bar = AddStandardTitleBar(Form);
//
// The title bar and its parts are components of the form: the form frees them.

#include "forms/uPelluxNCButton.h"
#include "forms/uQvStdCtrl.h"
#include "skin/uPelluxResManager.h"

class TCustomForm;
class TPelluxForm;
class TPelluxNCImage;
class TPelluxNCLabel;
class TQvFormLayerBorder;

// The product mark, the title bar's picture unless another is asked for.
inline const TQvResID PelluxMarkPicture = u"0";

// The standard title bar's measures at 96 dpi.
struct TPelluxTitleBarMetrics {
    static constexpr int TitleHeight = 35;
    static constexpr int FrameWidth = 1;
    static constexpr int ButtonWidth = 35;  // each system button, the close button rightmost
    static constexpr int ButtonY = -1;
    static constexpr int PictureX = 9;
    static constexpr int Gap = 7;        // between the picture and the caption
    static constexpr int CaptionX = 12;  // without a picture
    static constexpr int FontHeight = -12;
};

class TPelluxTitleBar : public TQvHookWindowProc {
public:
    // Form is the owner; a picture name of "" leaves the picture out.
    TPelluxTitleBar(TCustomForm* Form, const TQvResID& Picture);

    TPelluxForm* Skin() const { return FSkin; }
    // nullptr without a picture.
    TPelluxNCImage* Picture() const { return FPicture; }
    TPelluxNCLabel* CaptionLabel() const { return FCaption; }
    TPelluxSystemButton* MinimizeButton() const { return FMinimize; }
    TPelluxSystemButton* MaximizeButton() const { return FMaximize; }
    TPelluxSystemButton* CloseButton() const { return FClose; }

protected:
    // The form's new caption goes to the label.
    void NewWndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Slot: its place, counted in buttons from the right edge.
    TPelluxSystemButton* NewSystemButton(TSystemButtonKind Kind, int Slot);
    void PlaceCaption();

    TPelluxForm* FSkin = nullptr;
    TPelluxNCImage* FPicture = nullptr;
    TPelluxNCLabel* FCaption = nullptr;
    TPelluxSystemButton* FMinimize = nullptr;
    TPelluxSystemButton* FMaximize = nullptr;
    TPelluxSystemButton* FClose = nullptr;
};

// Gives Form its standard title bar; the skin Form already has is kept (its own settings
// too), otherwise one is made with the standard title height, frame and shadow border.
TPelluxTitleBar* AddStandardTitleBar(TCustomForm* Form, const TQvResID& Picture = PelluxMarkPicture);
