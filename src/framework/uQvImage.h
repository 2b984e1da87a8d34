#pragma once
// TImage: a windowless control showing a picture of any kind the framework reads (bitmap,
// PNG, JPEG, GIF): at its own size from the top-left, centred, stretched to the control or
// fitted into it keeping its proportions. Pictures with alpha blend over their parent; a
// transparent bitmap leaves out its key colour. An animated GIF plays on the backend clock
// while Animate is on, each frame for its own delay, as often as the file asks.

#include <memory>

#include "framework/uQvPictures.h"
#include "framework/uQvWinControl.h"

class TTimer;

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    // Copies the picture.
    void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // Fitted into the control keeping its proportions (a smaller picture also grows when
    // Stretch is on).
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    // The picture's Transparent (a bitmap without alpha leaves out its key colour).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The control takes the picture's size whenever the picture changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Plays an animated GIF from its shown frame; off, the frame shown stays.
    bool Animate() const { return FAnimate; }
    void SetAnimate(bool Value);
    // The animation runs (a GIF of several frames, Animate on, loops not used up).
    bool Playing() const;

    // Where the picture is drawn, in client coordinates.
    TRect DestRect() const;
    // The same for a picture of W x H in a client of CW x CH.
    static TRect DestRect(int W, int H, int CW, int CH, bool Stretch, bool Proportional, bool Center);

    // Shows the next frame of an animated GIF now (the player's step).
    void StepFrame();

protected:
    void Paint() override;

private:
    void PictureChanged();
    TGIFImage* Gif() const;
    // Starts, re-times or stops the player for the frame shown.
    void UpdatePlayer();

    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TTimer> FPlayer;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FAutoSize = false;
    bool FAnimate = false;
    // Full rounds of the animation played.
    int FLoopsDone = 0;
    bool FStepping = false;
};

// Registers TImage for stored layouts (after the pictures). Calling it again does nothing.
void RegisterQvImage();
