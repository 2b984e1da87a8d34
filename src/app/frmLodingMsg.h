#pragma once
// The wait message shown over the wait mask: a white rounded card with an animated bar and
// a line of text, on a window whose key colour leaves only the card visible.

#include "controls/uPelluxShape.h"
#include "framework/uQvForms.h"
#include "framework/uQvImage.h"
#include "framework/uQvStdCtrls.h"

class TLodingGifMsgForm : public TForm {
public:
    explicit TLodingGifMsgForm(TComponent* AOwner);
    ~TLodingGifMsgForm() override;

    TPelluxShape* shp1 = nullptr;
    TImage* img1 = nullptr;
    TLabel* lblMsg = nullptr;
};

// The wait message while it is open.
extern TLodingGifMsgForm* LodingGifMsgForm;
