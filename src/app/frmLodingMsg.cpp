#include "app/frmLodingMsg.h"

#include "framework/uQvFormResources.h"
#include "platform/uQvResources.h"

// The wait animation (src/app/pictures/wait.gif); referring to the entry keeps it in the
// link of programs that take the shell as an archive.
extern "C" const TQvResource qvres_entry_WAIT_ANIMATION;

TLodingGifMsgForm* LodingGifMsgForm = nullptr;

TLodingGifMsgForm::TLodingGifMsgForm(TComponent* AOwner) : TForm(AOwner) {
    ReadFormResource(this, "frmLodingMsg");
    shp1 = dynamic_cast<TPelluxShape*>(FindComponent(u"shp1"));
    img1 = dynamic_cast<TImage*>(FindComponent(u"img1"));
    lblMsg = dynamic_cast<TLabel*>(FindComponent(u"lblMsg"));
    const TQvResource& Animation = qvres_entry_WAIT_ANIMATION;
    img1->Picture()->LoadFromBytes(Animation.Data, Animation.Size, u"wait.gif");
    img1->SetAnimate(true);
    OnClose = [this](TObject*, TCloseAction& Action) {
        img1->SetAnimate(false);
        Action = caFree;
        if (LodingGifMsgForm == this) LodingGifMsgForm = nullptr;
    };
}

TLodingGifMsgForm::~TLodingGifMsgForm() {
    if (LodingGifMsgForm == this) LodingGifMsgForm = nullptr;
}
