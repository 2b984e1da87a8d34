/*
 * Builds and shows the skinned message box. The TPelluxMessageForm constructor copies the shared
 * window skin and then applies the current message-box style over it. Layout then scales the
 * window, places the icon, message, optional check box and buttons, and sizes the window to fit
 * them. SkinMessageBoxEx creates the form, runs Layout, shows it modally and frees it.
 * SkinMessageBox, PelluxMessageBox and SkinMessageBoxFlags are thinner entry points that all end
 * in SkinMessageBoxEx, after turning their arguments or the platform's MB_* flags into a button
 * set and an icon code.
 */
#include "controls/uPelluxMessageBox.h"

#include <algorithm>

#include "controls/uPelluxButton.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "draw/uPelluxDPI.h"
#include "draw/uPelluxText.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvApplication.h"
#include "platform/uQvClipboard.h"
#include "platform/uQvScopeExit.h"
#include "skin/uPelluxRes.h"
#include "skin/uPngPictures.h"

namespace {

// The two button sets of the platform's flags the framework names no constant for.
constexpr UINT MbAbortRetryIgnore = 0x2;
constexpr UINT MbRetryCancel = 0x5;

// Results and Kinds list the seven buttons in the same order. Layout loops over Kinds, so buttons
// are always placed left to right in this order, whatever order the caller gave them in.
constexpr TModalResult Results[7] = {mrOk, mrYes, mrNo, mrCancel, mrAbort, mrRetry, mrIgnore};
constexpr TQvMsgButton Kinds[7] = {mbOK, mbYes, mbNo, mbCancel, mbAbort, mbRetry, mbIgnore};

// Enter: OK, else Yes, else Retry; Esc: Cancel, else No, else OK (none when absent).
TQvMsgButton DefaultOf(TQvMsgButtons B) {
    // The fallback is mbRetry even when the set has no Retry button. For example, {mbNo, mbCancel}
    // yields mbRetry, Layout finds no such button, and no button is made the default.
    return B.Contains(mbOK) ? mbOK : B.Contains(mbYes) ? mbYes : mbRetry;
}
TQvMsgButton CancelOf(TQvMsgButtons B) {
    // For {mbAbort, mbRetry, mbIgnore} this yields mbOK, which is not in the set, so no button
    // answers Esc.
    return B.Contains(mbCancel) ? mbCancel : B.Contains(mbNo) ? mbNo : mbOK;
}

// find_first_of matches either character, so a CR alone or an LF alone counts as a line break.
bool HasLineBreak(const String& Text) {
    // Text made in this code base breaks lines with LF alone.
    return Text.find_first_of(u"\r\n") != String::npos;
}

int TextWidthIn(const TFont* Font, const String& Text) {
    // A 1×1 surface is enough, since it only provides a canvas that carries the font for
    // measuring.
    TSurface32 Measure;
    Measure.SetSize(1, 1);
    Measure.Canvas()->Font()->Assign(Font);
    return MeasureTextWidth(Measure.Canvas()->Handle(), Text);
}

}  // namespace

TModalResult MessageBoxResult(TQvMsgButton Button) {
    // The array is indexed directly by the button value.
    return Results[Button];
}

TQvResID MessageBoxIconImage(int Icon) {
    switch (Icon) {
        case micInfo:
            return u"PelluxMsgIcon_Info";
        case micError:
            return u"PelluxMsgIcon_Error";
        case micOK:
            return u"PelluxMsgIcon_OK";
        case micQuestion:
            return u"PelluxMsgIcon_Question";
        case micWarning:
            return u"PelluxMsgIcon_Warn";
        default:
            // An empty ID makes Layout skip the icon panel. The text then starts at the left
            // margin.
            return u"";
    }
}

// ---- TPelluxMessageForm ---------------------------------------------------------------

TPelluxMessageForm::TPelluxMessageForm(TComponent* AOwner, int X, int Y) : TPelluxDialogForm(AOwner, X, Y) {
    MakeParts();
    const TQvFormSkinRes* Shared = SharedFormSkinRes();
    FPelluxForm->SetColor(Shared->Color());
    FPelluxForm->SetCustomPicture(Shared->CustomPicture());
    FPelluxForm->SetFramWidth(Shared->FramWidth());
    FPelluxForm->SetHitTestWidth(Shared->HitTestWidth());
    FPelluxForm->SetStyle(Shared->Style());
    FPelluxForm->SetTitlerColor(Shared->TitlerColor());
    FPelluxForm->Options()->SetMinimizeToTaskbar(false);
    FCaption->Font()->SetSize(9);
    FCaption->Font()->SetStyle({fsBold});
    FMsg->SetAutoSize(false);

    FBottomPanel = new TPelluxPanel(this);
    FBottomPanel->SetAlign(alBottom);
    FBottomPanel->SetHeight(35);
    FBottomPanel->SetDoubleBorder(false);
    // With HideLine the bottom strip gets no fill and no border. Otherwise a single top border
    // separates the buttons from the message.
    if (CurrentMessageBoxStyle() != nullptr && CurrentMessageBoxStyle()->HideLine()) {
        FBottomPanel->SetAlpha(0);
        FBottomPanel->SetBorderSides({});
    } else {
        FBottomPanel->SetBorderSides({sdTop});
    }
    FBottomPanel->SetParent(this);
    // This runs after the shared skin has been copied, so any style in force overrides those
    // values.
    ApplyStyle();
}

void TPelluxMessageForm::ApplyStyle() {
    const TPelluxMessageBoxStyle* Style = CurrentMessageBoxStyle();
    // With no style, the form keeps the shared skin set in the constructor and the default fonts.
    if (Style == nullptr) return;
    FMsg->Font()->Assign(Style->MessageFont());
    FMsg->SetLight(Style->MessageLight());
    FCaption->SetFont(Style->CaptionFont());
    FCaption->SetLight(Style->CaptionLight());
    const TQvFormSkinRes* S = Style->Form();
    FPelluxForm->SetActiveGradient(S->ActiveGradient());
    FPelluxForm->SetDoubleFrame(S->DoubleFrame());
    FPelluxForm->SetFillStyle(S->FillStyle());
    FPelluxForm->SetFlatFrame(S->FlatFrame());
    FPelluxForm->SetRoundWindow(S->RoundWindow());
    // The cast yields nullptr when the style's border is not a layer border.
    FPelluxForm->SetImageBorder(dynamic_cast<TQvFormLayerBorder*>(S->ImageBorder()));
    FPelluxForm->SetTitleHeight(S->TitleHeight());
    FPelluxForm->SetTitlerColor(S->TitlerColor());
    FPelluxForm->SetColor(S->Color());
    FPelluxForm->SetFramWidth(S->FramWidth());
    FPelluxForm->SetHitTestWidth(S->HitTestWidth());
    FPelluxForm->SetGradientHeight(S->GradientHeight());
    FPelluxForm->SetStyle(S->Style());
    FPelluxForm->SetCustomPicture(S->CustomPicture());
}

void TPelluxMessageForm::Layout(const String& ACaption, const String& AText, int AIcon,
                                bool ShowDontShowAgain, bool DontShowAgain, TQvMsgButtons AButtons) {
    // Scaling comes first, so every S() value below is measured in the window's new dpi.
    if (HighDPIEnabled) ScaleForPPI(MessageWindowPPI());
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    if (AButtons.Empty()) AButtons = {mbOK};
    const int Bw = S(70), Bh = S(27), Gap = S(10);
    int N = 0;
    for (TQvMsgButton K : Kinds) N += AButtons.Contains(K) ? 1 : 0;
    // With the empty set replaced by {mbOK}, N is at least 1. At 96 dpi three buttons give 3·70 +
    // 2·10 = 230 pixels.
    const int Row = N * Bw + (N - 1) * Gap;

    SetCaption(ACaption);
    FCaption->SetCaption(ACaption);
    FText = AText;

    TPoint TextAt{S(10), S(25)};
    if (const TQvResID Image = MessageBoxIconImage(AIcon); !Image.empty()) {
        FIcon = new TPelluxPanel(this);
        FIcon->SetAlpha(0);
        FIcon->SetBorderSides({});
        FIcon->SetBackgroundImage(Image);
        // The label as the window made it, before it holds any text.
        const int Y = std::max(FMsg->Top() + FMsg->Height() / 2 - S(20), S(15));
        Place(FIcon, this, Bounds(S(10), Y, S(40), S(40)));
        // A multi-line message starts level with the icon's top. A single line keeps the usual top
        // of 25.
        TextAt = TPoint{S(65), HasLineBreak(AText) ? Y : S(25)};
    }
    // AutoSize is turned on before the caption is set, so the label takes the text's own width and
    // height. The window size below is based on them.
    FMsg->SetAutoSize(true);
    FMsg->SetCaption(AText);
    FMsg->SetLeft(TextAt.X);
    FMsg->SetTop(TextAt.Y);
    const int TextRight = FMsg->Left() + FMsg->Width();
    SetClientHeight(S(60) + Bh + FMsg->Height());
    // 60 pixels of margin are added around whichever is wider, the text or the button row.
    SetClientWidth(S(60) + std::max(TextRight, Row));

    // Without a check box, the button row is centred in the window.
    int X = (ClientWidth() - Row) / 2;
    if (ShowDontShowAgain) {
        FCheckBox = new TPelluxCheckBox(this);
        if (const TPelluxMessageBoxStyle* Style = CurrentMessageBoxStyle())
            FCheckBox->Font()->Assign(Style->MessageFont());
        FCheckBox->SetCaption(MessageBoxCaption(QvDontShowAgainIndex));
        FCheckBox->SetChecked(DontShowAgain);
        // Scaled first: its height and font are then the window's.
        FCheckBox->ScaleForPPI(CurrentPPI());
        const int W = TextWidthIn(FCheckBox->Font(), FCheckBox->Caption()) + S(30);
        const int H = FCheckBox->Height();
        Place(FCheckBox, FBottomPanel, Bounds(S(5), (FBottomPanel->Height() - H) / 2, W, H));
        if (ClientWidth() < W + S(30)) SetClientWidth(W + S(30));
        // The buttons sit at the right and must clear the check box. For example, with W 150, a
        // 150-pixel row and a width of 250: 250 - 150 - 8 = 92 < 155, so the window widens to 340.
        // X then becomes 182, past the check box end at 155.
        if (ClientWidth() - Row - S(8) < FCheckBox->Left() + W) SetClientWidth(W + Row + S(40));
        X = ClientWidth() - Row - S(8);
    }

    const TPelluxMessageBoxStyle* Style = CurrentMessageBoxStyle();
    const TQvMsgButton Default = DefaultOf(AButtons), Cancel = CancelOf(AButtons);
    // The extra pixel drops the buttons one pixel below the exact vertical centre of the strip.
    const int Y = (FBottomPanel->Height() - Bh) / 2 + S(1);
    for (TQvMsgButton K : Kinds) {
        if (!AButtons.Contains(K)) continue;
        auto* B = new TPelluxButton(this);
        if (Style != nullptr) {
            B->SetPictures(Style->ButtonPictures());
            B->Font()->Assign(Style->ButtonFont());
            B->SetHotFont(Style->ButtonHotFont());
        }
        B->SetCaption(MessageBoxCaption(K));
        B->SetModalResult(MessageBoxResult(K));
        B->SetDefault(K == Default);
        B->SetCancel(K == Cancel);
        Place(B, FBottomPanel, Bounds(X, Y, Bw, Bh));
        // Only buttons in the set get a slot, so the other entries of FButtons stay nullptr.
        FButtons[K] = B;
        X += Bw + Gap;
    }
    FitMessageCaption(FCaption, this);
    // This is null when DefaultOf chose a button the set does not contain, and then the active
    // control stays as it was.
    if (FButtons[Default] != nullptr) SetActiveControl(FButtons[Default]);
}

String TPelluxMessageForm::ClipboardText() const {
    return Caption() + u"\r\n" + FText + u"\r\n";
}

void TPelluxMessageForm::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == 'C' && Shift.Contains(ssCtrl)) {
        if (OpenClipboard(Handle())) {
            EmptyClipboard();
            // The key is consumed even when the clipboard cannot be opened, so Ctrl+C never
            // reaches TForm.
            SetClipboardData(CF_UNICODETEXT, ClipboardText());
            CloseClipboard();
        }
        Key = 0;
        return;
    }
    TForm::KeyDown(Key, Shift);
}

// ---- The functions --------------------------------------------------------------------

TModalResult SkinMessageBoxEx(const String& ACaption, const String& AText, int AIcon, int X, int Y,
                              bool& DontShowAgain, bool ShowDontShowAgain, TQvMsgButtons AButtons) {
    // The form is owned by Application, but the scope exit below frees it as soon as the call
    // ends.
    auto* F = new TPelluxMessageForm(Application, X, Y);
    const TQvAliveCheck Alive = F->AliveCheck();
    // If ShowModal does not return, this initial value is never replaced.
    TModalResult Result = mrCancel;
    {
        const TQvScopeExit OnExit([&] {
            // The scope exit runs on every way out of the block, including an exception from
            // Layout or ShowModal. The alive check keeps it from freeing a form that was already
            // destroyed during the modal loop.
            if (Alive.Alive()) F->Free();
        });
        F->Layout(ACaption, AText, AIcon, ShowDontShowAgain, DontShowAgain, AButtons);
        F->SetFormStyle(fsStayOnTop);
        Result = F->ShowModal();
        // DontShowAgain is written back only when the check box was shown and the form still
        // exists.
        if (ShowDontShowAgain && Alive.Alive()) DontShowAgain = F->CheckBox()->Checked();
    }
    return Result;
}

TModalResult SkinMessageBox(const String& ACaption, const String& AText, int AIcon, TQvMsgButtons AButtons) {
    bool DontShowAgain = false;
    // -100000 is below -9999, which makes the constructor centre the window.
    return SkinMessageBoxEx(ACaption, AText, AIcon, -100000, -100000, DontShowAgain, false, AButtons);
}

TModalResult PelluxMessageBox(const String& Text, const String& Caption, TQvMsgButtons Buttons,
                              TQvMsgIcon Icon) {
    return SkinMessageBox(Caption, Text, Icon, Buttons);
}

int SkinMessageBoxFlags(const String& Text, const String& Caption, UINT Flags) {
    TQvMsgButtons Buttons;
    // The low four bits select the button set. MB_OK and any unknown value give a lone OK button.
    switch (Flags & 0xF) {
        case MB_OKCANCEL:
            Buttons = {mbOK, mbCancel};
            break;
        case MbAbortRetryIgnore:
            Buttons = {mbAbort, mbRetry, mbIgnore};
            break;
        case MB_YESNOCANCEL:
            Buttons = {mbYes, mbNo, mbCancel};
            break;
        case MB_YESNO:
            Buttons = {mbYes, mbNo};
            break;
        case MbRetryCancel:
            Buttons = {mbRetry, mbCancel};
            break;
        default:
            Buttons = {mbOK};
    }
    int Icon = micNone;
    // The next four bits select the icon. Any other value shows no icon.
    switch (Flags & 0xF0) {
        case MB_ICONERROR:
            Icon = micError;
            break;
        case MB_ICONQUESTION:
            Icon = micQuestion;
            break;
        case MB_ICONWARNING:
            Icon = micWarning;
            break;
        case MB_ICONINFORMATION:
            Icon = micInfo;
            break;
        default:
            break;
    }
    return SkinMessageBox(Caption, Text, Icon, Buttons);
}
