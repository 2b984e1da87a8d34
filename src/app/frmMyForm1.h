#pragma once
// TMyForm1: a plain form shown as a page of the main window, to show that any form of the
// program can be a page with one line of code. White, with a picture and a line of text
// in the middle.

#include "framework/uQvForms.h"

class TImage;
class TLabel;

class TMyForm1 : public TForm {
public:
    explicit TMyForm1(TComponent* AOwner);

    TImage* img1 = nullptr;
    TLabel* lbl1 = nullptr;

protected:
    void Resize() override;
};
