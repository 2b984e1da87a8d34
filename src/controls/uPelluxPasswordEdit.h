#pragma once
// TPelluxPasswordEdit: the skinned edit that hides what is typed. Every character (a
// surrogate pair is one) shows as the same small picture at a fixed advance, so neither the
// text nor its length in glyphs can be read off the screen; the caret, the selection, the
// click and the horizontal scroll all follow that advance. Copy and cut are off, the
// window-text messages answer nothing and the input method is detached. A keyboard button
// sits at the left; what it does is the user's (its OnClick).

#include <memory>

#include "controls/uPelluxEdit.h"

class TPelluxPasswordEdit : public TPelluxPngEdit {
public:
    explicit TPelluxPasswordEdit(TComponent* AOwner);
    ~TPelluxPasswordEdit() override;

    // The picture drawn for every character.
    const TQvResID& PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(const TQvResID& Value);
    // Gap after each picture, at 96 dpi.
    int XSpace() const { return FXSpace; }
    void SetXSpace(int Value);
    // The pictures' offset below the text top, at 96 dpi.
    int YSpace() const { return FYSpace; }
    void SetYSpace(int Value);
    // Shows the text as a plain edit does.
    bool ShowPassword() const { return FShowPassword; }
    void SetShowPassword(bool Value);

    // The keyboard button item made with the edit.
    TQvEditItem* KeyboardItem() const { return FKeyboardItem; }

    // The room one hidden character takes, in device pixels: the picture's width and the
    // gap (the gap alone while the picture is missing).
    int Advance();

protected:
    int CharWidthAt(int Pos) override;
    void PaintChar(TSurface32* Buffer, int X, int Y, const String& Ch, bool Selected) override;

private:
    TPelluxImage* CharImage() const;
    // The layout changed: the text scrolls to the caret again and repaints.
    void Relayout();

    TQvResID FPasswordChar = u"PelluxPasswordchar";
    int FXSpace = 2;
    int FYSpace = 4;
    bool FShowPassword = false;
    TQvEditItem* FKeyboardItem = nullptr;
    // The picture recoloured for a selected or disabled character.
    std::unique_ptr<TSurface32> FTinted;
};

void RegisterPelluxPasswordEdit();
