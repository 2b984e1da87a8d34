#pragma once
// TSubBaseFrameN: the blank page. A rounded card in the middle shows the page's function
// ID (its tab's Tag; pages opened by caption show 0). It also stands in for the pages of
// the navigation that are not built yet.

#include "app/frmSubBase.h"

class TPelluxLabel;
class TPelluxShape;

class TSubBaseFrameN : public TSubBaseFrame {
public:
    explicit TSubBaseFrameN(TComponent* AOwner);

    // The base, then "功能ID=<Tag>".
    void Active() override;

    TPelluxShape* shp1 = nullptr;
    TPelluxLabel* lb1 = nullptr;

protected:
    void Resize() override;
};
