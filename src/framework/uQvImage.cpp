/*
 * Shows a TPicture in a windowless control and plays animated GIFs with a private timer. A change
 * to the picture reaches PictureChanged through OnChange. PictureChanged re-applies transparency
 * and auto size, resets the rounds played and re-times the player. The timer calls StepFrame,
 * which moves the GIF on one frame; FStepping marks that move so PictureChanged keeps the size and
 * round count. Paint stretches the graphic into the rectangle DestRect computes.
 */
#include "framework/uQvImage.h"

#include "framework/uQvRegistry.h"
#include "framework/uQvTimer.h"

// The timer has no owner, so FPlayer alone owns it; it starts disabled, and UpdatePlayer is what
// turns it on.
TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FPicture(std::make_unique<TPicture>()),
      FPlayer(std::make_unique<TTimer>(nullptr)) {
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    FPlayer->SetEnabled(false);
    FPlayer->SetOnTimer([this](TObject*) { StepFrame(); });
    // The default size is 105 × 105, and the position is kept.
    SetBounds(Left(), Top(), 105, 105);
}

TImage::~TImage() {
    // The player is stopped and the picture's callback cleared before the members are destroyed,
    // so neither calls back into a half-destroyed image.
    FPlayer->SetEnabled(false);
    FPicture->OnChange = nullptr;
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value) {
    if (FProportional == Value) return;
    FProportional = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // The setting goes to the current graphic; PictureChanged passes it on to any later graphic.
    if (TGraphic* G = FPicture->Graphic()) G->SetTransparent(Value);
    Invalidate();
}

void TImage::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Only switching on resizes, and only for a picture with a width; switching off keeps the
    // current size.
    if (Value && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TImage::SetAnimate(bool Value) {
    if (FAnimate == Value) return;
    FAnimate = Value;
    // Switching Animate either way starts the count of rounds afresh.
    FLoopsDone = 0;
    UpdatePlayer();
}

TGIFImage* TImage::Gif() const {
    return dynamic_cast<TGIFImage*>(FPicture->Graphic());
}

bool TImage::Playing() const {
    return FPlayer->Enabled();
}

void TImage::PictureChanged() {
    TGraphic* G = FPicture->Graphic();
    // A frame step changes the shown frame only: the size and the rounds played stay.
    if (!FStepping) {
        FLoopsDone = 0;
        if (G != nullptr && G->Transparent() != FTransparent) G->SetTransparent(FTransparent);
        if (FAutoSize && G != nullptr && !G->Empty()) SetBounds(Left(), Top(), G->Width(), G->Height());
    }
    UpdatePlayer();
    Invalidate();
}

void TImage::UpdatePlayer() {
    const TGIFImage* G = Gif();
    // LoopCount 0 plays without end; otherwise rounds remain while FLoopsDone is below LoopCount.
    const bool Loops = G != nullptr && (G->LoopCount() == 0 || FLoopsDone < G->LoopCount());
    if (!FAnimate || G == nullptr || G->FrameCount() < 2 || !Loops) {
        FPlayer->SetEnabled(false);
        return;
    }
    // The decoder already gave frames without a real delay the usual 100 ms.
    FPlayer->SetInterval(static_cast<UINT>(G->FrameDelay(G->FrameIndex())));
    FPlayer->SetEnabled(true);
}

void TImage::StepFrame() {
    TGIFImage* G = Gif();
    if (G == nullptr || G->FrameCount() < 2) return;
    // Example: 4 frames and LoopCount 2. Stepping from frame 3 wraps to 0, counts round 1 and goes
    // on. The second wrap counts round 2, stops the timer and leaves frame 3 shown.
    const int Next = (G->FrameIndex() + 1) % G->FrameCount();
    if (Next == 0) ++FLoopsDone;
    // The last round ends on its last frame.
    if (G->LoopCount() != 0 && FLoopsDone >= G->LoopCount()) {
        FPlayer->SetEnabled(false);
        return;
    }
    // The flag tells PictureChanged that this change is only a frame step.
    FStepping = true;
    G->SetFrameIndex(Next);
    FStepping = false;
}

TRect TImage::DestRect() const {
    return DestRect(FPicture->Width(), FPicture->Height(), ClientWidth(), ClientHeight(), FStretch,
                    FProportional, FCenter);
}

TRect TImage::DestRect(int W, int H, int CW, int CH, bool Stretch, bool Proportional, bool Center) {
    // Proportional alone only shrinks: a 50 × 50 picture in a 100 × 100 client stays 50 × 50,
    // while Stretch makes it grow.
    if (Stretch || (Proportional && (W > CW || H > CH))) {
        if (Proportional && W > 0 && H > 0) {
            // The side that fills first decides; the other follows the picture's ratio,
            // cut toward zero.
            if (static_cast<long long>(W) * CH > static_cast<long long>(H) * CW) {
                H = static_cast<int>(static_cast<long long>(H) * CW / W);
                W = CW;
            } else {
                W = static_cast<int>(static_cast<long long>(W) * CH / H);
                H = CH;
            }
        } else {
            // Without Proportional, or for a picture with a zero side, the picture fills the
            // client.
            W = CW;
            H = CH;
        }
    }
    TRect R = Rect(0, 0, W, H);
    // Centring halves the spare room, cut toward zero; a picture larger than the client gets a
    // negative offset.
    if (Center) OffsetRect(R, (CW - W) / 2, (CH - H) / 2);
    return R;
}

void TImage::Paint() {
    TGraphic* G = FPicture->Graphic();
    if (G == nullptr || G->Empty()) return;
    const TRect R = DestRect();
    // A target rectangle with no area is not drawn.
    if (R.Width() <= 0 || R.Height() <= 0) return;
    Canvas()->StretchDraw(R, G);
}

void RegisterQvImage() {
    // Pictures are registered first. Picture is an object property, so its own properties are
    // written under the Picture. prefix.
    RegisterQvPictures();
    using T = TImage;
    RegisterClass<T, TGraphicControl>(u"TImage")
        .Object(u"Picture", &T::Picture)
        .Prop(u"Stretch", &T::Stretch, &T::SetStretch, false)
        .Prop(u"Center", &T::Center, &T::SetCenter, false)
        .Prop(u"Proportional", &T::Proportional, &T::SetProportional, false)
        .Prop(u"Transparent", &T::Transparent, &T::SetTransparent, false)
        .Prop(u"AutoSize", &T::AutoSize, &T::SetAutoSize, false)
        .Prop(u"Animate", &T::Animate, &T::SetAnimate, false);
}
