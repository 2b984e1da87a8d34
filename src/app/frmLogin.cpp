#include "app/frmLogin.h"

#include "framework/uQvApplication.h"
#include "framework/uQvFormResources.h"
#include "platform/uQvResources.h"

// The login picture (src/app/pictures/login.png); referring to the entry keeps it in the
// link of programs that take the shell as an archive.
extern "C" const TQvResource qvres_entry_LOGIN_PICTURE;

TLoginForm* LoginForm = nullptr;

namespace {

// An image item at the edit's left, centred in its height.
void AddLeftIcon(TPelluxPngEdit* Edit, const TQvResID& Image) {
    TQvEditItem* Item = Edit->EdItems()->Add();
    Item->SetKind(ikImage);
    Item->SetImage(Image);
    Item->Pos()->SetX(6);
    Item->Pos()->SetY(3);
}

}  // namespace

TLoginForm::TLoginForm(TComponent* AOwner) : TBaseForm(AOwner) {
    ReadFormResource(this, "frmLogin");
    // The login window keeps its own colours whatever the scheme.
    FFollowsScheme = false;
    lblContact = Part<TLabel>(u"lblContact");
    pnlVCenter = Part<TPelluxPanel>(u"pnlVCenter");
    pnlHCenter = Part<TPelluxPanel>(u"pnlHCenter");
    img2 = Part<TImage>(u"img2");
    qvsknshp1 = Part<TPelluxShape>(u"qvsknshp1");
    edt1 = Part<TPelluxEdit>(u"edt1");
    pedt1 = Part<TPelluxPasswordEdit>(u"pedt1");
    cb1 = Part<TPelluxCheckBox>(u"cb1");
    btn1 = Part<TPelluxColorButton>(u"btn1");
    const TQvResource& Picture = qvres_entry_LOGIN_PICTURE;
    img2->Picture()->LoadFromBytes(Picture.Data, Picture.Size, u"login.png");
    AddLeftIcon(edt1, u"ant-design_user-outlined");
    // The lock replaces the keyboard button; both texts start at the same place.
    pedt1->KeyboardItem()->SetVisible(false);
    AddLeftIcon(pedt1, u"carbon_password");
    pedt1->Space()->SetLeft(edt1->Space()->Left());
    if (Application != nullptr) SetTitle(Application->Title());
    OnResize = [this](TObject* S) { FormResize(S); };
    btn1->OnClick = [this](TObject* S) { btn1Click(S); };
}

void TLoginForm::FormResize(TObject*) {
    pnlVCenter->SetTop((ClientHeight() - pnlVCenter->Height() - lblContact->Height()) / 2);
    pnlHCenter->SetLeft((pnlVCenter->Width() - pnlHCenter->Width()) / 2);
}

void TLoginForm::btn1Click(TObject*) {
    FAllowLogin = true;
    SetModalResult(mrOk);
}
